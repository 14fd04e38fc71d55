#pragma once
// Formatting tags of text objects that allow them. The tags, letters in any case:
//
//   <b> ... </b>              bold
//   <i> ... </i>              italic
//   <u> ... </u>              underline
//   <s> ... </s>              strike-out (also <strike> ... </strike>)
//   <sub> ... </sub>          subscript
//   <sup> ... </sup>          superscript
//   <font color=C> ... </font>  font colour; C is #RRGGBB, a colour name (red, navy, ...),
//                             a report colour name (clRed, clNavy, ...) or a decimal colour value
//                             (red in the low byte), with or without quotes
//   <nowrap> ... </nowrap>    the text inside is not broken at its spaces
//
// Tags nest: <b><b>x</b>y</b> keeps y bold, </font> returns to the colour before the matching
// <font>. A tag that is never closed holds to the end of the text; a closing tag with nothing
// open is removed and changes nothing. Anything else between "<" and ">" (an unknown name, a
// "<" without its ">") is ordinary text. Tags hold across line breaks.

#include <QString>
#include <cstdint>
#include <vector>

#include "core/color.h"
#include "core/font.h"

namespace talaba {

enum class TrpHTMLSubType : std::uint8_t { hsNormal, hsSubscript, hsSuperscript };

// The look of one character of a tagged text.
struct TrpHTMLStyle {
  TFontStyles Style = 0;
  TColor Color = clBlack;
  TrpHTMLSubType SubType = TrpHTMLSubType::hsNormal;
  bool NoWrap = false;
  friend bool operator==(const TrpHTMLStyle&, const TrpHTMLStyle&) = default;
};

// A text with its tags removed: every character keeps its look and its place in the source.
struct TaggedText {
  QString text;
  std::vector<TrpHTMLStyle> styles;  // one per UTF-16 unit of text
  std::vector<int> sourceIndex;      // zero-based index of each unit in the source
};

// Removes the tags of source; the characters outside any tag take the base look.
TaggedText ParseTags(const QString& source, const TrpHTMLStyle& base);
// The source with its tags removed (the visible text only).
QString StripTags(const QString& source);

// One visible character of an expanded text.
struct TrpHTMLTag {
  int Position = 1;  // place of the character in the text before expansion, counted from 1
  int Size = 10;     // points
  TFontStyles Style = 0;
  TColor Color = clBlack;
  TrpHTMLSubType SubType = TrpHTMLSubType::hsNormal;
};

// The tag list as the RTF writer uses it: defaults set from the cell's font, then Expand on a
// text. The items come in lines: a line ends after each line feed, whose item (and that of the
// carriage return before it) belongs to the line it ends, so that every character of the text
// without its tags is one item. A text without visible characters gives one line with one item
// just past the source (position 1 for an empty text), which stands for no character. Without
// AllowTags the text is taken as it stands.
class TrpHTMLTagsList {
 public:
  void SetDefaults(TColor color, int size, TFontStyles style);
  bool AllowTags = true;

  // Removes the tags from s and fills the lines of items.
  void Expand(QString& s);

  int Count() const { return static_cast<int>(lines_.size()); }
  const std::vector<TrpHTMLTag>& Items(int line) const { return lines_[static_cast<size_t>(line)]; }
  const std::vector<std::vector<TrpHTMLTag>>& Lines() const { return lines_; }

 private:
  TColor defaultColor_ = clBlack;
  int defaultSize_ = 10;
  TFontStyles defaultStyle_ = 0;
  std::vector<std::vector<TrpHTMLTag>> lines_;
};

}  // namespace talaba
