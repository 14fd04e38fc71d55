/*
 * Turns a string with formatting tags into visible text, with a look and a source index beside
 * each UTF-16 unit. ParseTags walks the source once: at a "<", ReadTag either recognises a whole
 * tag or declines, and a declined "<" is copied as text. A recognised tag changes the nesting
 * state in Parser, whose combined look then applies to the characters that follow. StripTags keeps
 * just the text, while Expand regroups the result into lines of items. Expand reads the stored
 * defaults, so SetDefaults has to come before it.
 */
#include "text/html_tags.h"

#include <QColor>
#include <optional>

namespace talaba {
namespace {

enum class TagKind { Bold, Italic, Underline, Strike, Sub, Sup, Font, NoWrap };

struct Tag {
  TagKind kind;
  bool closing = false;
  TColor color = clNone;  // <font color=...>; clNone when the tag names no usable colour
  int length = 0;         // characters from "<" to ">" inclusive
};

// Tries the forms in turn: report name, decimal, "$" hexadecimal, then whatever QColor accepts.
// The result has red in the low byte, so "clRed", "255" and "$0000FF" all give 0x0000FF.
std::optional<TColor> ParseColor(QString value) {
  value = value.trimmed();
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2).trimmed();
  if (value.isEmpty()) return std::nullopt;
  static const struct {
    const char* name;
    TColor color;
  } kReportColors[] = {
      {"clblack", 0x000000},  {"clmaroon", 0x000080},  {"clgreen", 0x008000}, {"clolive", 0x008080},
      {"clnavy", 0x800000},   {"clpurple", 0x800080},  {"clteal", 0x808000},  {"clgray", 0x808080},
      {"clsilver", 0xC0C0C0}, {"clred", 0x0000FF},     {"cllime", 0x00FF00},  {"clyellow", 0x00FFFF},
      {"clblue", 0xFF0000},   {"clfuchsia", 0xFF00FF}, {"claqua", 0xFFFF00},  {"clwhite", 0xFFFFFF}};
  const QString lower = value.toLower();
  for (const auto& c : kReportColors)
    if (lower == QLatin1String(c.name)) return c.color;
  bool ok = false;
  const qulonglong number = value.toULongLong(&ok, 10);
  if (ok && number <= 0xFFFFFF) return static_cast<TColor>(number);
  if (value.startsWith(u'$')) {  // hexadecimal report colour value, red in the low byte
    const qulonglong hex = value.mid(1).toULongLong(&ok, 16);
    if (ok && hex <= 0xFFFFFF) return static_cast<TColor>(hex);
  }
  // QColor reads "#RRGGBB" with red first, so the channels go through RGBColor: "#0000FF" is blue
  // where "$0000FF" is red.
  const QColor q = QColor::fromString(value);
  if (q.isValid()) return RGBColor(q.red(), q.green(), q.blue());
  return std::nullopt;
}

// Reads the tag that begins at source[at] == '<', if it is one of ours.
std::optional<Tag> ReadTag(const QString& source, int at) {
  const int close = source.indexOf(u'>', at + 1);
  if (close < 0) return std::nullopt;
  const int next = source.indexOf(u'<', at + 1);
  if (next >= 0 && next < close) return std::nullopt;  // "<" before the ">": not a tag
  QString body = source.mid(at + 1, close - at - 1);
  Tag tag{};
  tag.length = close - at + 1;
  if (body.startsWith(u'/')) {
    tag.closing = true;
    body = body.mid(1);
  }
  int nameEnd = 0;
  while (nameEnd < body.size() && body.at(nameEnd).isLetter()) ++nameEnd;
  const QString name = body.left(nameEnd).toLower();
  const QString rest = body.mid(nameEnd);
  // The name must be followed by a space or the end of the tag, so "<b/>" and "<b1>" stay text.
  if (!rest.isEmpty() && !rest.at(0).isSpace()) return std::nullopt;
  if (name == u"b")
    tag.kind = TagKind::Bold;
  else if (name == u"i")
    tag.kind = TagKind::Italic;
  else if (name == u"u")
    tag.kind = TagKind::Underline;
  else if (name == u"s" || name == u"strike")
    tag.kind = TagKind::Strike;
  else if (name == u"sub")
    tag.kind = TagKind::Sub;
  else if (name == u"sup")
    tag.kind = TagKind::Sup;
  else if (name == u"nowrap")
    tag.kind = TagKind::NoWrap;
  else if (name == u"font")
    tag.kind = TagKind::Font;
  else
    return std::nullopt;
  if (tag.kind != TagKind::Font) {
    // These tags take no attributes: "<b >" is a tag, "<b class=x>" is text.
    if (!rest.trimmed().isEmpty()) return std::nullopt;
    return tag;
  }
  if (tag.closing) return rest.trimmed().isEmpty() ? std::optional<Tag>(tag) : std::nullopt;
  // <font color=...>: the colour attribute, any other attributes ignored.
  const int attr = rest.indexOf(QLatin1String("color"), 0, Qt::CaseInsensitive);
  if (attr >= 0) {
    int eq = rest.indexOf(u'=', attr);
    if (eq >= 0) {
      QString value = rest.mid(eq + 1).trimmed();
      // A quoted value may hold spaces and keeps its quotes here, since ParseColor removes them.
      // An unquoted one ends at its first space: "red size=3" gives "red".
      if (!value.isEmpty() && (value.front() == u'"' || value.front() == u'\'')) {
        const int end = value.indexOf(value.front(), 1);
        value = end > 0 ? value.left(end + 1) : value;
      } else {
        const int end = value.indexOf(u' ');
        if (end > 0) value = value.left(end);
      }
      // With an unreadable colour the tag still counts and keeps clNone, which Apply handles.
      if (auto c = ParseColor(value)) tag.color = *c;
    }
  }
  return tag;
}

// Nesting state of the open tags. On/off looks need just a depth, but colours and scripts need
// stacks, because closing one brings back the value before it.
class Parser {
 public:
  explicit Parser(const TrpHTMLStyle& base) : base_(base) {}

  // Open tags add to the base look and never take from it, so a bold base stays bold after "</b>".
  // Of nested scripts the innermost alone counts.
  TrpHTMLStyle Current() const {
    TrpHTMLStyle s = base_;
    if (bold_ > 0) s.Style |= fsBold;
    if (italic_ > 0) s.Style |= fsItalic;
    if (underline_ > 0) s.Style |= fsUnderline;
    if (strike_ > 0) s.Style |= fsStrikeOut;
    if (!colors_.empty()) s.Color = colors_.back();
    if (!scripts_.empty()) s.SubType = scripts_.back();
    if (nowrap_ > 0) s.NoWrap = true;
    return s;
  }

  void Apply(const Tag& tag) {
    // The depth stops at 0, so a stray closing tag cannot cancel a later opening one: "</b><b>x"
    // goes 0, 0, 1 and x is bold.
    auto count = [&](int& n) { n = tag.closing ? (n > 0 ? n - 1 : 0) : n + 1; };
    switch (tag.kind) {
      case TagKind::Bold:
        count(bold_);
        break;
      case TagKind::Italic:
        count(italic_);
        break;
      case TagKind::Underline:
        count(underline_);
        break;
      case TagKind::Strike:
        count(strike_);
        break;
      case TagKind::NoWrap:
        count(nowrap_);
        break;
      case TagKind::Sub:
      case TagKind::Sup: {
        const auto type =
            tag.kind == TagKind::Sub ? TrpHTMLSubType::hsSubscript : TrpHTMLSubType::hsSuperscript;
        if (!tag.closing) {
          scripts_.push_back(type);
        } else {
          // Close the innermost open tag of the same kind.
          for (auto it = scripts_.rbegin(); it != scripts_.rend(); ++it)
            if (*it == type) {
              // A reverse iterator's base() lies one element further on, hence std::next. With
              // sub, sup open, "</sub>" removes the first entry and leaves sup.
              scripts_.erase(std::next(it).base());
              break;
            }
        }
        break;
      }
      case TagKind::Font:
        // A tag without a usable colour pushes the current one again, so that its "</font>" pops
        // its own entry and not that of an outer tag.
        if (!tag.closing)
          colors_.push_back(tag.color == clNone ? Current().Color : tag.color);
        else if (!colors_.empty())
          colors_.pop_back();
        break;
    }
  }

 private:
  TrpHTMLStyle base_;
  int bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0, nowrap_ = 0;
  std::vector<TColor> colors_;
  std::vector<TrpHTMLSubType> scripts_;
};

}  // namespace

// The three outputs grow together, one entry per kept unit: "a<b>b</b>" gives "ab" with source
// indexes 0 and 4.
TaggedText ParseTags(const QString& source, const TrpHTMLStyle& base) {
  TaggedText out;
  out.text.reserve(source.size());
  out.styles.reserve(static_cast<size_t>(source.size()));
  out.sourceIndex.reserve(static_cast<size_t>(source.size()));
  Parser parser(base);
  TrpHTMLStyle current = parser.Current();
  for (int i = 0; i < source.size(); ++i) {
    if (source.at(i) == u'<') {
      if (std::optional<Tag> tag = ReadTag(source, i)) {
        parser.Apply(*tag);
        current = parser.Current();
        // One less than the length, because the loop's own increment steps past the ">".
        i += tag->length - 1;
        continue;
      }
    }
    out.text.append(source.at(i));
    out.styles.push_back(current);
    out.sourceIndex.push_back(i);
  }
  return out;
}

QString StripTags(const QString& source) {
  if (!source.contains(u'<')) return source;
  return ParseTags(source, TrpHTMLStyle{}).text;
}

void TrpHTMLTagsList::SetDefaults(TColor color, int size, TFontStyles style) {
  defaultColor_ = color;
  defaultSize_ = size;
  defaultStyle_ = style;
}

void TrpHTMLTagsList::Expand(QString& s) {
  lines_.clear();
  TrpHTMLStyle base;
  base.Color = defaultColor_;
  base.Style = defaultStyle_;
  TaggedText parsed;
  if (AllowTags) {
    parsed = ParseTags(s, base);
  } else {
    parsed.text = s;
    parsed.styles.assign(static_cast<size_t>(s.size()), base);
    for (int i = 0; i < s.size(); ++i) parsed.sourceIndex.push_back(i);
  }
  lines_.emplace_back();
  for (int k = 0; k < parsed.text.size(); ++k) {
    const TrpHTMLStyle& st = parsed.styles[static_cast<size_t>(k)];
    // Positions count from 1 in the text before expansion: in "a<b>b" the items are at 1 and 5.
    lines_.back().push_back(TrpHTMLTag{parsed.sourceIndex[static_cast<size_t>(k)] + 1, defaultSize_, st.Style,
                                       st.Color, st.SubType});
    // The line feed's item is already stored, so it stays on the line it ends. A final line feed
    // opens no empty line: "a\n" is one line of two items.
    if (parsed.text.at(k) == u'\n' && k + 1 < parsed.text.size()) lines_.emplace_back();
  }
  // A text without visible characters still gives one item, placed just past the source so
  // that it stands for no character of it (the source may hold tags only).
  if (parsed.text.isEmpty())
    lines_.back().push_back(TrpHTMLTag{static_cast<int>(s.size()) + 1, defaultSize_, defaultStyle_, defaultColor_,
                                       TrpHTMLSubType::hsNormal});
  // Replaced last, because the placeholder item above needs the original length: "<b></b>" puts it
  // at position 8.
  s = parsed.text;
}

}  // namespace talaba
