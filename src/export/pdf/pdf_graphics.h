#pragma once
// Vector drawing of lines with their arrows, the seven shapes and check boxes.

#include <string>

#include "export/pdf/pdf_page.h"

namespace talaba {

void DrawPdfLine(std::string& out, const TrpPDFPageGeometry& g, const TrpCustomLineView& line,
                 const TrpPDFBox& box);
// An arrow with its tip at (tx, ty) pointing away from (ox, oy), all in points.
void DrawPdfArrow(std::string& out, const TrpCustomLineView& line, double tx, double ty, double ox,
                  double oy);
void DrawPdfShape(std::string& out, const TrpPDFPageGeometry& g, const TrpShapeView& shape,
                  const TrpPDFBox& box);
void DrawPdfCheckBox(std::string& out, const TrpPDFPageGeometry& g, const TrpCheckBoxView& box);

}  // namespace talaba
