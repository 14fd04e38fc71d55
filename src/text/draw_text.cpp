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
  // The last text laid out, with the lines and options it was laid out from. A writer often
  // asks again for a text it has just laid out (the whole text for its line height, then each of
  // its lines for its width; a one-line text is the same layout twice): then it is reused.
  std::optional<TextLayout> layout;
  QStringList laidOutLines;
  LayoutOptions laidOutOptions;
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
}

void TrpDrawText::UseSpacing(double paragraphGap, double charSpacing, double lineSpacing) {
  state_->options.paragraphGap = paragraphGap;
  state_->options.charSpacing = charSpacing;
  state_->lineSpacing = lineSpacing;
}

void TrpDrawText::UseBox(const QRect& box, const QRect& unscaledBox, double scaleX, double scaleY,
                         double printScale) {
  State& s = *state_;
  s.box = box;
  s.unscaledBox = unscaledBox;
  s.scaleX = scaleX;
  s.scaleY = scaleY;
  s.printScale = printScale;
}

void TrpDrawText::UseLines(const QStringList& lines) { state_->lines = lines; }

const TextLayout& TrpDrawText::Layout() {
  State& s = *state_;
  const QRect& r = s.unscaledBox.isNull() ? s.box : s.unscaledBox;
  s.options.width = BreaksAtBoxHeight(s.rotation) ? r.height() : r.width();
  if (!s.layout || s.options != s.laidOutOptions || s.lines != s.laidOutLines) {
    s.layout = LayoutText(s.lines, s.options);
    s.laidOutLines = s.lines;
    s.laidOutOptions = s.options;
  }
  return *s.layout;
}

double TrpDrawText::LayoutLineHeight() { return Layout().em + state_->lineSpacing; }

QString TrpDrawText::LayoutLines() { return Layout().JoinedSource(); }

double TrpDrawText::LayoutTextWidth() { return Layout().Width(); }

}  // namespace talaba
