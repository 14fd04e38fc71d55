#include "app/startup_probe.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace talaba {
namespace {

std::chrono::steady_clock::time_point& ProcessStart() {
  static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  return start;
}

class FirstRowsPainted : public QObject {
 public:
  FirstRowsPainted(QAbstractItemView& grid) : QObject(&grid), grid_(grid) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && watched == grid_.viewport() && event->type() == QEvent::Paint && grid_.model() &&
        grid_.model()->rowCount() > 0) {
      done_ = true;
      // Queued, so that the paint which shows the rows finishes first.
      QTimer::singleShot(0, this, [] {
        const auto elapsed = std::chrono::steady_clock::now() - ProcessStart();
        std::printf("startup-ms %.1f\n", std::chrono::duration<double, std::milli>(elapsed).count());
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return false;
  }

 private:
  QAbstractItemView& grid_;
  bool done_ = false;
};

}  // namespace

void NoteProcessStart() { (void)ProcessStart(); }

bool StartupProbeWanted() { return !qEnvironmentVariableIsEmpty("TALABA_MEASURE_STARTUP"); }

void ArmStartupProbe(QAbstractItemView& grid) {
  grid.viewport()->installEventFilter(new FirstRowsPainted(grid));
}

}  // namespace talaba
