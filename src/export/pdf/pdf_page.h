#pragma once
// The current page: its geometry (page pixels to PDF points), its content buffer, its link
// references and image resources; and the frame sides every kind of object draws.

#include <string>
#include <vector>

#include "report/objects.h"

namespace talaba {

struct TrpPDFPageGeometry {
  double Width = 0;    // points
  double Height = 0;   // points
  double MarginX = 0;  // LeftMargin * 0.05
  double MarginY = 0;  // TopMargin * 0.05

  double ToPageX(double x) const { return x * 0.75 + MarginX; }
  double ToPageY(double y) const { return (Height - MarginY) - y * 0.75; }
};

// The box of a view in points: left, top, right, bottom edges and its size.
struct TrpPDFBox {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, Wp = 0, Hp = 0;
  static TrpPDFBox Of(const TrpView& view, const TrpPDFPageGeometry& g);
};

struct TrpPDFPageState {
  TrpPDFPageGeometry Geometry;
  std::string Content;
  std::string Annots;             // one "n 0 R" line per link of the page
  std::vector<int> ImageIndexes;  // in order of first drawing, each once
};

// Appends "x y" of a point given in page pixels.
void AppendPoint(std::string& out, const TrpPDFPageGeometry& g, double x, double y);

// The frame sides of the view, top, right, bottom, left, each with its colour, dash and width.
void DrawFrameSides(std::string& out, const TrpView& view, const TrpPDFBox& box);

// The page colour rectangle inside the margins.
void DrawPageColor(std::string& out, const TrpReportPage& page, const TrpPDFPageGeometry& g);

}  // namespace talaba
