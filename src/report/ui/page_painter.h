#pragma once
// Paints one prepared page with the view painter: its background (colour, frame, picture) and
// every view of its bands, the text objects as the export loop hands them to a filter (highlight
// font, total pages, copy name). The preview and printing paint through here, so the screen,
// the paper and the exports show the same page.

#include <QPointF>

class QPainter;

namespace talaba {

class TrpReport;
class TrpReportPage;

// The page must be a fresh tree from PageAt: it is placed on its paper and its text objects are
// resolved in place. offset is where the paper's top-left corner lands on the canvas.
void PaintPreparedPage(const TrpReport& report, TrpReportPage& page, int index, QPainter& canvas, double scale,
                       QPointF offset);

}  // namespace talaba
