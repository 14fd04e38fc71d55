// The peer of `talaba export pdf`: the same report prepared from the same database, every page
// painted through our view painter (as the preview and printing paint it) into Qt's own PDF
// writer. It is what a Qt program would do to get a PDF of its pages.
//
//   qpdfwriter_peer DB OUTPUT.pdf

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

#include "app/cli_report.h"
#include "core/error.h"
#include "report/objects.h"
#include "report/ui/page_painter.h"

namespace {

QPageLayout LayoutOf(const talaba::TrpReportPage& page) {
  // The paper's width and height are already in the page's orientation.
  return QPageLayout(QPageSize(QSizeF(page.PaperWidth, page.PaperHeight), QPageSize::Millimeter),
                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: qpdfwriter_peer DB OUTPUT.pdf\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    talaba::TVerbReport source;
    source.Prepare(QString::fromLocal8Bit(argv[1]), QString());
    const talaba::TrpPreparedPages& pages = source.Report.PreparedPages();

    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setResolution(96);  // one painter unit is one report pixel
    QPainter painter;
    for (int i = 0; i < pages.PageCount(); ++i) {
      std::unique_ptr<talaba::TrpReportPage> page = pages.PageAt(i);
      writer.setPageLayout(LayoutOf(*page));
      if (i == 0) {
        if (!painter.begin(&writer)) throw talaba::Error(QStringLiteral("cannot write the PDF"));
      } else {
        writer.newPage();
      }
      talaba::PaintPreparedPage(source.Report, *page, i, painter, 1.0, QPointF(0, 0));
    }
    painter.end();
  } catch (const talaba::Error& e) {
    std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
