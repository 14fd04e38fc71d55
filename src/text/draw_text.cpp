#include "text/draw_text.h"

#include <mutex>
#include <optional>

namespace talaba {

struct TrpDrawText::State {
  std::recursive_mutex mutex;
  LayoutOptions options;
  int rotation = 0;
  bool clipped = true;
  bool wysiwyg = true;
  double lineSpacing = 0;
  QRect box, unscaledBox;
  double scaleX = 1, scaleY = 1, printScale = 1;
  QStringList lines;
  std::optional<TextLayout> layout;  // the current text laid out; reset by every Use call
};

TrpDrawText& TrpDrawText::Shared() {
  static TrpDrawText instance;
  return instance;
}

TrpDrawText::TrpDrawText() : state_(std::make_unique<State>()) {}
TrpDrawText::~TrpDrawText() = default;

void TrpDrawText::AcquireLayout() { state_->mutex.lock(); }
void TrpDrawText::ReleaseLayout() { state_->mutex.unlock(); }

void TrpDrawText::UseFont(const TFont& font) {
  state_->options.font = font;
  state_->layout.reset();
}

void TrpDrawText::UseTextOptions(bool wordWrap, bool allowHtmlTags, bool rtlReading, bool wordBreak,
                                 bool clipped, bool wysiwyg, int rotation) {
  State& s = *state_;
  s.options.wordWrap = wordWrap;
  s.options.allowTags = allowHtmlTags;
  s.options.rtl = rtlReading;
  s.options.wordBreak = wordBreak;
  s.clipped = clipped;
  s.wysiwyg = wysiwyg;
  s.rotation = rotation;
  s.layout.reset();
}

void TrpDrawText::UseSpacing(double paragraphGap, double charSpacing, double lineSpacing) {
  state_->options.paragraphGap = paragraphGap;
  state_->options.charSpacing = charSpacing;
  state_->lineSpacing = lineSpacing;
  state_->layout.reset();
}

void TrpDrawText::UseBox(const QRect& box, const QRect& unscaledBox, double scaleX, double scaleY,
                         double printScale) {
  State& s = *state_;
  s.box = box;
  s.unscaledBox = unscaledBox;
  s.scaleX = scaleX;
  s.scaleY = scaleY;
  s.printScale = printScale;
  s.layout.reset();
}

void TrpDrawText::UseLines(const QStringList& lines) {
  state_->lines = lines;
  state_->layout.reset();
}

const TextLayout& TrpDrawText::Layout() {
  State& s = *state_;
  if (!s.layout) {
    const QRect& r = s.unscaledBox.isNull() ? s.box : s.unscaledBox;
    s.options.width = BreaksAtBoxHeight(s.rotation) ? r.height() : r.width();
    s.layout = LayoutText(s.lines, s.options);
  }
  return *s.layout;
}

double TrpDrawText::LayoutLineHeight() { return Layout().em + state_->lineSpacing; }

QString TrpDrawText::LayoutLines() { return Layout().JoinedSource(); }

double TrpDrawText::LayoutTextWidth() { return Layout().Width(); }

}  // namespace talaba
