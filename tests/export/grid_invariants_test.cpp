// What the writers rely on, checked over many random sets of overlapping objects: each object
// owns exactly its rectangle, is met first at its top-left cell, shares no cell; cut objects own
// none and pass their content to at most one fragment. And deleting empty rows in one pass gives
// what deleting them one at a time gives.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "export/matrix.h"
#include "export/matrix_fixture.h"

namespace talaba {
namespace {

using namespace matrix_test;

// Runs the grid build on scenes drawn from seeds and checks rules instead of fixed numbers.
// PlaceRandom fills a matrix from a seed, and CheckWriterInvariants reads the built grid back,
// first by cell and then by object. One test sweeps option sets over forty seeds. The other builds
// the same scene twice, with empty rows kept and deleted, and applies DeleteOneAtATime to the kept
// edges as the slow reference. Totals at the end make sure the scenes held fragments and empty
// rows at all.
struct Options {
  double tolerance;
  bool background;
  bool keepEmptyRows;
};

// Objects on a coarse lattice with small offsets, so that edges meet, nearly meet and merge, with
// bands of empty space between groups.
void PlaceRandom(TrpIEMatrix& m, unsigned seed) {
  // One seed must give the same draws in the same order, because a test compares two matrices
  // filled by separate calls. Adding or moving a pick changes everything drawn after it.
  std::mt19937 random(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const int count = pick(5, 60);
  for (int i = 0; i < count; ++i) {
    const double left = pick(0, 12) * 20 + pick(0, 3) * 0.2;
    // Tops fall into five groups 100 apart. A group reaches at most 60.6 + 40.6 = 101.2 below its
    // start, so a blank band usually remains before the next one, which the row deletion test
    // needs.
    const double top = pick(0, 4) * 100 + pick(0, 6) * 10 + pick(0, 3) * 0.2;
    const double width = pick(1, 8) * 15 + pick(0, 2) * 0.3;
    const double height = pick(1, 5) * 8 + pick(0, 2) * 0.3;
    const int kind = pick(0, 9);
    if (kind < 6) {
      auto text = Text({left, top, width, height}, QString("t%1").arg(i));
      text->Frame.Typ = TrpFrameTypes(pick(0, 15));
      if (pick(0, 3) == 0) text->Color = clYellow;
      // The view is destroyed at the end of this round, before BuildGrid runs, so the matrix must
      // already hold what it needs from it.
      m.PlaceObject(*text);
    } else if (kind < 8) {
      auto rect = Rectangle({left, top, width, height}, kind == 6 ? clNone : clSilver);
      m.PlaceObject(*rect);
    } else {
      TrpPictureView picture;
      SetBox(picture, {left, top, width, height});
      picture.Color = clRed;
      m.PlaceObject(picture);
    }
  }
}

void CheckWriterInvariants(const TrpIEMatrix& m) {
  const int n = m.CellObjectCount();
  std::vector<int> cellCount(size_t(n), 0);
  for (int r = 0; r < m.GridHeight(); ++r)
    for (int c = 0; c < m.GridWidth(); ++c) {
      const int i = m.CellAt(c, r);
      ASSERT_GE(i, -1);
      ASSERT_LT(i, n);
      if (i < 0) continue;
      ++cellCount[size_t(i)];
      EXPECT_LT(c, m.GridWidth() - 1) << "last column";
      EXPECT_LT(r, m.GridHeight() - 1) << "last row";
    }
  for (const Owner& owner : OwnersInReadingOrder(m)) {
    const TrpIEMPlacement p = m.ObjectPlacement(owner.index);
    EXPECT_EQ(p.Column, owner.placement.Column) << owner.index;
    EXPECT_EQ(p.Row, owner.placement.Row) << owner.index;
    // The cell count equals the area of the placement, and the loop below finds the owner in each
    // cell of that area; together they leave no cell of the object outside its rectangle.
    ASSERT_EQ(cellCount[size_t(owner.index)], p.ColumnSpan * p.RowSpan) << owner.index;
    for (int r = p.Row; r < p.Row + p.RowSpan; ++r)
      for (int c = p.Column; c < p.Column + p.ColumnSpan; ++c) ASSERT_EQ(m.CellAt(c, r), owner.index);
  }
  std::map<const TrpIEMObject*, int> withContent;
  for (int i = 0; i < n; ++i) {
    const TrpIEMObject& o = *m.ObjectAt(i);
    EXPECT_EQ(o.CellStyle, &m.CellStyleAt(o.StyleNo));
    if (!o.CutFrom) continue;
    int owner = -1;
    for (int k = 0; k < n && owner < 0; ++k)
      if (m.ObjectAt(k) == o.CutFrom) owner = k;
    ASSERT_GE(owner, 0);
    EXPECT_EQ(cellCount[size_t(owner)], 0) << "a cut object owns no cell";
    EXPECT_EQ(o.CellStyle->FrameSides & ~o.CutFrom->CellStyle->FrameSides, 0)
        << "a fragment keeps only sides it had";
    if (!o.CellText.isEmpty() || !o.PictureBitmap.isNull()) ++withContent[o.CutFrom];
  }
  for (const auto& [object, fragments] : withContent) {
    EXPECT_LE(fragments, 1);
    EXPECT_TRUE(object->CellText.isEmpty() && object->PictureBitmap.isNull()) << "content moved, not copied";
  }
}

TEST(GridInvariants, HoldOverRandomOverlappingObjects) {
  // A tolerance of 10 is larger than the 1 unit thickness of a line and the smallest height of 8,
  // so opposite edges of one object come within merging distance.
  const Options options[] = {{0, false, true}, {0.5, true, true}, {0.5, false, false}, {10, true, false}};
  int fragments = 0;
  for (const Options& o : options) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(::testing::Message() << "tolerance " << o.tolerance << " background " << o.background
                                        << " keep rows " << o.keepEmptyRows << " seed " << seed);
      TrpIEMatrix m;
      m.WithProgress = false;
      m.MergeTolerance = o.tolerance;
      m.FillBackground = o.background;
      m.KeepEmptyRows = o.keepEmptyRows;
      PlaceRandom(m, seed);
      m.BuildGrid();
      CheckWriterInvariants(m);
      // A failed ASSERT only leaves the helper function, so the loop has to stop itself here.
      if (HasFatalFailure()) return;
      for (int i = 0; i < m.CellObjectCount(); ++i) fragments += m.ObjectAt(i)->CutFrom != nullptr;
    }
  }
  EXPECT_GT(fragments, 100) << "the random sets must overlap";
}

// The rows deleted one at a time, as the grid's description says: each empty row's height is
// taken off every edge below it and the row is looked at again.
std::vector<double> DeleteOneAtATime(std::vector<double> edges, std::vector<bool> empty) {
  size_t r = 0;
  while (r + 1 < edges.size()) {
    if (!empty[r]) {
      ++r;
      continue;
    }
    // The height is saved first because the loop changes the edge it came from. With edges 0, 10,
    // 30, 35, 40 and row 1 empty, h is 20, the edges become 0, 10, 10, 15, 20, and erasing one 10
    // leaves 0, 10, 15, 20.
    const double h = edges[r + 1] - edges[r];
    for (size_t j = r + 1; j < edges.size(); ++j) edges[j] -= h;
    edges.erase(edges.begin() + long(r));
    empty.erase(empty.begin() + long(r));
  }
  return edges;
}

TEST(GridInvariants, EmptyRowsDeletedInOnePassAsOneAtATime) {
  int deletedRows = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    TrpIEMatrix kept, deleted;
    for (TrpIEMatrix* m : {&kept, &deleted}) {
      m->WithProgress = false;
      m->MergeTolerance = 0.5;
      m->KeepEmptyRows = m == &kept;
      PlaceRandom(*m, seed);
      m->BuildGrid();
    }
    std::vector<bool> empty;
    std::vector<int> keptRows;
    for (int r = 0; r < kept.GridHeight(); ++r) {
      bool none = true;
      for (int c = 0; c < kept.GridWidth(); ++c) none = none && kept.CellAt(c, r) < 0;
      // The last entry is the closing edge. It owns no cells but is not an empty row, so it must
      // not be marked for deletion.
      const bool last = r == kept.GridHeight() - 1;
      empty.push_back(none && !last);
      // Position r in this list is the kept grid's row that should end up as row r of the other
      // grid.
      if (!none || last) keptRows.push_back(r);
    }
    const std::vector<double> expected = DeleteOneAtATime(Edges(kept, true), empty);
    const std::vector<double> actual = Edges(deleted, true);
    ASSERT_EQ(actual.size(), expected.size());
    // Repeated subtraction rounds differently from a single pass, hence the small tolerance.
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
    // The same objects, texts and frames row for row.
    ASSERT_EQ(deleted.GridWidth(), kept.GridWidth());
    for (int r = 0; r < deleted.GridHeight(); ++r)
      for (int c = 0; c < deleted.GridWidth(); ++c) {
        const TrpIEMObject* a = kept.CellObjectAt(c, keptRows[size_t(r)]);
        const TrpIEMObject* b = deleted.CellObjectAt(c, r);
        ASSERT_EQ(a == nullptr, b == nullptr) << c << "," << r;
        if (!a) continue;
        EXPECT_EQ(a->CellText, b->CellText) << c << "," << r;
        EXPECT_EQ(a->CellStyle->FrameSides, b->CellStyle->FrameSides) << c << "," << r;
        EXPECT_EQ(a->PictureBitmap.isNull(), b->PictureBitmap.isNull()) << c << "," << r;
      }
    CheckWriterInvariants(deleted);
    deletedRows += kept.GridHeight() - deleted.GridHeight();
  }
  EXPECT_GT(deletedRows, 60) << "the random sets must leave empty rows";
}

}  // namespace
}  // namespace talaba
