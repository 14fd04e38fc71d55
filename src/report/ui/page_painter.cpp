/*
 * Paints from back to front: the page background first, then the views band by band, so later
 * views cover earlier ones. Each memo is prepared just before it is drawn, with the report's page
 * count and global variables.
 */
#include "report/ui/page_painter.h"

#include "export/memo_step.h"
#include "export/page_geometry.h"
#include "report/objects.h"
#include "report/paint.h"
#include "report/report.h"

namespace talaba {

void PaintPreparedPage(const TrpReport& report, TrpReportPage& page, int index, QPainter& canvas, double scale,
                       QPointF offset) {
  PlacePageOnPaper(page, index);
  TrpPictureView background;
  MakePageBackground(page, background);
  DrawOnCanvas(background, canvas, scale, scale, offset.x(), offset.y());
  const int pageCount = report.PreparedPages().PageCount();
  for (const auto& band : page.Objects()) {
    for (const auto& object : band->Objects()) {
      auto* view = As<TrpView>(object.get());
      // Objects in a band that are not views are skipped and leave no mark.
      if (!view) continue;
      if (auto* memo = As<TrpCustomMemoView>(view)) PrepareMemoForExport(*memo, pageCount, report.GlobalVariables);
      DrawOnCanvas(*view, canvas, scale, scale, offset.x(), offset.y());
    }
  }
}

}  // namespace talaba
