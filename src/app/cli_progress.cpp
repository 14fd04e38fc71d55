#include "app/cli_progress.h"

#include <unistd.h>

namespace talaba {

TrpTerminalProgress::~TrpTerminalProgress() {
  if (drawn_) std::fputs("\n", out_);
}

void TrpTerminalProgress::Start(int maximum, const QString& message, bool showBar, bool) {
  maximum_ = std::max(maximum, 0);
  position_ = 0;
  message_ = message;
  bar_ = showBar && maximum_ > 0;
  drawnPercent_ = -1;
  Draw();
}

void TrpTerminalProgress::Step() {
  if (position_ < 0 || position_ >= maximum_) return;
  ++position_;
  // Redrawn once per per cent: a long run does not flood the terminal.
  if (bar_ && position_ * 100 / maximum_ != drawnPercent_) Draw();
}

void TrpTerminalProgress::SetMessage(const QString& message) {
  if (message == message_) return;
  message_ = message;
  Draw();
}

void TrpTerminalProgress::Draw() {
  constexpr int kBarWidth = 30;
  QString line = message_;
  if (bar_) {
    drawnPercent_ = position_ * 100 / maximum_;
    const int filled = position_ * kBarWidth / maximum_;
    line += QStringLiteral(" [%1%2] %3%").arg(QString(filled, u'#'), QString(kBarWidth - filled, u'.'))
                .arg(drawnPercent_);
  }
  // "\r" and clearing to the end of the line rewrite the one progress line in place.
  std::fprintf(out_, "\r%s\033[K", line.toLocal8Bit().constData());
  std::fflush(out_);
  drawn_ = true;
}

void InstallTerminalProgress() {
  if (!isatty(fileno(stderr))) return;
  SetProgressFactory([] { return std::make_unique<TrpTerminalProgress>(stderr); });
}

}  // namespace talaba
