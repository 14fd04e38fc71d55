// Prepares the student report from a database and exits: the preparation that every export
// does first, timed alone. Prints the page count and the in-process time of the preparation.
//
//   prepare_report DB

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "app/cli_report.h"
#include "core/error.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: prepare_report DB\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    QElapsedTimer timer;
    timer.start();
    talaba::TVerbReport source;
    source.Prepare(QString::fromLocal8Bit(argv[1]), QString());
    std::printf("pages %d prepare-ms %lld\n", source.Report.PreparedPages().PageCount(),
                static_cast<long long>(timer.elapsed()));
  } catch (const talaba::Error& e) {
    std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
