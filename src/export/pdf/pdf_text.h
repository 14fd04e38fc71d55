#pragma once
// Text objects as PDF text: clip, shadow, fill, frame, rotation, ruled lines, and each laid-out
// line with its font, colour, position and glyphs, with fake bold and italic, underline and
// strike-out. The lines are broken and measured by the shared text layout.

#include <string>

#include "export/pdf/pdf_page.h"

namespace talaba {

class TrpPDFFontList;

// Whether the view is drawn as text (a text object with a solid or clear brush that is not a
// tagged text while tagged texts are rasterised).
bool DrawsAsPdfText(const TrpView& view, bool htmlTags);

// Draws the text object into the page; box may be changed by a drop shadow.
void DrawPdfText(TrpPDFPageState& page, TrpPDFFontList& fonts, TrpCustomMemoView& memo, TrpPDFBox& box);

}  // namespace talaba
