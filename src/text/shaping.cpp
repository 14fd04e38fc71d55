#include "text/shaping.h"

#include <hb.h>

#include <QHash>
#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>

#include "text/bidi.h"
#include "text/font_face.h"
#include "text/font_fallback.h"

namespace talaba {
namespace {

struct BufferDeleter {
  void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

hb_buffer_t* ThreadBuffer() {
  thread_local std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
  hb_buffer_clear_contents(buffer.get());
  return buffer.get();
}

// Kerning would make a glyph's advance depend on its neighbours; see the header.
const hb_feature_t kFeatures[] = {
    {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END}};

// The script of every UTF-16 unit, with common and inherited characters taking the script of
// the text before them (or after them, at the start), so that spaces and digits do not split
// runs.
std::vector<hb_script_t> Scripts(const QString& text) {
  const int n = static_cast<int>(text.size());
  std::vector<hb_script_t> scripts(static_cast<size_t>(n), HB_SCRIPT_COMMON);
  hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
  hb_script_t last = HB_SCRIPT_INVALID;
  int firstReal = -1;
  for (int i = 0; i < n; ++i) {
    char32_t c = text.at(i).unicode();
    int units = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      units = 2;
    }
    hb_script_t s = hb_unicode_script(ufuncs, c);
    if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) {
      s = last;
    } else {
      if (firstReal < 0) firstReal = i;
      last = s;
    }
    for (int u = 0; u < units; ++u) scripts[static_cast<size_t>(i + u)] = s;
    i += units - 1;
  }
  const hb_script_t lead = firstReal >= 0 ? scripts[static_cast<size_t>(firstReal)] : HB_SCRIPT_COMMON;
  for (int i = 0; i < n && scripts[static_cast<size_t>(i)] == HB_SCRIPT_INVALID; ++i)
    scripts[static_cast<size_t>(i)] = lead;
  return scripts;
}

void ShapeRun(const QString& text, ShapedRun& run, hb_script_t script) {
  hb_buffer_t* buf = ThreadBuffer();
  hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t*>(text.utf16()), static_cast<int>(text.size()),
                      static_cast<unsigned>(run.start), run.length);
  hb_buffer_set_direction(buf, run.rightToLeft() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buf, script);
  hb_buffer_set_language(buf, hb_language_get_default());
  hb_shape(run.face->hbFont(), buf, kFeatures, 1);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
  run.glyphs.resize(count);
  for (unsigned i = 0; i < count; ++i) {
    ShapedGlyph& g = run.glyphs[i];
    g.glyph = info[i].codepoint;
    g.cluster = info[i].cluster;
    g.advance = pos[i].x_advance;
    g.xOffset = pos[i].x_offset;
    g.yOffset = pos[i].y_offset;
  }
}

// Every shaped line is made here, with room for its glyphs as the PDF records them, made once
// on first demand: a text drawn again is not cut into its clusters' characters again.
struct CachedLine : ShapedLine {
  mutable std::once_flag pdfOnce;
  mutable std::vector<PdfGlyph> pdfGlyphs;
};

std::shared_ptr<const ShapedLine> Shape(const QString& text, const std::vector<FaceSpan>& spans, bool rtl) {
  auto line = std::make_shared<CachedLine>();
  line->text = text;
  const int n = static_cast<int>(text.size());
  if (n == 0 || spans.empty()) return line;
  const std::vector<std::uint8_t> levels = BidiLevels(text, rtl);
  const std::vector<hb_script_t> scripts = Scripts(text);

  std::vector<ShapedRun> logical;
  std::vector<hb_script_t> runScripts;
  for (int s = 0; s < static_cast<int>(spans.size()); ++s) {
    const FaceSpan& span = spans[static_cast<size_t>(s)];
    const int end = std::min(n, span.start + span.length);
    int i = std::max(0, span.start);
    while (i < end) {
      int j = i + 1;
      while (j < end && levels[static_cast<size_t>(j)] == levels[static_cast<size_t>(i)] &&
             scripts[static_cast<size_t>(j)] == scripts[static_cast<size_t>(i)])
        ++j;
      ShapedRun run;
      run.face = span.face;
      run.span = s;
      run.start = i;
      run.length = j - i;
      run.level = levels[static_cast<size_t>(i)];
      logical.push_back(std::move(run));
      runScripts.push_back(scripts[static_cast<size_t>(i)]);
      i = j;
    }
  }
  std::vector<std::uint8_t> runLevels;
  runLevels.reserve(logical.size());
  for (size_t r = 0; r < logical.size(); ++r) {
    ShapeRun(text, logical[r], runScripts[r]);
    runLevels.push_back(logical[r].level);
    line->glyphCount += static_cast<int>(logical[r].glyphs.size());
  }
  for (int index : VisualOrder(runLevels))
    line->runs.push_back(std::move(logical[static_cast<size_t>(index)]));
  return line;
}

// A bounded least-recently-used cache of shaped lines. A lookup hashes the text, the direction
// and the spans in place and compares the candidates with that hash; nothing is allocated
// unless the line is new.
class ShapeCache {
 public:
  std::shared_ptr<const ShapedLine> Get(const QString& text, const std::vector<FaceSpan>& spans, bool rtl) {
    const size_t hash = Hash(text, spans, rtl);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (std::shared_ptr<const ShapedLine> recent = FindRecent(hash, text, spans, rtl)) {
        ++hits_;
        return recent;
      }
      if (auto it = Find(hash, text, spans, rtl); it != entries_.end()) {
        ++hits_;
        entries_.splice(entries_.begin(), entries_, it);
        Remember(hash, text, spans, rtl, it->shaped);
        return it->shaped;
      }
      ++misses_;
    }
    std::shared_ptr<const ShapedLine> shaped = Shape(text, spans, rtl);
    std::lock_guard<std::mutex> lock(mutex_);
    Remember(hash, text, spans, rtl, shaped);
    if (Find(hash, text, spans, rtl) == entries_.end()) {
      entries_.push_front(Entry{hash, text, spans, rtl, shaped});
      index_.emplace(hash, entries_.begin());
      while (static_cast<int>(entries_.size()) > kCapacity) {
        const auto last = std::prev(entries_.end());
        auto [first, end] = index_.equal_range(last->hash);
        for (auto i = first; i != end; ++i)
          if (i->second == last) {
            index_.erase(i);
            break;
          }
        entries_.pop_back();
      }
    }
    return shaped;
  }

  ShapeCacheStats Stats() {
    std::lock_guard<std::mutex> lock(mutex_);
    return {hits_, misses_, static_cast<int>(entries_.size()), kCapacity};
  }

 private:
  static constexpr int kCapacity = 16384;
  struct Entry {
    size_t hash;
    QString text;
    std::vector<FaceSpan> spans;
    bool rtl;
    std::shared_ptr<const ShapedLine> shaped;
  };
  using Entries = std::list<Entry>;

  static size_t Hash(const QString& text, const std::vector<FaceSpan>& spans, bool rtl) {
    size_t h = qHash(text, rtl ? 0x9e3779b9u : 0u);
    for (const FaceSpan& s : spans) h = qHashMulti(h, s.start, s.length, s.face ? s.face->id() : 0);
    return h;
  }

  static bool SameSpans(const std::vector<FaceSpan>& a, const std::vector<FaceSpan>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FaceSpan& x, const FaceSpan& y) {
      return x.start == y.start && x.length == y.length && x.face == y.face;
    });
  }

  Entries::iterator Find(size_t hash, const QString& text, const std::vector<FaceSpan>& spans, bool rtl) {
    auto [first, end] = index_.equal_range(hash);
    for (auto i = first; i != end; ++i) {
      const Entry& e = *i->second;
      if (e.rtl == rtl && e.text == text && SameSpans(e.spans, spans)) return i->second;
    }
    return entries_.end();
  }

  // The lines of one face asked for last: a writer lays a text out and then asks for the glyphs
  // of the same line, which is then found here without searching the table.
  struct Recent {
    size_t hash = 0;
    QString text;
    FaceSpan span;
    bool rtl = false;
    std::shared_ptr<const ShapedLine> shaped;
  };
  static constexpr int kRecent = 4;

  std::shared_ptr<const ShapedLine> FindRecent(size_t hash, const QString& text, const std::vector<FaceSpan>& spans,
                                               bool rtl) const {
    if (spans.size() != 1) return nullptr;
    const FaceSpan& s = spans.front();
    for (const Recent& r : recent_)
      if (r.shaped && r.hash == hash && r.rtl == rtl && r.span.start == s.start && r.span.length == s.length &&
          r.span.face == s.face && r.text == text)
        return r.shaped;
    return nullptr;
  }

  void Remember(size_t hash, const QString& text, const std::vector<FaceSpan>& spans, bool rtl,
                const std::shared_ptr<const ShapedLine>& shaped) {
    if (spans.size() != 1) return;
    recent_[nextRecent_] = Recent{hash, text, spans.front(), rtl, shaped};
    nextRecent_ = (nextRecent_ + 1) % kRecent;
  }

  std::mutex mutex_;
  Recent recent_[kRecent];
  int nextRecent_ = 0;
  Entries entries_;
  std::unordered_multimap<size_t, Entries::iterator> index_;
  long long hits_ = 0;
  long long misses_ = 0;
};

ShapeCache& Cache() {
  static ShapeCache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const ShapedLine> ShapeLine(const QString& text, const FontFace& face, bool rtl) {
  return Cache().Get(text, {FaceSpan{0, static_cast<int>(text.size()), &face}}, rtl);
}

std::shared_ptr<const ShapedLine> ShapeLine(const QString& text, const std::vector<FaceSpan>& spans,
                                            bool rtl) {
  return Cache().Get(text, spans, rtl);
}

ShapeCacheStats ShapeCacheStatistics() { return Cache().Stats(); }

namespace {

std::vector<PdfGlyph> MakePdfGlyphs(const ShapedLine& shaped);

}  // namespace

std::vector<PdfGlyph> GlyphsForPdf(const TFont& font, const QString& line, bool rtl) {
  if (line.isEmpty()) return {};
  const FontFace& face = FaceForFont(font);
  // The same faces as the layout gives the line, so the PDF draws the glyphs it measured.
  std::vector<FaceSpan> spans;
  AppendFallbackSpans(line, 0, static_cast<int>(line.size()), face, font.Bold(), font.Italic(), spans);
  const std::shared_ptr<const ShapedLine> shaped = ShapeLine(line, spans, rtl);
  // The faces follow from the text and the font: its PDF glyphs depend on the shaped line alone.
  const auto& cached = static_cast<const CachedLine&>(*shaped);
  std::call_once(cached.pdfOnce, [&] { cached.pdfGlyphs = MakePdfGlyphs(cached); });
  return cached.pdfGlyphs;
}

namespace {

std::vector<PdfGlyph> MakePdfGlyphs(const ShapedLine& shaped) {
  std::vector<PdfGlyph> out;
  const QString& line = shaped.text;
  out.reserve(static_cast<size_t>(shaped.glyphCount));
  for (const ShapedRun& run : shaped.runs) {
    const double scale = 1000.0 / run.face->unitsPerEm();
    // Cluster starts of the run in logical order: a cluster ends where the next one starts.
    std::vector<std::uint32_t> starts;
    starts.reserve(run.glyphs.size());
    for (const ShapedGlyph& g : run.glyphs) starts.push_back(g.cluster);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const auto runEnd = static_cast<std::uint32_t>(run.start + run.length);
    const size_t first = out.size();
    for (const ShapedGlyph& g : run.glyphs) {
      auto next = std::upper_bound(starts.begin(), starts.end(), g.cluster);
      const std::uint32_t end = next == starts.end() ? runEnd : *next;
      PdfGlyph p;
      p.glyph = static_cast<std::uint16_t>(g.glyph);
      p.advance = static_cast<int>(std::floor(g.advance * scale + 0.5));
      p.chars = line.mid(static_cast<int>(g.cluster), static_cast<int>(end - g.cluster));
      p.face = run.face;
      out.push_back(std::move(p));
    }
    // Mark all but the logically first glyph of each multi-glyph cluster.
    const size_t count = out.size() - first;
    for (size_t k = 1; k < count; ++k) {
      const size_t logicalIndex = run.rightToLeft() ? first + count - 1 - k : first + k;
      const size_t previous = run.rightToLeft() ? logicalIndex + 1 : logicalIndex - 1;
      if (run.glyphs[logicalIndex - first].cluster == run.glyphs[previous - first].cluster)
        out[logicalIndex].firstOfCluster = false;
    }
  }
  return out;
}

}  // namespace

}  // namespace talaba
