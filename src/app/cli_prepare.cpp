// talaba prepare [--db DB] [--template FILE] [--output FILE.tpr] [--dump]: prepares the report
// over the database (or over the data a template holds) and saves the prepared pages, or
// prints them as a readable tree.

#include <QTextStream>

#include "app/cli_args.h"
#include "app/cli_progress.h"
#include "app/cli_report.h"
#include "app/verbs.h"
#include "report/dump.h"

namespace talaba {

int RunPrepareVerb(const QStringList& args) {
  return RunVerb([&] {
    const TArgs parsed(args, {"--db", "--template", "--output"}, {"--dump"});
    if (!parsed.Positionals().isEmpty())
      throw UsageError(QStringLiteral("unexpected argument %1").arg(parsed.Positionals().first()));
    InstallTerminalProgress();
    TVerbReport prepared;
    prepared.Prepare(parsed.Value("--db"), parsed.Value("--template"));
    const TrpPreparedPages& pages = prepared.Report.PreparedPages();
    if (parsed.Has("--output")) prepared.Report.SavePreparedReport(parsed.Value("--output"));
    if (parsed.Has("--dump")) {
      QTextStream out(stdout);
      out.setEncoding(QStringConverter::Utf8);
      DumpPreparedPages(pages, out);
    } else {
      QTextStream(stderr) << pages.PageCount() << (pages.PageCount() == 1 ? " page" : " pages") << " prepared"
                          << Qt::endl;
    }
    return 0;
  });
}

}  // namespace talaba
