// A whole large report in one grid must build quickly: nothing in placing or building may grow
// faster than the number of objects. Not timed; a quadratic step would make it crawl.

#include <gtest/gtest.h>

#include "export/matrix.h"
#include "export/matrix_fixture.h"

namespace talaba {
namespace {

using namespace matrix_test;

TEST(GridLarge, TwentyThousandStudentsInOneGrid) {
  for (bool rtfLike : {true, false}) {
    SCOPED_TRACE(rtfLike ? "as the RTF writer sets it" : "as the Excel export sets it");
    TrpIEMatrix m;
    ConfigureLikeAWriter(m, rtfLike);
    const int students = 20000;
    const long placed = PlaceStudentReport(m, students);
    m.BuildGrid();
    EXPECT_EQ(m.MatrixPageCount(), students / 40);
    // The eight column edges, the footer's left edge and, under the background, the page edge.
    EXPECT_EQ(m.GridWidth(), rtfLike ? 10 : 9);
    // One row per student, the captions' and title's rows, the footer's, the page gaps.
    EXPECT_GT(m.GridHeight(), students);
    EXPECT_LT(m.GridHeight(), students + 10 * m.MatrixPageCount());
    EXPECT_GE(m.CellObjectCount(), placed);
    // Every student's cells are there, in order down the first data column.
    const int first = rtfLike ? 1 : 0;
    int next = 0;
    for (int r = 0; r < m.GridHeight(); ++r) {
      const TrpIEMObject* o = m.CellObjectAt(first, r);
      if (o && !o->CellText.isEmpty() && o->CellText.first() == QStringLiteral("S%1 c0").arg(next)) ++next;
    }
    EXPECT_EQ(next, students);
  }
}

}  // namespace
}  // namespace talaba
