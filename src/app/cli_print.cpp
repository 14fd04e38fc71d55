// talaba print [--db DB] [--template FILE] [--printer NAME]: prints the student report without
// the print dialog, on the named printer or the default one.

#include "app/cli_args.h"
#include "app/cli_progress.h"
#include "app/cli_report.h"
#include "app/verbs.h"
#include "report/ui/printing.h"

namespace talaba {

int RunPrintVerb(const QStringList& args) {
  return RunVerb([&] {
    const TArgs parsed(args, {"--db", "--template", "--printer"});
    if (!parsed.Positionals().isEmpty())
      throw UsageError(QStringLiteral("unexpected argument %1").arg(parsed.Positionals().first()));
    InstallTerminalProgress();
    TVerbReport source;
    source.Prepare(parsed.Value("--db"), parsed.Value("--template"));
    PrintPagesOn(source.Report, parsed.Value("--printer"));
    return 0;
  });
}

}  // namespace talaba
