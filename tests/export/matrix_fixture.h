#pragma once
// Small builders for the matrix tests: views with an absolute box (no parent, so AbsLeft is
// Left), and a look at what the matrix made of them.

#include <QString>
#include <memory>
#include <vector>

#include "export/matrix.h"
#include "report/objects.h"

namespace talaba::matrix_test {

struct Box {
  double left, top, width, height;
  friend bool operator==(const Box&, const Box&) = default;
};

inline void SetBox(TrpComponent& c, const Box& b) {
  c.Left = b.left;
  c.Top = b.top;
  c.Width = b.width;
  c.Height = b.height;
}

inline std::unique_ptr<TrpMemoView> Text(const Box& b, const QString& text = QStringLiteral("x")) {
  auto memo = std::make_unique<TrpMemoView>();
  memo->Name = QStringLiteral("Memo");
  SetBox(*memo, b);
  memo->Memo = QStringList{text};
  return memo;
}

inline std::unique_ptr<TrpMemoView> FramedText(const Box& b, const QString& text = QStringLiteral("x")) {
  auto memo = Text(b, text);
  memo->Frame.Typ = ftAll;
  return memo;
}

inline std::unique_ptr<TrpLineView> Line(const Box& b) {
  auto line = std::make_unique<TrpLineView>();
  line->Name = QStringLiteral("Line1");
  SetBox(*line, b);
  return line;
}

inline std::unique_ptr<TrpShapeView> Rectangle(const Box& b, TColor fill) {
  auto shape = std::make_unique<TrpShapeView>();
  shape->Name = QStringLiteral("Shape1");
  SetBox(*shape, b);
  shape->Color = fill;
  shape->Frame.Typ = ftAll;
  return shape;
}

inline Box BoxOf(const TrpIEMObject& o) { return {o.BoxLeft, o.BoxTop, o.BoxWidth, o.BoxHeight}; }

// The objects that own cells, in the order a writer meets them (rows from the top, each row from
// the left), with the placement of each.
struct Owner {
  int index;
  TrpIEMPlacement placement;
};
inline std::vector<Owner> OwnersInReadingOrder(const TrpIEMatrix& m) {
  std::vector<Owner> owners;
  std::vector<bool> seen(static_cast<std::size_t>(m.CellObjectCount()));
  for (int r = 0; r < m.GridHeight(); ++r)
    for (int c = 0; c < m.GridWidth(); ++c) {
      const int i = m.CellAt(c, r);
      if (i < 0 || seen[static_cast<std::size_t>(i)]) continue;
      seen[static_cast<std::size_t>(i)] = true;
      owners.push_back({i, {c, r, 0, 0}});
    }
  return owners;
}

inline std::vector<double> Edges(const TrpIEMatrix& m, bool rows) {
  std::vector<double> edges;
  const int n = rows ? m.GridHeight() : m.GridWidth();
  for (int i = 0; i < n; ++i) edges.push_back(rows ? m.RowEdge(i) : m.ColumnEdge(i));
  return edges;
}

// The matrix options the RTF writer (rtfLike) or the Excel export sets for a report.
inline void ConfigureLikeAWriter(TrpIEMatrix& m, bool rtfLike) {
  m.WithProgress = false;
  m.MergeTolerance = 0.5;
  m.FillBackground = rtfLike;
  m.CropBackground = rtfLike;
  m.KeepEmptyRows = rtfLike;
  m.RowHeightLimit = rtfLike ? 0 : 537.835;
}

// A student report as the export loop hands it over: per page a title in the page header, a row
// of column captions, one row of framed cells per student and a page number in the footer.
// Returns the number of views placed.
inline long PlaceStudentReport(TrpIEMatrix& m, int students, int perPage = 40) {
  static const double widths[] = {40, 200, 60, 160, 90, 80, 88};
  constexpr int kColumns = 7;
  long placed = 0;
  const int pages = (students + perPage - 1) / perPage;
  int student = 0;
  for (int p = 0; p < pages; ++p) {
    TrpReportPage page;
    page.Left = page.Top = 10 * 3.77953;
    auto* header = page.Add(std::make_unique<TrpPageHeader>());
    header->Height = 60;
    auto* data = page.Add(std::make_unique<TrpMasterData>());
    data->Top = 60;
    auto* footer = page.Add(std::make_unique<TrpPageFooter>());
    footer->Top = 1000;
    header->Add(Text({0, 0, 718, 30}, QStringLiteral("Talabalar ro'yxati")));
    double x = 0;
    for (int c = 0; c < kColumns; ++c) {
      header->Add(FramedText({x, 36, widths[c], 24}, QStringLiteral("Caption %1").arg(c)));
      x += widths[c];
    }
    for (int row = 0; row < perPage && student < students; ++row, ++student) {
      x = 0;
      for (int c = 0; c < kColumns; ++c) {
        data->Add(FramedText({x, 22.0 * row, widths[c], 22}, QStringLiteral("S%1 c%2").arg(student).arg(c)));
        x += widths[c];
      }
    }
    footer->Add(Text({600, 0, 118, 20}, QStringLiteral("%1").arg(p + 1)));
    for (const auto& band : page.Objects()) {
      if (As<TrpPageHeader>(band.get())) m.UsePageHeaderBand(band.get());
      if (As<TrpPageFooter>(band.get())) m.UsePageFooterBand(band.get());
      for (const auto& view : band->Objects()) {
        m.PlaceObject(static_cast<TrpView&>(*view));
        ++placed;
      }
    }
    m.MarkPageEnd(TPrinterOrientation::poPortrait, false, page.Width, page.Height, 10, 10, 10, 10, p);
  }
  return placed;
}

}  // namespace talaba::matrix_test
