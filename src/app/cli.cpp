#include "app/cli.h"

#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "app/cli_args.h"
#include "app/verbs.h"

#ifndef TALABA_VERSION
#define TALABA_VERSION "0"
#endif

namespace talaba {
namespace {

constexpr const char* kHelp =
    "Talaba keeps a university's student table and makes the student report.\n"
    "\n"
    "Usage:\n"
    "  talaba [--db DB]                              the application (main window)\n"
    "  talaba seed --db DB --count N [--seed S]      create the table if needed, add N generated students\n"
    "  talaba prepare [--db DB] [--template FILE] [--output FILE.tpr] [--dump]\n"
    "                                                prepare the report; save the prepared pages, or print a\n"
    "                                                readable tree of pages, bands and objects\n"
    "  talaba export FORMAT [--db DB | --prepared FILE.tpr] [--template FILE] --output FILE\n"
    "                [--pages RANGE] [--set Name=Value]...    FORMAT: pdf, rtf, xlsx\n"
    "  talaba print [--db DB] [--printer NAME]       print without the dialog\n"
    "  talaba --help, talaba --version\n"
    "\n"
    "DB is a file path (SQLite) or a postgresql://user:password@host:port/db URL; without --db the\n"
    "setting \"Database\" (~/.config/Talaba/Talaba.conf) or Talaba.db in the user's data folder is used.\n"
    "Exit status: 0 done, 1 failed with a message, 2 wrong usage.\n";

bool HasDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"); }

}  // namespace

int RunTalaba(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (args.contains(QLatin1String("--version"))) {
    std::printf("talaba %s\n", TALABA_VERSION);
    return 0;
  }
  const bool verb = !args.isEmpty() && !args.first().startsWith(QLatin1Char('-'));
  const bool platform_chosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (!verb) {
    // A wrong command line is reported as such, with or without a display.
    const int usage = RunVerb([&] {
      const TArgs parsed(args, {"--db"});
      if (!parsed.Positionals().isEmpty()) {
        throw UsageError(QStringLiteral("unknown command %1").arg(parsed.Positionals().first()));
      }
      return 0;
    });
    if (usage != 0) return usage;
  }
  if (!HasDisplay() && !platform_chosen) {
    if (!verb) {
      std::fputs("error: no display to show the application on (DISPLAY and WAYLAND_DISPLAY are not set)\n", stderr);
      return 1;
    }
    // The verbs paint and measure text but show nothing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  TApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Talaba"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TALABA_VERSION));
  QApplication::setStyle(QStringLiteral("Fusion"));
  if (!verb) return RunApplication(args);

  const QString name = args.takeFirst();
  if (name == QLatin1String("seed")) return RunSeedVerb(args);
  if (name == QLatin1String("prepare")) return RunPrepareVerb(args);
  if (name == QLatin1String("export")) return RunExportVerb(args);
  if (name == QLatin1String("print")) return RunPrintVerb(args);
  std::fprintf(stderr, "error: unknown command %s (see talaba --help)\n", name.toLocal8Bit().constData());
  return 2;
}

}  // namespace talaba
