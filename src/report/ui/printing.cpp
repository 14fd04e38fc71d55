/*
 * Sends a report's prepared pages to a printer, each on paper of its own size. Both ways in, by
 * dialog or by printer name, set up a QPrinter and hand it to one page loop, which fetches a page,
 * takes the paper from it and paints it at the printer's resolution. The loop reports a failing
 * printer by throwing; the dialog path turns that into an error box and false, while the path by
 * name lets it reach the caller.
 */
#include "report/ui/printing.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/error.h"
#include "core/resources.h"
#include "export/export_loop.h"
#include "report/objects.h"
#include "report/report.h"
#include "report/ui/page_painter.h"

namespace talaba {
namespace {

Error InvalidPrinter() { return Error(ResourceText(QStringLiteral("InvalidPrinter"))); }

// Paper of the page's own size and orientation, without margins: the page places its objects
// from the paper's corner itself.
QPageLayout PaperOf(const TrpReportPage& page) {
  const double w = page.PaperWidth, h = page.PaperHeight;
  // The size is given short side first and the orientation turns it: a page 297 wide and 210 high
  // becomes 210 x 297 in Landscape.
  const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter);
  return QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

}  // namespace

void PrintPreparedPages(const TrpReport& report, QPrinter& printer, int fromPage, int toPage) {
  const TrpPreparedPages& pages = report.PreparedPages();
  const int count = pages.PageCount();
  // One-based inclusive pages become zero-based indexes: 2 to 5 of a 3-page report gives first 1
  // and last 2. An empty report gives last -1 and returns below before a print job is started,
  // though an invalid printer still throws first.
  const int first = fromPage > 0 ? fromPage - 1 : 0;
  const int last = toPage > 0 ? std::min(toPage, count) - 1 : count - 1;
  if (!printer.isValid()) throw InvalidPrinter();
  if (first > last) return;

  printer.setFullPage(true);
  QPainter painter;
  for (int index = first; index <= last; ++index) {
    std::unique_ptr<TrpReportPage> page = pages.PageAt(index);
    // The paper must be set before begin() or newPage() starts the sheet, as a later change would
    // only count from the next one.
    printer.setPageLayout(PaperOf(*page));
    if (index == first) {
      if (!painter.begin(&printer)) throw InvalidPrinter();
    } else if (!printer.newPage()) {
      throw InvalidPrinter();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // Page coordinates are at 96 pixels per inch, so a printer at 600 dots per inch gives a scale
    // of 6.25.
    const double scale = printer.resolution() / 96.0;
    PaintPreparedPage(report, *page, index, painter, scale, QPointF(0, 0));
    QCoreApplication::processEvents();
  }
  if (!painter.end()) throw InvalidPrinter();
}

bool PrintPages(TrpReport& report, QWidget* parent) {
  const QString error = ResourceText(QStringLiteral("mbError"));
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    ShowErrorBox(error, ResourceText(QStringLiteral("NoPrinters")));
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  const int count = report.PreparedPages().PageCount();
  QPrintDialog dialog(&printer, parent);
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  // An empty report still gets the valid range 1 to 1.
  dialog.setMinMax(1, std::max(count, 1));
  if (dialog.exec() != QDialog::Accepted) return false;
  try {
    if (printer.printRange() == QPrinter::PageRange)
      PrintPreparedPages(report, printer, printer.fromPage(), printer.toPage());
    else
      PrintPreparedPages(report, printer);
  } catch (const Error& e) {
    ShowErrorBox(error, e.message());
    return false;
  }
  return true;
}

void PrintPagesOn(TrpReport& report, const QString& printerName, int copies) {
  if (QPrinterInfo::availablePrinterNames().isEmpty()) throw Error(ResourceText(QStringLiteral("NoPrinters")));
  const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                  : QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) throw InvalidPrinter();
  QPrinter printer(info, QPrinter::HighResolution);
  // A count of zero or less prints one copy.
  printer.setCopyCount(std::max(copies, 1));
  if (!report.Name.isEmpty()) printer.setDocName(report.Name);
  PrintPreparedPages(report, printer);
}

}  // namespace talaba
