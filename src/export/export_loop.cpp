/*
 * Drives one filter through one export, from its options dialog to its final EndExport.
 * ExportPages prepares the settings and the page selection, then hands each selected page to
 * ExportRun, which sends the background, the bands and their objects through a single object step.
 * That step is also where a cancel takes effect, by throwing ExportCancelled. Once BeginExport has
 * succeeded, errors are held back until the preview is unlocked and EndExport has run, and only
 * then reported.
 */
#include "export/export_loop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <memory>
#include <optional>

#include "core/error.h"
#include "core/resources.h"
#include "export/filter.h"
#include "export/memo_step.h"
#include "export/page_geometry.h"
#include "export/page_range.h"
#include "report/objects.h"
#include "report/progress.h"
#include "report/report.h"

namespace talaba {
namespace {

TrpErrorBox& ErrorBox() {
  static TrpErrorBox box;
  return box;
}

// The export's state shared by the page walk and the object step.
struct ExportRun {
  TrpReport& report;
  TrpCustomExportFilter& filter;
  // Counts all prepared pages, not just the selected ones.
  int pageCount;

  void ObjectStep(TrpComponent& object) {
    // DataOnly looks at the object's parent, so a band is judged by what contains it and not by
    // its own kind.
    const bool skipped = filter.DataOnly && !IsDataBand(object.Parent());
    if (!skipped) {
      if (auto* memo = As<TrpCustomMemoView>(&object))
        PrepareMemoForExport(*memo, pageCount, report.GlobalVariables);
      filter.WriteObject(object);
    }
    // Checked for skipped objects too: with DataOnly a page may hold no object that is written,
    // and a cancel must still stop the export.
    if (report.Terminated) throw ExportCancelled();
  }

  void WritePageBackground(const TrpReportPage& page) {
    // The picture lives only until this method returns, so a filter must not keep a reference to
    // it after WriteObject.
    TrpPictureView background;
    MakePageBackground(page, background);
    ObjectStep(background);
  }

  void WriteBands(TrpReportPage& page, int index) {
    for (const auto& band : page.Objects()) {
      // The index is the page's place in the whole report. With 5 pages and only 2 to 4 selected,
      // neither page headers nor page footers are written. A skipped band takes its objects with
      // it.
      if (filter.SuppressPageHeadersFooters) {
        if (index != 0 && As<TrpPageHeader>(band.get())) continue;
        if (index != pageCount - 1 && As<TrpPageFooter>(band.get())) continue;
      }
      ObjectStep(*band);
      for (const auto& object : band->Objects()) ObjectStep(*object);
    }
  }

  void ExportPage(TrpReportPage& page, int index) {
    // Stands outside the try block: when BeginPage throws, EndPage is not called for that page.
    filter.BeginPage(page, index);
    try {
      PlacePageOnPaper(page, index);
      WritePageBackground(page);
      WriteBands(page, index);
    } catch (...) {
      // EndPage runs before the page's position is reset, as on the normal path below, so the
      // filter sees the same placement in both cases.
      filter.EndPage(page, index);
      page.Left = page.Top = 0;
      throw;
    }
    filter.EndPage(page, index);
    page.Left = page.Top = 0;
  }
};

// Reports the error of an export through the report's silent mode; returns False for ExportPages.
bool ReportError(TrpReport& report, const QString& message) {
  report.Errors = QStringList{message};
  // A report without a window still shows the error somewhere: in the error box of the loop.
  if (!report.ShowMessage) report.ShowMessage = ShowErrorBox;
  report.ShowErrors();
  return false;
}

}  // namespace

void SetErrorBox(TrpErrorBox box) { ErrorBox() = std::move(box); }

void ShowErrorBox(const QString& caption, const QString& text) {
  if (ErrorBox()) ErrorBox()(caption, text);
  else std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
}

bool ExportPages(TrpReport& report, TrpCustomExportFilter& filter) {
  filter.CreationTime = QDateTime::currentDateTime();
  // Set before the options dialog, because the proposed file name is derived from the report.
  filter.Report = &report;
  if (filter.ShowDialog && filter.ShowOptionsDialog() != 1) return false;

  TrpPreparedPages& pages = report.PreparedPages();
  // Overwrites PageNumbers, so it must come before the range is parsed.
  if (filter.CurrentPageOnly)
    filter.PageNumbers = report.HasPreview ? QString::number(pages.CurrentPage) : QStringLiteral("1");
  // Clears a cancel left from an earlier export, which would otherwise stop this one at its first
  // object.
  report.Terminated = false;
  const int pageCount = pages.PageCount();
  const TrpPageSelection selection = ParsePageNumbers(filter.PageNumbers, pageCount);

  try {
    if (filter.OnBeginExport) filter.OnBeginExport(filter);
    // A refusal or a cancel here returns without calling EndExport, so BeginExport must clean up
    // after itself.
    if (!filter.BeginExport()) return true;
  } catch (const ExportCancelled&) {
    return true;
  } catch (const std::exception& e) {
    return ReportError(report, ErrorMessageOf(e));
  }

  // Holds the first error until the clean-up is done; a cancel leaves it empty and so counts as
  // success.
  std::optional<QString> error;
  if (report.LockPreview) report.LockPreview(true);
  std::unique_ptr<TrpProgress> progress;
  try {
    if (filter.ShowProgress && report.ShowProgress) {
      progress = CreateProgress();
      progress->Start(0, QString(), false, true);
    }
    ExportRun run{report, filter, pageCount};
    const QString exporting = ResourceText(QStringLiteral("Exporting"));
    for (int index = 0; index < pageCount; ++index) {
      // The selection counts pages from 1, the loop from 0.
      if (!selection.Contains(index + 1)) continue;
      std::unique_ptr<TrpReportPage> page = pages.PageAt(index);
      if (progress) {
        progress->SetMessage(QString(exporting).replace(QLatin1String("%d"), QString::number(index + 1)));
        // Only sets the flag: the page is still begun, and ObjectStep throws after its first
        // object, so EndPage runs as usual.
        if (progress->Cancelled()) report.Terminated = true;
      }
      run.ExportPage(*page, index);
      // Lets the windows handle pending input between pages, such as a click on Cancel.
      QCoreApplication::processEvents();
    }
  } catch (const ExportCancelled&) {
  } catch (const std::exception& e) {
    error = ErrorMessageOf(e);
  }

  // Whatever happened above: the preview comes back, the progress goes, the filter finishes.
  if (report.LockPreview) report.LockPreview(false);
  progress.reset();
  try {
    // Runs after a cancel or an error too, so a filter must cope with finishing a partial export.
    filter.EndExport();
  } catch (const ExportCancelled&) {
  } catch (const std::exception& e) {
    // An error from EndExport is dropped when an earlier one exists, since that one is likelier to
    // be the cause.
    if (!error) error = ErrorMessageOf(e);
  }
  if (error) return ReportError(report, *error);
  return true;
}

}  // namespace talaba
