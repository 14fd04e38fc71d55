// Cell styles: derived from a view by its kind, interned so that equal looks share one style,
// with the default character set of a font resolved to the face's real one.

#include "export/matrix.h"
#include "text/font_data.h"

namespace talaba {
namespace {

void TakeFrame(TrpIEMStyle& s, const TrpFrame& frame) {
  s.FrameLineWidth = static_cast<float>(frame.Width);
  s.FrameLineColor = frame.Color;
  s.FrameLineStyle = frame.Style;
}

}  // namespace

TrpIEMStyle TrpIEMatrix::DeriveStyle(const TrpView& view, Kind kind) {
  TrpIEMStyle s;
  switch (kind) {
    case Kind::Text: {
      const auto& memo = static_cast<const TrpCustomMemoView&>(view);
      if (memo.Highlight.Active) {
        s.FontSpec = memo.Highlight.Font;
        s.FillColor = memo.Highlight.Color;
      } else {
        s.FontSpec = memo.Font;
        s.FillColor = memo.Color;
      }
      if (DotMatrixFonts) s.FontSpec.SetSize(9);
      s.ValueFormat = memo.DisplayFormat;
      s.AlignH = memo.HAlign;
      s.AlignV = memo.VAlign;
      s.LineGap = memo.LineSpacing;
      s.InsetX = memo.GapX;
      s.InsetY = memo.GapY;
      s.LetterGap = memo.CharSpacing;
      s.IndentFirst = memo.ParagraphGap;
      s.BreakWords = memo.WordBreak;
      s.TextAngle = memo.Rotation;
      s.FillPattern = memo.BrushStyle;
      s.WrapWords = memo.WordWrap;
      // The view's own font decides, also when the highlight font is shown.
      s.FontCharset =
          memo.Font.Charset == DEFAULT_CHARSET ? ResolveCharset(memo.Font.Name) : memo.Font.Charset;
      s.FrameSides = memo.Frame.Typ;
      TakeFrame(s, memo.Frame);
      break;
    }
    case Kind::Line:
      s.FillColor = view.Color;
      s.FrameSides = view.Width == 0 ? ftLeft : view.Height == 0 ? ftTop : 0;
      TakeFrame(s, view.Frame);
      s.FontSpec.Name = QStringLiteral("Arial");
      s.FontSpec.SetSize(1);
      break;
    case Kind::Picture:
      s.FontSpec = view.Font;
      if (DotMatrixFonts) s.FontSpec.SetSize(9);
      s.FillColor = view.Color;
      TakeFrame(s, view.Frame);
      s.FrameSides = As<TrpCustomLineView>(&view) ? 0 : view.Frame.Typ;
      break;
    case Kind::Rectangle:  // replaced by lines or a framed cell before a style is needed
      break;
  }
  return s;
}

// The first equal style in the list wins. The hash index finds the same one a search from index
// 0 would: equal looks hash equal, and of several candidates the lowest index is taken.
int TrpIEMatrix::Intern(const TrpIEMStyle& style) {
  const std::size_t hash = LookHash(style);
  int found = -1;
  const auto [first, last] = styleIndex_.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if ((found < 0 || it->second < found) && SameLook(styles_[static_cast<std::size_t>(it->second)], style))
      found = it->second;
  if (found >= 0) return found;
  styles_.push_back(style);
  const int index = static_cast<int>(styles_.size()) - 1;
  styleIndex_.emplace(hash, index);
  return index;
}

void TrpIEMatrix::UseStyle(TrpIEMObject& object, int styleNo) {
  object.StyleNo = styleNo;
  object.CellStyle = &styles_[static_cast<std::size_t>(styleNo)];
}

// Cached by the face name asked for, for the time of one export. The text module falls back to
// Arial's character set for a face without a usable font, and to 0 when that fails too.
int TrpIEMatrix::ResolveCharset(const QString& faceName) {
  const auto cached = charsetCache_.constFind(faceName);
  if (cached != charsetCache_.constEnd()) return cached.value();
  const int charset = FontCharset(faceName);
  charsetCache_.insert(faceName, charset);
  return charset;
}

}  // namespace talaba
