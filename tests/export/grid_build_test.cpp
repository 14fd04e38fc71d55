// Building the grid: merged edges, the row split, cells, transparent fills, empty rows,
// fragments of covered objects, and the progress it shows.

#include <gtest/gtest.h>

#include "core/resources.h"
#include "export/matrix.h"
#include "export/matrix_fixture.h"
#include "report/progress.h"

namespace talaba {
namespace {

using namespace matrix_test;

// Drives TrpIEMatrix from placed views to a finished grid and compares the result with numbers
// worked out by hand. A test sets options on a fresh matrix, places small views, calls BuildGrid
// and then reads back edges, cells and fragments. Objects are found by index in the order they
// were placed, except that a background takes index 0 and moves the rest up by one. The progress
// test also installs a global factory, which it has to remove before the log behind it goes away.
TEST(GridBuild, EdgesCloserThanTheToleranceMerge) {
  struct Case {
    const char* what;
    double tolerance;
    std::vector<Box> boxes;
    std::vector<double> columns;
  };
  // In the first case the edges are 0, 100, 100.3 and 150.3; 100 and 100.3 lie within 0.5 and the
  // larger stays. In the chain case 10 and 10.6 are 0.6 apart, yet they end as one edge because
  // 10.3 links them.
  const Case cases[] = {
      {"common edge off by 0.3, tolerance 0.5",
       0.5,
       {{0, 0, 100, 20}, {100.3, 0, 50, 20}},
       {0, 100.3, 150.3}},
      {"common edge off by 0.3, tolerance 0",
       0,
       {{0, 0, 100, 20}, {100.3, 0, 50, 20}},
       {0, 100, 100.3, 150.3}},
      {"the chain 10, 10.3, 10.6 keeps its largest",
       0.5,
       {{10, 0, 90, 20}, {10.3, 30, 89.7, 20}, {10.6, 60, 89.4, 20}},
       {10.6, 100}},
      {"equal edges merge with any tolerance above 0",
       0.001,
       {{0, 0, 50, 20}, {50, 0, 50, 20}, {0, 40, 100, 20}},
       {0, 50, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrpIEMatrix m;
    m.WithProgress = false;
    m.MergeTolerance = c.tolerance;
    std::vector<std::unique_ptr<TrpMemoView>> views;
    for (const Box& b : c.boxes) m.PlaceObject(*views.emplace_back(Text(b)));
    m.BuildGrid();
    const std::vector<double> columns = Edges(m, false);
    ASSERT_EQ(columns.size(), c.columns.size());
    for (size_t i = 0; i < columns.size(); ++i) EXPECT_NEAR(columns[i], c.columns[i], 1e-9) << i;
  }
}

TEST(GridBuild, TallRowsAreSplitAtTheRowHeightLimit) {
  TrpIEMatrix m;
  m.WithProgress = false;
  m.MergeTolerance = 0.5;
  // 1200 is twice 537.835 plus 124.33, so the object gives three rows, and four edges because the
  // closing one counts too.
  m.RowHeightLimit = 537.835;
  auto tall = Text({0, 0, 100, 1200});
  m.PlaceObject(*tall);
  m.BuildGrid();
  const std::vector<double> rows = Edges(m, true);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_NEAR(rows[1] - rows[0], 537.835, 1e-9);
  EXPECT_NEAR(rows[2] - rows[1], 537.835, 1e-9);
  EXPECT_NEAR(rows[3] - rows[2], 124.33, 1e-9);
  EXPECT_EQ(m.ObjectPlacement(0), (TrpIEMPlacement{0, 0, 1, 3}));
}

TEST(GridBuild, CoveredObjectIsCutIntoFragmentsThatKeepTheirShareOfTheFrame) {
  TrpIEMatrix m;
  m.WithProgress = false;
  m.MergeTolerance = 0.5;
  auto under = FramedText({0, 0, 90, 30}, "under");
  // The later text covers the top-left corner, which gives columns at 0, 30, 90 and rows at 0, 10,
  // 30. What stays of the first object is an L, cut into a right piece of 60 by 30 and a piece
  // below the cover of 30 by 20.
  auto over = Text({0, 0, 30, 10}, "over");
  m.PlaceObject(*under);
  m.PlaceObject(*over);
  m.BuildGrid();

  struct Seen {
    Box box;
    QStringList text;
    TrpFrameTypes sides;
    bool fragment;
  };
  std::vector<Seen> seen;
  for (const Owner& owner : OwnersInReadingOrder(m)) {
    const TrpIEMObject& o = *m.ObjectAt(owner.index);
    seen.push_back({BoxOf(o), o.CellText, o.CellStyle->FrameSides, o.CutFrom == m.ObjectAt(0)});
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].box, (Box{0, 0, 30, 10}));  // the later object keeps its one cell
  EXPECT_EQ(seen[0].text, QStringList{"over"});
  EXPECT_FALSE(seen[0].fragment);
  EXPECT_EQ(seen[1].box, (Box{30, 0, 60, 30}));
  // The text goes to the first fragment in reading order only; if the second had it too, a writer
  // would output it twice.
  EXPECT_EQ(seen[1].text, QStringList{"under"});
  // The left side is missing because x = 30 is a cut made by the cover, not the object's own edge.
  // The other fragment loses its top and right in the same way.
  EXPECT_EQ(seen[1].sides, ftTop | ftRight | ftBottom);
  EXPECT_TRUE(seen[1].fragment);
  EXPECT_EQ(seen[2].box, (Box{0, 10, 30, 20}));
  EXPECT_TRUE(seen[2].text.isEmpty());
  EXPECT_EQ(seen[2].sides, ftLeft | ftBottom);
  EXPECT_TRUE(seen[2].fragment);
  // The cut object owns no cell and gave its text away.
  EXPECT_TRUE(m.ObjectAt(0)->CellText.isEmpty());
}

TEST(GridBuild, FragmentsKeepTheFrameWhereMergingMovedTheObjectsEdges) {
  // The framed object's top (10) merges into a neighbour's edge (10.3); its top fragment still lies
  // on the object's top side.
  TrpIEMatrix m;
  m.WithProgress = false;
  m.MergeTolerance = 0.5;
  auto neighbour = Text({200, 10.3, 50, 20});
  // The row edges become 10.3, 25, 30.3 and 40. This object was placed with its top at 10, so
  // matching a fragment's 10.3 against that original value would lose the top side.
  auto under = FramedText({0, 10, 90, 30});
  auto over = Text({0, 25, 30, 15});
  for (TrpView* v : {static_cast<TrpView*>(neighbour.get()), static_cast<TrpView*>(under.get()),
                     static_cast<TrpView*>(over.get())})
    m.PlaceObject(*v);
  m.BuildGrid();
  const TrpIEMObject* top = nullptr;
  for (const Owner& owner : OwnersInReadingOrder(m))
    if (m.ObjectAt(owner.index)->CutFrom == m.ObjectAt(1) && owner.placement.Row == 0)
      top = m.ObjectAt(owner.index);
  ASSERT_NE(top, nullptr);
  // Box compares doubles exactly, so the expected height is written as the same subtraction
  // instead of 14.7.
  EXPECT_EQ(BoxOf(*top), (Box{0, 10.3, 90, 25 - 10.3}));
  EXPECT_EQ(top->CellStyle->FrameSides, ftTop | ftLeft | ftRight);
}

TEST(GridBuild, TransparentObjectShowsTheFillUnderItUnlessItsTextWouldVanish) {
  struct Case {
    const char* what;
    TColor fontColor;
    TColor expectedFill;
  };
  const Case cases[] = {
      {"black text on blue", clBlack, clBlue},
      {"blue text on blue stays transparent", clBlue, clNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrpIEMatrix m;
    m.WithProgress = false;
    auto rect = Rectangle({0, 0, 200, 100}, clBlue);
    auto text = Text({10, 10, 50, 20});
    text->Font.Color = c.fontColor;
    m.PlaceObject(*rect);
    m.PlaceObject(*text);
    m.BuildGrid();
    // A filled rectangle makes one object, which puts the text at index 1; a transparent one would
    // make four and shift it.
    EXPECT_EQ(m.ObjectAt(1)->CellStyle->FillColor, c.expectedFill);
    // Taking over a fill means a different style, so the pointer and the style number have to
    // change together.
    EXPECT_EQ(m.ObjectAt(1)->CellStyle, &m.CellStyleAt(m.ObjectAt(1)->StyleNo));
  }
}

TEST(GridBuild, BackgroundLiesUnderEverythingAndIsWhite) {
  for (bool crop : {false, true}) {
    SCOPED_TRACE(crop ? "cropped" : "from the origin");
    TrpIEMatrix m;
    m.WithProgress = false;
    m.FillBackground = true;
    m.CropBackground = crop;
    auto a = Text({40, 50, 100, 20});
    auto b = Text({40, 100, 100, 20});
    m.PlaceObject(*a);
    m.PlaceObject(*b);
    m.BuildGrid();
    // The caller never places the background: BuildGrid puts it in front, so the two texts are
    // found at 1 and 2 afterwards.
    const TrpIEMObject& back = *m.ObjectAt(0);
    EXPECT_EQ(back.CellStyle->FillColor, clWhite);
    EXPECT_EQ(back.StyleNo, 1);  // interned after the text's style
    EXPECT_EQ(BoxOf(back), crop ? (Box{40, 50, 140, 120}) : (Box{0, 0, 140, 120}));
    EXPECT_EQ(m.ObjectAt(1)->SourceName, "Memo");
    EXPECT_EQ(m.ColumnEdge(0), 0);
    // The transparent texts lie on white and so take it.
    EXPECT_EQ(m.ObjectAt(1)->CellStyle->FillColor, clWhite);
    // What is left of the background around the texts is cut into fragments of it.
    for (const Owner& owner : OwnersInReadingOrder(m))
      if (m.ObjectAt(owner.index)->CellText.isEmpty()) {
        EXPECT_EQ(m.ObjectAt(owner.index)->CutFrom, &back);
      }
  }
}

TEST(GridBuild, EmptyRowsGoAndTheRowsBelowMoveUp) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "deleted");
    TrpIEMatrix m;
    m.WithProgress = false;
    m.KeepEmptyRows = keep;
    auto first = Text({0, 0, 50, 10}, "first");
    auto second = FramedText({0, 30, 50, 10}, "second");
    auto cover = Text({0, 30, 20, 5}, "cover");  // cuts the second object below the deleted row
    m.PlaceObject(*first);
    m.PlaceObject(*second);
    m.PlaceObject(*cover);
    m.BuildGrid();
    const std::vector<double> rows = Edges(m, true);
    if (keep) {
      EXPECT_EQ(rows, (std::vector<double>{0, 10, 30, 35, 40}));
      continue;
    }
    // Nothing touches the band from 10 to 30, so its height of 20 comes off the edges below: 30,
    // 35 and 40 become 10, 15 and 20.
    EXPECT_EQ(rows, (std::vector<double>{0, 10, 15, 20}));
    EXPECT_EQ(m.CellAt(0, 0), 0);
    EXPECT_EQ(m.CellAt(0, 1), 2);
    EXPECT_EQ(m.ObjectPlacement(2), (TrpIEMPlacement{0, 1, 1, 1}));
    // The fragments of the second object sit on rows 1 and 2, keep the frame lines on its outline,
    // and the first of them, right of the cover, takes the text.
    const TrpIEMObject& right = *m.CellObjectAt(1, 1);
    const TrpIEMObject& below = *m.CellObjectAt(0, 2);
    EXPECT_EQ(right.CutFrom, m.ObjectAt(1));
    EXPECT_EQ(BoxOf(right), (Box{20, 10, 30, 10}));
    EXPECT_EQ(right.CellText, QStringList{"second"});
    EXPECT_EQ(right.CellStyle->FrameSides, ftTop | ftRight | ftBottom);
    EXPECT_EQ(below.CutFrom, m.ObjectAt(1));
    EXPECT_EQ(BoxOf(below), (Box{0, 15, 20, 5}));
    EXPECT_TRUE(below.CellText.isEmpty());
    EXPECT_EQ(below.CellStyle->FrameSides, ftLeft | ftBottom);
  }
}

TEST(GridBuild, QueriesOutsideTheGridAnswerNothing) {
  TrpIEMatrix m;
  m.WithProgress = false;
  auto a = Text({0, 0, 50, 10});
  m.PlaceObject(*a);
  m.MarkPageEnd(TPrinterOrientation::poPortrait, false, 794, 1123, 10, 10, 10, 10, 0);
  m.BuildGrid();
  ASSERT_EQ(m.GridWidth(), 2);
  ASSERT_EQ(m.GridHeight(), 2);
  EXPECT_EQ(m.CellAt(0, 0), 0);
  // Width and height count edges, so one object gives 2 by 2 with a single usable cell. The pair
  // (1, 1) is within those counts but lies on the closing column and row, which own nothing.
  for (auto [c, r] : {std::pair{-1, 0}, {m.GridWidth(), 0}, {0, -1}, {0, m.GridHeight()}, {1, 1}}) {
    EXPECT_EQ(m.CellAt(c, r), -1) << c << "," << r;
    EXPECT_EQ(m.CellObjectAt(c, r), nullptr);
  }
  EXPECT_EQ(m.ObjectAt(m.CellObjectCount()), nullptr);
  EXPECT_EQ(m.ObjectPlacement(m.CellObjectCount()), TrpIEMPlacement{});
  EXPECT_EQ(m.PageBottomAt(m.MatrixPageCount()), 0);
  EXPECT_EQ(m.ColumnEdge(m.GridWidth()), 0);
  EXPECT_EQ(m.RowEdge(-1), 0);
}

TEST(GridBuild, EmptyMatrixBuildsAnEmptyGrid) {
  for (bool background : {false, true}) {
    TrpIEMatrix m;
    m.WithProgress = false;
    m.FillBackground = background;
    m.CropBackground = true;
    m.KeepEmptyRows = false;
    m.BuildGrid();
    // With the background on, the build adds an object although nothing was placed. A height of 1
    // is then a lone row edge with no row after it.
    EXPECT_EQ(m.CellObjectCount(), background ? 1 : 0);
    EXPECT_EQ(m.GridHeight(), background ? 1 : 0);
  }
}

// The factory hands this object over as a unique_ptr, so the counts live in a Log outside it that
// can still be read once the object is gone.
class CountingProgress : public TrpProgress {
 public:
  struct Log {
    // The starting values differ from the expected ones, so a build that never calls Start cannot
    // pass.
    int starts = 0, maximum = -1, steps = 0;
    QString message;
    bool bar = false, cancel = true;
  };
  explicit CountingProgress(Log& log) : log_(log) {}
  void Start(int maximum, const QString& message, bool showBar, bool showCancel) override {
    ++log_.starts;
    log_.maximum = maximum;
    log_.message = message;
    log_.bar = showBar;
    log_.cancel = showCancel;
  }
  void Step() override { ++log_.steps; }
  void SetMessage(const QString&) override {}
  bool Cancelled() const override { return false; }

 private:
  Log& log_;
};

TEST(GridBuild, ProgressAdvancesElevenTimes) {
  for (bool split : {false, true}) {
    CountingProgress::Log log;
    // The lambda holds the log by reference, so the factory must be cleared before this round ends
    // and the log dies.
    SetProgressFactory([&log] { return std::make_unique<CountingProgress>(log); });
    TrpIEMatrix m;
    // A limit of 100 cuts the 300 high object into three rows; the step count has to stay 11 with
    // or without that work.
    m.RowHeightLimit = split ? 100 : 0;
    auto a = Text({0, 0, 50, 300});
    m.PlaceObject(*a);
    m.BuildGrid();
    SetProgressFactory(nullptr);
    EXPECT_EQ(log.starts, 1);
    EXPECT_EQ(log.maximum, 11);
    EXPECT_EQ(log.steps, 11);
    EXPECT_EQ(log.message, ResourceText("ProgressWait"));
    EXPECT_TRUE(log.bar);
    EXPECT_FALSE(log.cancel);
  }
  CountingProgress::Log quiet;
  SetProgressFactory([&quiet] { return std::make_unique<CountingProgress>(quiet); });
  TrpIEMatrix m;
  m.WithProgress = false;
  m.BuildGrid();
  SetProgressFactory(nullptr);
  EXPECT_EQ(quiet.starts, 0);
}

}  // namespace
}  // namespace talaba
