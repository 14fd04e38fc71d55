// The export loop against a small recording filter: the order of calls for each rule of the
// loop, what the objects look like when they reach the filter, cancel and error handling.

#include "export/export_loop.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "core/error.h"
#include "core/units.h"
#include "export/filter.h"
#include "report/objects.h"
#include "report/prepared_pages.h"
#include "report/progress.h"
#include "report/report.h"

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace talaba {
namespace {

// Records every call as a line; can refuse, fail or cancel at a chosen call.
class RecordingFilter : public TrpCustomExportFilter {
 public:
  // One line per call in the order received. The tests compare the whole list, so an extra, lost
  // or misplaced call fails them.
  QStringList calls;
  // The value the options dialog returns: 1 goes on with the export, 2 cancels it.
  int dialogResult = 1;
  // Set to false, BeginExport refuses without raising, as it does when there is no file name.
  bool beginResult = true;
  QString failAt;  // a call line ("BeginPage 1", "Write Row1.0", "EndExport") that raises
  // Runs before the write is recorded, so it sees the object as the loop hands it over, even if
  // that write is the one that fails.
  std::function<void(TrpComponent&)> onWrite;

  // The call is recorded first and then the result returned; if this call is chosen to fail,
  // Record raises and no result is given.
  int ShowOptionsDialog() override { return Record("ShowOptionsDialog"), dialogResult; }
  bool BeginExport() override { return Record("BeginExport"), beginResult; }
  void WriteObject(TrpComponent& object) override {
    if (onWrite) onWrite(object);
    Record("Write " + object.Name);
  }
  void EndExport() override { Record("EndExport"); }
  void BeginPage(TrpReportPage&, int index) override { Record(QStringLiteral("BeginPage %1").arg(index)); }
  void EndPage(TrpReportPage&, int index) override { Record(QStringLiteral("EndPage %1").arg(index)); }

 private:
  // The line is added before the error is raised, so a failing call still appears in calls. The
  // tests for errors rely on this when they look up failAt. An empty failAt matches no call.
  void Record(const QString& call) {
    calls << call;
    if (call == failAt) throw Error("boom in " + call);
  }
};

// A progress that the test cancels after a number of page messages.
class TestProgress : public TrpProgress {
 public:
  // Static because the loop owns the progress object made by the factory and destroys it. The
  // messages must outlive it, and SetUp has to reset them for each test.
  static inline QStringList messages;
  static inline int cancelAfter = -1;  // cancelled once this many messages were set
  void Start(int, const QString&, bool showBar, bool showCancel) override {
    messages << QStringLiteral("start bar=%1 cancel=%2").arg(showBar).arg(showCancel);
  }
  void Step() override {}
  void SetMessage(const QString& m) override { messages << m, ++set_; }
  // Only messages set on this object count, not the start. With cancelAfter at 3 the answer turns
  // true from the third message on; a negative value never cancels.
  bool Cancelled() const override { return cancelAfter >= 0 && set_ >= cancelAfter; }
  // Leaves a trace when the loop lets go of the progress, so the tests can check that this happens
  // after a cancel as well.
  ~TestProgress() override { messages << "stop"; }

 private:
  int set_ = 0;
};

// Adds a band whose memos each carry their text as their name, so a memo "Hdr0" shows up in the
// calls as "Write Hdr0". The page owns the band and the band its memos; the returned pointer is
// only for further setup.
template <class Band>
TrpBand* AddBand(TrpReportPage& page, const QString& name, double top, QStringList memos) {
  auto* band = page.Add(std::make_unique<Band>());
  band->Name = name;
  band->Top = top;
  band->Height = 20;
  band->Width = 718;
  for (const QString& m : memos) {
    auto memo = std::make_unique<TrpMemoView>();
    memo->Name = m;
    memo->Left = 5;
    memo->Width = 100;
    memo->Height = 18;
    memo->Memo = QStringList{m};
    band->Add(std::move(memo));
  }
  return band;
}

// Every page: a page header, a data band with two rows, a page footer; page 0 also holds the
// null band of objects that lie on the page.
std::unique_ptr<TrpPageList> MakePages(int count) {
  auto pages = std::make_unique<TrpPageList>();
  for (int i = 0; i < count; ++i) {
    auto page = std::make_unique<TrpReportPage>();
    // The page index is part of most names, so the recorded calls show which page an object came
    // from.
    const QString n = QString::number(i);
    AddBand<TrpPageHeader>(*page, "PageHeader" + n, 0, {"Hdr" + n});
    // Added after the page header, and the expected calls list it in that same place.
    if (i == 0) AddBand<TrpNullBand>(*page, "Null", 0, {"Title"});
    AddBand<TrpMasterData>(*page, "Data" + n, 40, {"Row" + n + ".0", "Row" + n + ".1"});
    AddBand<TrpPageFooter>(*page, "PageFooter" + n, 1000, {"Ftr" + n});
    pages->Append(std::move(page));
  }
  return pages;
}

class ExportLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    report.SetPreparedPages(MakePages(3));
    // Collects the error texts as "caption|text" instead of showing a box that would wait for a
    // click.
    SetErrorBox([this](const QString& caption, const QString& text) { boxes << caption + "|" + text; });
    SetProgressFactory([] { return std::make_unique<TestProgress>(); });
    TestProgress::messages.clear();
    TestProgress::cancelAfter = -1;
  }
  // The error box function holds a pointer to this fixture, so it must be removed before the
  // fixture is destroyed.
  void TearDown() override {
    SetErrorBox(nullptr);
    SetProgressFactory(nullptr);
  }
  TrpPageList& Pages() { return static_cast<TrpPageList&>(report.PreparedPages()); }
  // The calls of one page, from BeginPage to EndPage.
  static QStringList PageCalls(int i, bool withHeader, bool withFooter) {
    const QString n = QString::number(i);
    // The page background is expected first, before any band, so that the other objects lie on top
    // of it.
    QStringList c{"BeginPage " + n, "Write _pagebackground"};
    if (withHeader) c << "Write PageHeader" + n << "Write Hdr" + n;
    if (i == 0) c << "Write Null" << "Write Title";
    c << "Write Data" + n << "Write Row" + n + ".0" << "Write Row" + n + ".1";
    if (withFooter) c << "Write PageFooter" + n << "Write Ftr" + n;
    return c << "EndPage " + n;
  }
  // Reduces the calls to the exported page indexes: "BeginPage 4" loses its first ten characters
  // and becomes "4".
  QStringList BeginPages() const {
    QStringList b;
    for (const QString& c : filter.calls)
      if (c.startsWith("BeginPage")) b << c.mid(10);
    return b;
  }

  // Declared before the filter, which ends up pointing at it, and so destroyed after it.
  TrpReport report;
  RecordingFilter filter;
  QStringList boxes;
};

TEST_F(ExportLoop, CallsTheFilterInItsFixedOrder) {
  QStringList events;
  filter.OnBeginExport = [&](TrpCustomExportFilter& sender) {
    EXPECT_EQ(&sender, &filter);
    // Written straight into the filter's list, so the place of the event between the dialog and
    // BeginExport is checked along with the calls.
    filter.calls << "OnBeginExport";
  };
  // Together with the time taken after the export this brackets CreationTime, so no exact time is
  // needed.
  const QDateTime before = QDateTime::currentDateTime();
  EXPECT_TRUE(ExportPages(report, filter));
  QStringList expected{"ShowOptionsDialog", "OnBeginExport", "BeginExport"};
  for (int i = 0; i < 3; ++i) expected << PageCalls(i, true, true);
  expected << "EndExport";
  EXPECT_EQ(filter.calls, expected);
  EXPECT_EQ(filter.Report, &report);
  EXPECT_GE(filter.CreationTime, before);
  EXPECT_LE(filter.CreationTime, QDateTime::currentDateTime());
  EXPECT_TRUE(boxes.isEmpty());
  // The messages count pages from 1, while BeginPage gets indexes from 0.
  EXPECT_EQ(TestProgress::messages,
            (QStringList{"start bar=0 cancel=1", "Exporting page 1", "Exporting page 2", "Exporting page 3", "stop"}));
}

TEST_F(ExportLoop, DialogRefusalsAndAnEmptyReport) {
  filter.dialogResult = 2;  // options or save dialog cancelled: nothing happens, False
  EXPECT_FALSE(ExportPages(report, filter));
  EXPECT_EQ(filter.calls, QStringList{"ShowOptionsDialog"});

  filter.calls.clear();
  // Unlike a cancelled dialog, which gives false, a refusal by BeginExport gives true. EndExport
  // is not called then, and no progress is created.
  filter.ShowDialog = false;  // no dialog; BeginExport refusing (no file name) ends silently
  filter.beginResult = false;
  EXPECT_TRUE(ExportPages(report, filter));
  EXPECT_EQ(filter.calls, QStringList{"BeginExport"});
  EXPECT_TRUE(TestProgress::messages.isEmpty());

  filter.calls.clear();
  filter.beginResult = true;
  // A report without pages still gets BeginExport and EndExport, so the filter can write an empty
  // result.
  report.SetPreparedPages(std::make_unique<TrpPageList>());
  EXPECT_TRUE(ExportPages(report, filter));
  EXPECT_EQ(filter.calls, (QStringList{"BeginExport", "EndExport"}));
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ExportLoop, ExportsThePagesOfTheRange) {
  // Seven pages, so that "5-" has an end to run to and "9" lies beyond it.
  report.SetPreparedPages(MakePages(7));
  filter.ShowDialog = false;
  // Ranges count from 1 and the indexes from 0, so "1,3,5-6" gives 0, 2, 4 and 5. A repeated page
  // is exported once, and the reversed "4-2" selects every page. A number past the end selects
  // none, yet the export still begins and ends.
  struct Case {
    QString range;
    QStringList pages;  // zero-based indexes that reach BeginPage
  } cases[] = {
      {"", {"0", "1", "2", "3", "4", "5", "6"}},
      {"1,3,5-6", {"0", "2", "4", "5"}},
      {"5-", {"4", "5", "6"}},
      {"3,3", {"2"}},
      {"4-2", {"0", "1", "2", "3", "4", "5", "6"}},
      {"9", {}},
  };
  for (const Case& c : cases) {
    filter.calls.clear();
    filter.PageNumbers = c.range;
    EXPECT_TRUE(ExportPages(report, filter)) << c.range.toStdString();
    EXPECT_EQ(BeginPages(), c.pages) << c.range.toStdString();
    EXPECT_EQ(filter.calls.first(), "BeginExport");
    EXPECT_EQ(filter.calls.last(), "EndExport");
  }
}

TEST_F(ExportLoop, BadRangeRaisesBeforeBeginExport) {
  filter.ShowDialog = false;
  // The piece between the two commas is empty, which is why the message quotes ''. The error
  // leaves ExportPages as an exception and does not go through the error box.
  filter.PageNumbers = "1,,3";
  try {
    ExportPages(report, filter);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "'' is not a valid integer value");
  }
  EXPECT_TRUE(filter.calls.isEmpty());
}

TEST_F(ExportLoop, CurrentPageOnlyTakesThePreviewsPage) {
  filter.ShowDialog = false;
  // CurrentPage counts from 1, so 2 exports index 1, and 0 exports nothing. Without a preview the
  // number is ignored and the first page is taken.
  struct Case {
    bool hasPreview;
    int currentPage;
    QStringList pages;
  } cases[] = {{true, 2, {"1"}}, {true, 0, {}}, {false, 3, {"0"}}};
  for (const Case& c : cases) {
    filter.calls.clear();
    filter.CurrentPageOnly = true;
    report.HasPreview = c.hasPreview;
    report.PreparedPages().CurrentPage = c.currentPage;
    EXPECT_TRUE(ExportPages(report, filter));
    EXPECT_EQ(BeginPages(), c.pages) << c.hasPreview << " " << c.currentPage;
  }
}

TEST_F(ExportLoop, SuppressedHeadersAndFootersAndDataOnly) {
  filter.ShowDialog = false;
  filter.SuppressPageHeadersFooters = true;
  EXPECT_TRUE(ExportPages(report, filter));
  QStringList expected{"BeginExport"};
  // The header survives on the first page only and the footer on the last page only; the middle
  // page has neither.
  expected << PageCalls(0, true, false) << PageCalls(1, false, false) << PageCalls(2, false, true) << "EndExport";
  EXPECT_EQ(filter.calls, expected);

  filter.calls.clear();
  filter.SuppressPageHeadersFooters = false;
  // Only the objects of data bands get through: no background, no headers or footers, no title
  // from the null band, and not even the data band itself.
  filter.DataOnly = true;
  EXPECT_TRUE(ExportPages(report, filter));
  expected = QStringList{"BeginExport"};
  for (int i = 0; i < 3; ++i) {
    const QString n = QString::number(i);
    expected << "BeginPage " + n << "Write Row" + n + ".0" << "Write Row" + n + ".1" << "EndPage " + n;
  }
  EXPECT_EQ(filter.calls, expected << "EndExport");
}

TEST_F(ExportLoop, CancelFinishesThePageAndTheExportQuietly) {
  filter.ShowDialog = false;
  // The third message belongs to page index 2. Pages 0 and 1 are therefore complete, and page 2
  // stops after its background, but EndPage and EndExport still run so that the filter can close
  // its output.
  TestProgress::cancelAfter = 3;  // pressed while page 1 was exported: noticed at page 2
  // A cancel is not an error: the result stays true and only Terminated tells that pages are left
  // out.
  EXPECT_TRUE(ExportPages(report, filter));
  QStringList expected{"BeginExport"};
  expected << PageCalls(0, true, true) << PageCalls(1, true, true);
  expected << "BeginPage 2" << "Write _pagebackground" << "EndPage 2" << "EndExport";
  EXPECT_EQ(filter.calls, expected);
  EXPECT_TRUE(report.Terminated);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_TRUE(report.Errors.isEmpty());
  EXPECT_EQ(TestProgress::messages.last(), "stop");

  // With DataOnly the page background is not written, yet the cancel is still noticed at once.
  filter.calls.clear();
  filter.DataOnly = true;
  // The factory makes a new progress for each export, so the count starts again and the first
  // message already cancels.
  TestProgress::cancelAfter = 1;
  EXPECT_TRUE(ExportPages(report, filter));
  EXPECT_EQ(filter.calls, (QStringList{"BeginExport", "BeginPage 0", "EndPage 0", "EndExport"}));
}

TEST_F(ExportLoop, AnErrorInEachOperation) {
  filter.ShowDialog = false;
  QStringList lockCalls;
  // Records when the preview is locked and unlocked, to check that an error cannot leave it
  // locked.
  report.LockPreview = [&](bool lock) { lockCalls << (lock ? "lock" : "unlock"); };
  // What was opened gets closed. A failing BeginExport ends at once, without EndExport or a lock.
  // A failing BeginPage skips EndPage, while a failing write still gets it, and both lead to
  // EndExport. A call that failed is not repeated.
  struct Case {
    QString failAt;
    QStringList tail;  // the calls from the failing one to the end
    QStringList locks;
  } cases[] = {
      {"BeginExport", {"BeginExport"}, {}},
      {"BeginPage 1", {"BeginPage 1", "EndExport"}, {"lock", "unlock"}},
      {"Write Row1.0", {"Write Row1.0", "EndPage 1", "EndExport"}, {"lock", "unlock"}},
      {"EndPage 1", {"EndPage 1", "EndExport"}, {"lock", "unlock"}},
      {"EndExport", {"EndExport"}, {"lock", "unlock"}},
  };
  for (const Case& c : cases) {
    filter.calls.clear();
    boxes.clear();
    lockCalls.clear();
    filter.failAt = c.failAt;
    EXPECT_FALSE(ExportPages(report, filter)) << c.failAt.toStdString();
    // Compares everything from the failing call on, so a page begun after the error would be
    // noticed.
    const qsizetype at = filter.calls.indexOf(c.failAt);
    ASSERT_GE(at, 0) << c.failAt.toStdString();
    EXPECT_EQ(filter.calls.mid(at), c.tail) << c.failAt.toStdString();
    // The same report is used for each case, so a list with one entry also shows that every export
    // starts with its errors cleared.
    EXPECT_EQ(report.Errors, QStringList{"boom in " + c.failAt});
    EXPECT_EQ(boxes, QStringList{"Error|The following error(s) have occured:\nboom in " + c.failAt});
    EXPECT_EQ(lockCalls, c.locks) << c.failAt.toStdString();
  }

  filter.calls.clear();
  filter.failAt.clear();
  // An error in the event handler is treated like one in the filter: the result is false and the
  // error is kept, but BeginExport is never reached.
  filter.OnBeginExport = [](TrpCustomExportFilter&) { throw Error("no folder"); };
  EXPECT_FALSE(ExportPages(report, filter));
  EXPECT_TRUE(filter.calls.isEmpty());
  EXPECT_EQ(report.Errors, QStringList{"no folder"});
}

TEST_F(ExportLoop, SilentModes) {
  filter.ShowDialog = false;
  filter.failAt = "Write Hdr0";
  // Silent drops only the box; the result is still false and the text is still in Errors.
  report.SilentMode = TrpSilentMode::simSilent;
  EXPECT_FALSE(ExportPages(report, filter));
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(report.Errors, QStringList{"boom in Write Hdr0"});

  filter.calls.clear();
  // The exception carries the heading and the collected errors, the same text that the box would
  // show.
  report.SilentMode = TrpSilentMode::simReThrow;
  try {
    ExportPages(report, filter);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "The following error(s) have occured:\nboom in Write Hdr0");
  }
  EXPECT_EQ(filter.calls.last(), "EndExport");  // the filter finished before the error went up
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ExportLoop, PagePositionAndBackgroundObject) {
  auto pages = std::make_unique<TrpPageList>();
  for (int i = 0; i < 2; ++i) {
    auto page = std::make_unique<TrpReportPage>();
    // Left and right differ so that mirroring is visible: the left margin is 10 on page index 0
    // and 25 on index 1.
    page->LeftMargin = 10;
    page->RightMargin = 25;
    page->TopMargin = 15;
    page->BottomMargin = 5;
    page->MirrorMargins = true;
    page->Color = 0x00FF00;
    page->Frame.Typ = ftAll;
    page->Frame.SetWidth(2);
    AddBand<TrpMasterData>(*page, "Data", 40, {"Row"});
    pages->Append(std::move(page));
  }
  report.SetPreparedPages(std::move(pages));
  filter.ShowDialog = false;
  // The positions are copied while the object is being written, since that is the moment whose
  // values matter to a filter.
  struct Seen {
    double pageLeft, pageTop, rowAbsLeft, rowAbsTop;
  };
  std::vector<Seen> rows;
  // Holds copies, so the checks after the export do not depend on how long the loop keeps its
  // background object.
  std::vector<TrpPictureView> backgrounds;
  filter.onWrite = [&](TrpComponent& object) {
    if (object.Name == "Row") {
      TrpPage* page = object.Page();
      rows.push_back({page->Left, page->Top, object.AbsLeft(), object.AbsTop()});
    } else if (object.Name == "_pagebackground") {
      ASSERT_NE(As<TrpPictureView>(&object), nullptr);
      // Without a parent its Left and Top are not offset by anything, so they have to include the
      // margins themselves.
      EXPECT_EQ(object.Parent(), nullptr);
      backgrounds.push_back(*As<TrpPictureView>(&object));
    }
  };
  EXPECT_TRUE(ExportPages(report, filter));
  ASSERT_EQ(rows.size(), 2u);
  // The odd page swaps the margins; positions are then measured from the paper's corner.
  EXPECT_DOUBLE_EQ(rows[0].pageLeft, 10 * kPixelsPerMm);
  EXPECT_DOUBLE_EQ(rows[1].pageLeft, 25 * kPixelsPerMm);
  EXPECT_DOUBLE_EQ(rows[0].pageTop, 15 * kPixelsPerMm);
  // The mirrored margin plus the memo's own Left of 5; the next line adds the band's Top of 40 to
  // the top margin.
  EXPECT_DOUBLE_EQ(rows[1].rowAbsLeft, 25 * kPixelsPerMm + 5);
  EXPECT_DOUBLE_EQ(rows[1].rowAbsTop, 15 * kPixelsPerMm + 40);
  ASSERT_EQ(backgrounds.size(), 2u);
  const TrpPictureView& bg = backgrounds[1];
  EXPECT_DOUBLE_EQ(bg.Left, 25 * kPixelsPerMm);
  EXPECT_DOUBLE_EQ(bg.Top, 15 * kPixelsPerMm);
  // A new page is 794 by 1123 pixels here. The background covers what the margins leave: 10 + 25 =
  // 35 mm less in width and 15 + 5 = 20 mm less in height. Mirroring moves the area but does not
  // change its size.
  EXPECT_DOUBLE_EQ(bg.Width, 794 - 35 * kPixelsPerMm);
  EXPECT_DOUBLE_EQ(bg.Height, 1123 - 20 * kPixelsPerMm);
  EXPECT_EQ(bg.Color, TColor(0x00FF00));
  EXPECT_EQ(bg.Frame.Typ, ftAll);
  EXPECT_EQ(bg.Frame.Width, 2);
  EXPECT_TRUE(bg.Stretched);
  EXPECT_FALSE(bg.KeepAspectRatio);
}

TEST_F(ExportLoop, TextObjectsGetMacrosHighlightAndWidth) {
  auto pages = std::make_unique<TrpPageList>();
  auto page = std::make_unique<TrpReportPage>();
  auto* band = AddBand<TrpMasterData>(*page, "Data", 0, {});
  auto add = [&](const QString& name, const QString& text) {
    auto memo = std::make_unique<TrpMemoView>();
    memo->Name = name;
    memo->Width = 500;
    memo->Height = 18;
    // The second line shows that macros are replaced in each line and not just the first. The
    // names are spelled in different cases on purpose, as case must not matter.
    memo->Memo = QStringList{text, "[TOTALPAGES#]"};
    return band->Add(std::move(memo));
  };
  add("Macros", "Page 1 of [TotalPages#] [copyNAME#]");
  add("NoExpressions", "of [TOTALPAGES#]")->AllowExpressions = false;
  auto* lit = add("Highlighted", "x");
  // An active highlight is expected to replace the memo's own font by the time the filter sees it.
  lit->Highlight.Active = true;
  lit->Highlight.Font.Name = "Courier New";
  lit->Highlight.Font.Style = fsBold;
  add("Narrow", "WW")->AutoWidth = true;
  add("Wide", "WWWWWWWW")->AutoWidth = true;
  pages->Append(std::move(page));
  report.SetPreparedPages(std::move(pages));
  // The first copy takes its name from this variable, so [copyNAME#] becomes "Original".
  report.GlobalVariables.insert("CopyName1", "Original");
  filter.ShowDialog = false;

  std::map<QString, std::unique_ptr<TrpComponent>> seen;
  // Keeps a clone of each object in the state in which it was written, for the checks that follow
  // the export.
  filter.onWrite = [&](TrpComponent& object) { seen[object.Name] = object.Clone(); };
  EXPECT_TRUE(ExportPages(report, filter));
  // at raises for a name that was never written, so a lost object fails the test here.
  auto memo = [&](const char* name) { return As<TrpCustomMemoView>(seen.at(name).get()); };
  EXPECT_EQ(memo("Macros")->Memo, (QStringList{"Page 1 of 1 Original", "1"}));
  EXPECT_EQ(memo("Macros")->TotalPages, 1);
  EXPECT_EQ(memo("Macros")->CopyNo, 1);
  EXPECT_EQ(memo("NoExpressions")->Memo, (QStringList{"of [TOTALPAGES#]", "[TOTALPAGES#]"}));
  EXPECT_EQ(memo("Highlighted")->Font.Name, "Courier New");
  EXPECT_EQ(memo("Highlighted")->Font.Style, fsBold);
  EXPECT_EQ(memo("Macros")->Width, 500);  // without AutoWidth the box stays
  const double narrow = memo("Narrow")->Width, wide = memo("Wide")->Width;
  EXPECT_GT(narrow, 2 * 2);
  EXPECT_LT(narrow, 100);
  // Taking 4 off as space around the text leaves the width of two letters. Eight of the same
  // letters should need about four times that, so a factor of three leaves room for font
  // differences.
  EXPECT_GT(wide, 3 * (narrow - 4));
}

}  // namespace
}  // namespace talaba
