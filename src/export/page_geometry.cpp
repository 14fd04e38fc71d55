/*
 * Turns page margins in millimetres into pixel positions; PlacePageOnPaper has to run first,
 * because MakePageBackground copies the Left and Top it sets.
 */
#include "export/page_geometry.h"

#include "core/units.h"
#include "report/objects.h"

namespace talaba {

void PlacePageOnPaper(TrpReportPage& page, int index) {
  // Indexes 1, 3 and 5 take the right margin, 0, 2 and 4 the left.
  const bool mirrored = page.MirrorMargins && index % 2 == 1;
  page.Left = (mirrored ? page.RightMargin : page.LeftMargin) * kPixelsPerMm;
  page.Top = page.TopMargin * kPixelsPerMm;
}

void MakePageBackground(const TrpReportPage& page, TrpPictureView& background) {
  background.Name = QStringLiteral("_pagebackground");
  background.Color = page.Color;
  background.Frame = page.Frame;
  background.Picture = page.BackPicture;
  background.Stretched = true;
  background.KeepAspectRatio = false;
  background.Left = page.Left;
  background.Top = page.Top;
  // The sum of both margins is the same on mirrored pages.
  background.Width = page.Width - (page.LeftMargin + page.RightMargin) * kPixelsPerMm;
  background.Height = page.Height - (page.TopMargin + page.BottomMargin) * kPixelsPerMm;
}

}  // namespace talaba
