#pragma once
// The shared text layout: one instance in the process that breaks and measures text at 96
// pixels per inch on fontconfig, FreeType, HarfBuzz and FriBidi. The preview, printing, the PDF
// writer and the export matrix all break and measure through it, so a line breaks the same way
// everywhere. The operations below are those the writers call, in their calling order; a user
// holds the layout between AcquireLayout and ReleaseLayout.

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/font.h"
#include "text/layout.h"

namespace talaba {

class TrpDrawText {
 public:
  static TrpDrawText& Shared();

  void AcquireLayout();
  void ReleaseLayout();

  void UseFont(const TFont& font);
  // Clipped and Wysiwyg do not change the breaking (the layout is always at 96 pixels per
  // inch); they are kept for callers that draw.
  void UseTextOptions(bool wordWrap, bool allowHtmlTags, bool rtlReading, bool wordBreak, bool clipped,
                      bool wysiwyg, int rotation);
  void UseSpacing(double paragraphGap, double charSpacing, double lineSpacing);
  // The text rectangle: its width() (or, for the rotations above, its height()) is the room
  // for a line. Lines are broken in the unscaled rectangle, at 96 pixels per inch; the box and
  // the scales are kept for callers that draw. Build a rectangle from window-system edges
  // (right and bottom one past the last pixel) with TextRect.
  void UseBox(const QRect& box, const QRect& unscaledBox, double scaleX, double scaleY, double printScale);
  static QRect TextRect(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
  }
  void UseLines(const QStringList& lines);

  // The font's character height at 96 pixels per inch plus the line spacing. The character
  // height is the font's em in pixels (-Height for the usual negative height; see EmPixels in
  // text/font_face.h), as a negative font height names it; the cell's internal leading is not
  // part of it.
  double LayoutLineHeight();
  // The lines as broken, joined by carriage return and line feed. With tags allowed the lines
  // keep their tags as they stand in the text (the widths leave them out).
  QString LayoutLines();
  // The width in pixels of the widest line of the current text, character spacing included,
  // with the paragraph gap in front of the first line of each paragraph.
  double LayoutTextWidth();
  // The whole layout of the current text (lines, their widths, pieces and faces).
  const TextLayout& Layout();

  ~TrpDrawText();

 private:
  TrpDrawText();
  struct State;
  std::unique_ptr<State> state_;
};

// Holds the shared layout for a scope, also when an error leaves it.
class TrpLayoutLock {
 public:
  TrpLayoutLock() { TrpDrawText::Shared().AcquireLayout(); }
  ~TrpLayoutLock() { TrpDrawText::Shared().ReleaseLayout(); }
  TrpLayoutLock(const TrpLayoutLock&) = delete;
  TrpLayoutLock& operator=(const TrpLayoutLock&) = delete;
  TrpDrawText* operator->() const { return &TrpDrawText::Shared(); }
};

}  // namespace talaba
