#pragma once
// A prepared page placed on its paper, as the export loop, the preview and printing need it:
// the page's Left and Top at its margins, and the page background object of the printable area.

namespace talaba {

class TrpPictureView;
class TrpReportPage;

// Left = the left margin (the right one on odd pages with mirror margins), Top = the top margin,
// in pixels; every object's AbsLeft and AbsTop are then measured from the paper's corner.
void PlacePageOnPaper(TrpReportPage& page, int index);

// The temporary "_pagebackground" picture of a placed page: its colour, frame and background
// picture over the printable area, stretched, without a parent.
void MakePageBackground(const TrpReportPage& page, TrpPictureView& background);

}  // namespace talaba
