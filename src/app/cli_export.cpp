// talaba export FORMAT [--db DB | --prepared FILE.tpr] [--template FILE] --output FILE
//               [--pages RANGE] [--set Name=Value]...

#include "app/cli_args.h"
#include "app/cli_progress.h"
#include "app/cli_report.h"
#include "app/export_formats.h"
#include "app/verbs.h"
#include "core/published.h"
#include "export/export_loop.h"
#include "export/filter.h"

namespace talaba {

// Checks the whole command line first, fills in the filter from it, then gets the report and hands
// both to ExportPages. Because usage is checked before any report is loaded or prepared, a missing
// --output or an unknown format ends the verb with status 2 before any database is opened.
int RunExportVerb(const QStringList& args) {
  return RunVerb([&] {
    const TArgs parsed(args, {"--db", "--prepared", "--template", "--output", "--pages", "--set"});
    if (parsed.Positionals().size() != 1)
      throw UsageError(QStringLiteral("export needs one FORMAT: %1").arg(ExportFormatNames().join(", ")));
    const QString format = parsed.Positionals().first();
    if (parsed.Has("--db") && parsed.Has("--prepared"))
      throw UsageError(QStringLiteral("--db and --prepared exclude each other"));
    std::unique_ptr<TrpCustomExportFilter> filter = CreateExportFilter(format);
    if (!filter)
      throw UsageError(QStringLiteral("unknown export format '%1' (known: %2)")
                           .arg(format, ExportFormatNames().join(", ")));
    filter->FileName = parsed.Required("--output");
    filter->PageNumbers = parsed.Value("--pages");
    for (const QString& set : parsed.Values("--set")) {
      const qsizetype eq = set.indexOf(u'=');
      // The first "=" splits name from value, so Title=a=b sets Title to "a=b" and Title= sets it
      // to an empty text. Without "=" eq is -1, and with an empty name it is 0; both are refused.
      if (eq <= 0) throw UsageError(QStringLiteral("--set takes Name=Value, not '%1'").arg(set));
      try {
        SetPublished(*filter, set.left(eq), set.mid(eq + 1));
      } catch (const Error& e) {
        // A setting the filter refuses is a mistake in the arguments, so the error is raised again
        // as a UsageError to give status 2 instead of 1.
        throw UsageError(e.message());
      }
    }
    // Nobody could answer a dialog here, whatever the settings say.
    filter->ShowDialog = false;

    InstallTerminalProgress();
    TVerbReport source;
    if (parsed.Has("--prepared")) source.Load(parsed.Value("--prepared"));
    else source.Prepare(parsed.Value("--db"), parsed.Value("--template"));
    TrpReport& report = source.Report;
    report.SilentMode = TrpSilentMode::simSilent;
    // Emptied so that the test below sees only messages added by the export.
    report.Errors.clear();
    if (!ExportPages(report, *filter) && !report.Errors.isEmpty()) throw Error(report.Errors.join(u'\n'));
    return 0;
  });
}

}  // namespace talaba
