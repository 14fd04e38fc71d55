#include "text/layout.h"

#include <algorithm>

#include "text/font_face.h"
#include "text/font_fallback.h"
#include "text/shaping.h"

namespace talaba {
namespace {

// Sub- and superscript: two thirds of the em, the baseline moved by a part of the full em.
constexpr double kScriptScale = 2.0 / 3.0;
constexpr double kSubscriptDrop = 0.15;
constexpr double kSuperscriptRise = 0.35;
constexpr double kFitSlack = 1e-6;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; }

bool IsIdeograph(char16_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

struct Paragraph {
  QString text;
  std::vector<TrpHTMLStyle> styles;
  std::vector<int> sourceIndex;  // into the normalised source
  int sourceStart = 0;           // first source index of the paragraph
  int sourceEnd = 0;             // one past its last (the line break is in neither)
};

// The paragraph's pieces of one look, with their faces and sizes.
std::vector<LayoutSpan> MakeSpans(const Paragraph& p, int from, int to, const LayoutOptions& o, double em) {
  std::vector<LayoutSpan> spans;
  std::vector<FaceSpan> fallback;
  int i = from;
  while (i < to) {
    int j = i + 1;
    while (j < to && p.styles[static_cast<size_t>(j)] == p.styles[static_cast<size_t>(i)]) ++j;
    LayoutSpan s;
    s.start = i - from;
    s.length = j - i;
    s.style = p.styles[static_cast<size_t>(i)];
    s.face = &FaceFor(o.font.Name, s.style.Style & fsBold, s.style.Style & fsItalic);
    s.em = em;
    if (s.style.SubType == TrpHTMLSubType::hsSubscript) {
      s.em = em * kScriptScale;
      s.baseline = em * kSubscriptDrop;
    } else if (s.style.SubType == TrpHTMLSubType::hsSuperscript) {
      s.em = em * kScriptScale;
      s.baseline = -em * kSuperscriptRise;
    }
    // Characters the face lacks go to a fallback face: one span per face, the look kept.
    fallback.clear();
    AppendFallbackSpans(p.text, i, j - i, *s.face, s.style.Style & fsBold, s.style.Style & fsItalic, fallback);
    for (const FaceSpan& f : fallback) {
      LayoutSpan piece = s;
      piece.start = f.start - from;
      piece.length = f.length;
      piece.face = f.face;
      spans.push_back(piece);
    }
    i = j;
  }
  if (spans.empty()) {  // an empty line still has the font's look
    LayoutSpan s;
    s.style = from < static_cast<int>(p.styles.size()) ? p.styles[static_cast<size_t>(from)] : TrpHTMLStyle{};
    if (from >= static_cast<int>(p.styles.size())) s.style.Style = o.font.Style;
    s.face = &FaceFor(o.font.Name, s.style.Style & fsBold, s.style.Style & fsItalic);
    s.em = em;
    spans.push_back(s);
  }
  return spans;
}

std::vector<FaceSpan> FaceSpans(const std::vector<LayoutSpan>& spans) {
  std::vector<FaceSpan> out;
  out.reserve(spans.size());
  for (const LayoutSpan& s : spans) out.push_back(FaceSpan{s.start, s.length, s.face});
  return out;
}

// Advance in pixels of each UTF-16 unit (a cluster's advance on its first unit, 0 on the
// others) and whether a line may start at the unit.
struct Advances {
  std::vector<double> prefix;  // prefix[k]: width of units [0, k)
  std::vector<bool> canStart;  // a line may begin at unit k (a cluster start)
};

Advances Measure(const QString& text, const std::vector<LayoutSpan>& spans, const LayoutOptions& o) {
  const size_t n = static_cast<size_t>(text.size());
  std::vector<double> adv(n, 0.0);
  Advances a;
  a.canStart.assign(n + 1, false);
  a.canStart[n] = true;
  const std::shared_ptr<const ShapedLine> shaped = ShapeLine(text, FaceSpans(spans), o.rtl);
  for (const ShapedRun& run : shaped->runs) {
    const LayoutSpan& span = spans[static_cast<size_t>(run.span)];
    const double scale = span.em / run.face->unitsPerEm();
    for (const ShapedGlyph& g : run.glyphs) {
      if (g.cluster >= n) continue;
      adv[g.cluster] += g.advance * scale + o.charSpacing;
      a.canStart[g.cluster] = true;
    }
  }
  a.prefix.assign(n + 1, 0.0);
  for (size_t k = 0; k < n; ++k) a.prefix[k + 1] = a.prefix[k] + adv[k];
  return a;
}

double LineWidth(const QString& text, const std::vector<LayoutSpan>& spans, const LayoutOptions& o) {
  if (text.isEmpty()) return 0;
  const std::shared_ptr<const ShapedLine> shaped = ShapeLine(text, FaceSpans(spans), o.rtl);
  double w = 0;
  for (const ShapedRun& run : shaped->runs) {
    const double scale = spans[static_cast<size_t>(run.span)].em / run.face->unitsPerEm();
    for (const ShapedGlyph& g : run.glyphs) w += g.advance * scale + o.charSpacing;
  }
  return w;
}

// A line may end before unit e (0 < e < n) of the paragraph.
bool BreakBefore(const Paragraph& p, int e) {
  const QString& t = p.text;
  const char16_t before = t.at(e - 1).unicode();
  const char16_t at = t.at(e).unicode();
  if (QChar::isLowSurrogate(at)) return false;
  const bool noWrap = p.styles[static_cast<size_t>(e - 1)].NoWrap && p.styles[static_cast<size_t>(e)].NoWrap;
  if (noWrap) return false;
  if (IsSpace(at)) return !IsSpace(before);
  if (IsSpace(before)) return false;
  if ((before == u'-' || before == 0x2010) && e >= 2 && !IsSpace(t.at(e - 2).unicode())) return true;
  return IsIdeograph(before) || IsIdeograph(at);
}

class ParagraphBreaker {
 public:
  ParagraphBreaker(const Paragraph& p, const LayoutOptions& o, double em, const QString& source,
                   std::vector<LayoutLine>& out)
      : p_(p), o_(o), em_(em), source_(source), out_(out), n_(static_cast<int>(p.text.size())) {}

  void Run(bool firstOfText) {
    const double indent = (firstOfText && o_.firstParaBreak) ? 0 : o_.paragraphGap;
    const bool wrap = o_.wordWrap && o_.width > 0 && n_ > 0;
    if (!wrap) {
      Emit(0, n_, p_.sourceStart, p_.sourceEnd, indent, true, true, true);
      return;
    }
    const std::vector<LayoutSpan> spans = MakeSpans(p_, 0, n_, o_, em_);
    adv_ = Measure(p_.text, spans, o_);
    int start = 0;
    int sourceStart = p_.sourceStart;
    bool first = true;
    while (true) {
      const double room = o_.width - (first ? indent : 0);
      int lastFit = -1;  // the farthest break (or the end) at which the line still fits
      int firstBreak = -1;
      for (int e = start + 1; e <= n_; ++e) {
        if (e < n_ && !BreakBefore(p_, e)) continue;
        if (firstBreak < 0) firstBreak = e;
        const int content = e == n_ ? e : TrimEnd(start, e);
        if (Width(start, content) <= room + kFitSlack) {
          lastFit = e;
          if (e == n_) break;
        } else {
          break;
        }
      }
      if (lastFit == n_) {
        Emit(start, n_, sourceStart, p_.sourceEnd, first ? indent : 0, first, true, false);
        return;
      }
      int end, next;
      if (lastFit > 0) {
        end = TrimEnd(start, lastFit);
        next = lastFit;
      } else if (o_.wordBreak) {
        end = CutWord(start, firstBreak, room);
        next = end;
      } else {
        end = firstBreak == n_ ? n_ : TrimEnd(start, firstBreak);
        next = firstBreak;
      }
      if (end >= n_) {
        Emit(start, n_, sourceStart, p_.sourceEnd, first ? indent : 0, first, true, false);
        return;
      }
      // The spaces at the break belong to neither line; tags among them go with the next.
      const int sourceEnd = p_.sourceIndex[static_cast<size_t>(end)];
      int nextSource = sourceEnd;
      while (next < n_ && IsSpace(p_.text.at(next).unicode())) {
        nextSource = p_.sourceIndex[static_cast<size_t>(next)] + 1;
        ++next;
      }
      if (next == end) nextSource = sourceEnd;
      if (next >= n_) {  // only spaces were left: they end this line
        Emit(start, end, sourceStart, p_.sourceEnd, first ? indent : 0, first, true, false);
        return;
      }
      Emit(start, end, sourceStart, sourceEnd, first ? indent : 0, first, false, false);
      start = next;
      sourceStart = nextSource;
      first = false;
    }
  }

 private:
  double Width(int a, int b) const {
    return adv_.prefix[static_cast<size_t>(b)] - adv_.prefix[static_cast<size_t>(a)];
  }

  int TrimEnd(int start, int e) const {
    while (e > start && IsSpace(p_.text.at(e - 1).unicode())) --e;
    return e;
  }

  // The longest beginning of [start, limit) that fits the room, at least one cluster.
  int CutWord(int start, int limit, double room) const {
    int best = -1;
    for (int k = start + 1; k <= limit; ++k) {
      if (!adv_.canStart[static_cast<size_t>(k)] && k < limit) continue;
      if (k < n_ && QChar::isLowSurrogate(p_.text.at(k).unicode())) continue;
      if (Width(start, k) <= room + kFitSlack)
        best = k;
      else
        break;
    }
    if (best > start) return best;
    int k = start + 1;  // nothing fits: one cluster alone
    while (k < limit &&
           (!adv_.canStart[static_cast<size_t>(k)] || QChar::isLowSurrogate(p_.text.at(k).unicode())))
      ++k;
    return k;
  }

  void Emit(int from, int to, int sourceFrom, int sourceTo, double indent, bool paraStart, bool paraEnd,
            bool wholeUnwrapped) {
    LayoutLine line;
    line.text = p_.text.mid(from, to - from);
    line.source = source_.mid(sourceFrom, std::max(0, sourceTo - sourceFrom));
    line.spans = MakeSpans(p_, from, to, o_, em_);
    line.indent = indent;
    line.paragraphStart = paraStart;
    line.paragraphEnd = paraEnd;
    // A line that is a whole paragraph was measured as shaped; a piece is shaped anew, so that
    // its width is the width any later measuring of that line gives.
    if (!wholeUnwrapped && from == 0 && to == n_ && !adv_.prefix.empty())
      line.width = Width(0, n_);
    else
      line.width = LineWidth(line.text, line.spans, o_);
    out_.push_back(std::move(line));
  }

  const Paragraph& p_;
  const LayoutOptions& o_;
  double em_;
  const QString& source_;
  std::vector<LayoutLine>& out_;
  int n_;
  Advances adv_;
};

}  // namespace

double TextLayout::Width() const {
  double w = 0;
  for (const LayoutLine& l : lines) w = std::max(w, l.indent + l.width);
  return w;
}

QString TextLayout::JoinedSource() const {
  QString s;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) s += QLatin1String("\r\n");
    s += lines[i].source;
  }
  return s;
}

QString TextLayout::JoinedText() const {
  QString s;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) s += QLatin1String("\r\n");
    s += lines[i].text;
  }
  return s;
}

TextLayout LayoutText(const QStringList& paragraphs, const LayoutOptions& options) {
  TextLayout layout;
  const FontFace& regular = FaceForFont(options.font);
  layout.em = EmPixels(options.font, regular);
  if (paragraphs.isEmpty()) return layout;

  // One source with LF between paragraphs, so that tags hold across lines.
  QString source = paragraphs.join(u'\n');
  if (source.contains(u'\r')) {
    source.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    source.replace(u'\r', u'\n');
  }
  TrpHTMLStyle base;
  base.Style = options.font.Style;
  base.Color = options.font.Color;
  TaggedText visible;
  if (options.allowTags && source.contains(u'<')) {
    visible = ParseTags(source, base);
  } else {
    visible.text = source;
    visible.styles.assign(static_cast<size_t>(source.size()), base);
    visible.sourceIndex.resize(static_cast<size_t>(source.size()));
    for (int i = 0; i < source.size(); ++i) visible.sourceIndex[static_cast<size_t>(i)] = i;
  }

  int from = 0;
  int sourceFrom = 0;
  bool firstOfText = true;
  const int n = static_cast<int>(visible.text.size());
  while (true) {
    int to = visible.text.indexOf(u'\n', from);
    if (to < 0) to = n;
    Paragraph p;
    p.text = visible.text.mid(from, to - from);
    p.styles.assign(visible.styles.begin() + from, visible.styles.begin() + to);
    p.sourceIndex.assign(visible.sourceIndex.begin() + from, visible.sourceIndex.begin() + to);
    p.sourceStart = sourceFrom;
    p.sourceEnd = to < n ? visible.sourceIndex[static_cast<size_t>(to)] : static_cast<int>(source.size());
    ParagraphBreaker(p, options, layout.em, source, layout.lines).Run(firstOfText);
    firstOfText = false;
    if (to >= n) break;
    from = to + 1;
    sourceFrom = p.sourceEnd + 1;
  }
  return layout;
}

std::shared_ptr<const ShapedLine> ShapeLayoutLine(const LayoutLine& line, bool rtl) {
  return ShapeLine(line.text, FaceSpans(line.spans), rtl);
}

}  // namespace talaba
