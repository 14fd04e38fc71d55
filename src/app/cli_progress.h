#pragma once
// Progress of long command-line work: one line on stderr, rewritten in place, when stderr is a
// terminal; nothing when it is a file or a pipe, so logs stay clean.

#include <cstdio>

#include "report/progress.h"

namespace talaba {

class TrpTerminalProgress : public TrpProgress {
 public:
  explicit TrpTerminalProgress(std::FILE* out) : out_(out) {}
  ~TrpTerminalProgress() override;

  void Start(int maximum, const QString& message, bool showBar, bool showCancel) override;
  void Step() override;
  void SetMessage(const QString& message) override;
  bool Cancelled() const override { return false; }

 private:
  void Draw();

  std::FILE* out_;
  QString message_;
  int maximum_ = 0;
  int position_ = 0;
  int drawnPercent_ = -1;
  bool bar_ = false;
  bool drawn_ = false;
};

// Makes the progress of the engine and the export loop a terminal line when stderr is one.
void InstallTerminalProgress();

}  // namespace talaba
