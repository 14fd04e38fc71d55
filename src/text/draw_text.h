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

namespace talaba {

class TrpDrawText {
 public:
  static TrpDrawText& Shared();

  void AcquireLayout();
  void ReleaseLayout();

  void UseFont(const TFont& font);
  void UseTextOptions(bool wordWrap, bool allowHtmlTags, bool rtlReading, bool wordBreak, bool clipped,
                      bool wysiwyg, int rotation);
  void UseSpacing(double paragraphGap, double charSpacing, double lineSpacing);
  void UseBox(const QRect& box, const QRect& unscaledBox, double scaleX, double scaleY, double printScale);
  void UseLines(const QStringList& lines);

  // The font's character height at 96 pixels per inch plus the line spacing.
  double LayoutLineHeight();
  // The lines as broken, joined by carriage return and line feed.
  QString LayoutLines();
  // The width in pixels of the widest line of the current text.
  double LayoutTextWidth();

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
