// TrpExcel against the workbook model: the limits it filters, the calls it makes (read from
// the model's call log) and which failures it ignores or passes on.

#include "export/excel/excel_wrapper.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "core/error.h"

namespace talaba {
namespace {

// The tests call TrpExcel and compare the text of the calls that reach the workbook model. SetUp
// starts a workbook with logging on and then empties the log, so a test sees only its own calls.
// Three outcomes are told apart: a value filtered out leaves no entry, a failure that is ignored
// leaves an entry ending in "-> error", and a failure passed on throws Error. The default locale
// is fixed for each test because joined addresses use its list separator, and TearDown sets the
// system locale again.
class Wrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());  // list separator ","
    excel.LogCalls = true;
    excel.StartWorkbook();
    // The calls made by StartWorkbook itself would otherwise head each expected list.
    excel.AppRef->log.clear();
  }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }

  // The logged calls that set something, without the lookups before them.
  std::vector<std::string> Puts() const {
    // A failed assignment also contains " = ", with "-> error" behind it, so it is kept. A call
    // that fails while looking up its range has no " = " and drops out.
    std::vector<std::string> out;
    for (const QString& e : excel.AppRef->log)
      if (e.contains(QLatin1String(" = "))) out.push_back(e.toStdString());
    return out;
  }

  TrpExcel excel;
};

TEST(TrpExcelNames, ColumnLettersAndCellNames) {
  // Letters count from A = 1 without a zero digit: 52 is 1 * 26 + 26, so "AZ", and 255 is 9 * 26 +
  // 21, so "IU".
  const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},  {27, "AA"},  {52, "AZ"},
                                               {53, "BA"}, {78, "BZ"}, {255, "IU"}, {254, "IT"}};
  for (const auto& [n, letters] : cases) EXPECT_EQ(TrpExcel::ColumnLetters(n), letters) << n;
  // The column comes first, then the row.
  EXPECT_EQ(TrpExcel::CellName(3, 12), "C12");
}

TEST_F(Wrapper, StartWorkbookTurnsScreenUpdatingAndAlertsOff) {
  // A second object is used because SetUp has already cleared the startup calls from the log of
  // the shared one.
  TrpExcel fresh;
  fresh.LogCalls = true;
  fresh.StartWorkbook();
  EXPECT_TRUE(fresh.ExcelStarted);
  EXPECT_EQ(fresh.AppRef->log,
            (std::vector<QString>{"Application.ScreenUpdating = False", "Application.DisplayAlerts = False",
                                  "WorkBooks.Add", "WorkSheets(1)"}));
  fresh.ShowApplication(true);
  EXPECT_TRUE(fresh.AppRef->Visible());
}

TEST_F(Wrapper, SelectCellsKeepsToColumn254) {
  struct Case {
    int column, row, columns, rows;
    const char* selected;  // the range afterwards
  };
  // The cases run in order on one object, and each refused selection expects the range left by the
  // case before it, so they can't be reordered. For 250 with 10 columns the end would be 259; it
  // is cut to 254, which gives IP to IT, and rows 2 to 4 come from 2 + 3 - 1.
  const Case cases[] =
      {
          {2, 3, 3, 5, "B3:D7"},     {250, 2, 10, 3, "IP2:IT4"},
          {255, 1, 3, 1, "IP2:IT4"},  // nothing selectable: the previous range stays
          {300, 1, 1, 1, "IP2:IT4"}, {1, 1, 0, 4, "IP2:IT4"},
          {1, 1, 2, 0, "IP2:IT4"},   {1, 1, 1, 1, "A1"},
          {1, 0, 1, 1, "A1"},  // row 0 fails inside; the failure is ignored
      };
  for (const Case& c : cases) {
    EXPECT_NO_THROW(excel.SelectCells(c.column, c.row, c.columns, c.rows));
    ASSERT_TRUE(excel.RangeRef);
    EXPECT_EQ(XlAreaName(excel.RangeRef->Areas().front()), c.selected)
        << c.column << "," << c.row << "," << c.columns << "," << c.rows;
  }
}

TEST_F(Wrapper, ColumnWidthsAndRowHeightsAreFiltered) {
  // A width of 256 or 0, column 256 and a height of 0 are dropped before the sheet is called, so
  // the log stays empty.
  excel.SetColumnWidthAt(5, 256);
  excel.SetColumnWidthAt(5, 0);
  excel.SetColumnWidthAt(256, 10);
  excel.SetRowHeightAt(3, 0);
  EXPECT_TRUE(Puts().empty());

  excel.SetColumnWidthAt(5, 255.5);  // passes the filter, refused by the sheet: ignored
  excel.SetColumnWidthAt(6, 10);
  // A height over the limit is cut to 409 rather than dropped, unlike a width that is too large.
  excel.SetRowHeightAt(7, 500);
  excel.SetRowHeightAt(8, 15.209);
  EXPECT_EQ(Puts(),
            (std::vector<std::string>{"Columns.Columns(5).ColumnWidth = 255.5 -> error",
                                      "Columns.Columns(6).ColumnWidth = 10", "Rows.Rows(7).RowHeight = 409",
                                      "Rows.Rows(8).RowHeight = 15.209"}));
  EXPECT_EQ(excel.SheetRef->ColumnWidth(6), 10);
  EXPECT_EQ(excel.SheetRef->RowHeight(7), 409);
  EXPECT_THROW(excel.SetRowHeightAt(0, 10), Error);  // row heights pass failures on
}

TEST_F(Wrapper, SetupPageStopsAtTheFirstFailureQuietly) {
  excel.SetupPage(TPrinterOrientation::poLandscape, 26, 13, 39, 52);
  EXPECT_EQ(Puts(), (std::vector<std::string>{"PageSetup.LeftMargin = 26", "PageSetup.RightMargin = 13",
                                              "PageSetup.TopMargin = 39", "PageSetup.BottomMargin = 52",
                                              "PageSetup.Orientation = 2"}));
  excel.AppRef->log.clear();
  // The right margin of -1 is refused, so the top and bottom margins and the orientation are not
  // tried.
  EXPECT_NO_THROW(excel.SetupPage(TPrinterOrientation::poPortrait, 26, -1, 39, 52));
  EXPECT_EQ(Puts(),
            (std::vector<std::string>{"PageSetup.LeftMargin = 26", "PageSetup.RightMargin = -1 -> error"}));
  // The page is still landscape from the first call, as the second one never got to the
  // orientation.
  EXPECT_EQ(excel.SheetRef->PageSetupData().orientation, 2);
}

TEST_F(Wrapper, SelectionCallsPassFailuresOn) {
  EXPECT_THROW(excel.MergeSelection(), Error);  // nothing selected yet
  EXPECT_THROW(excel.FrameSelection(ftLeft), Error);
  // Three columns and two rows from column 2, row 2 make B2:D3.
  excel.SelectCells(2, 2, 3, 2);
  excel.MergeSelection();
  excel.FrameSelection(ftAll);
  // ftAll sets the left (7) and right (10) edges through Cells, then the top (8) and bottom (9)
  // edges on the range itself; the list pins both the order and the path.
  EXPECT_EQ(Puts(), (std::vector<std::string>{R"(Range("B2", "D3").MergeCells = True)",
                                              R"(Range("B2", "D3").Cells.Borders(7).LineStyle = 1)",
                                              R"(Range("B2", "D3").Cells.Borders(10).LineStyle = 1)",
                                              R"(Range("B2", "D3").Borders(8).LineStyle = 1)",
                                              R"(Range("B2", "D3").Borders(9).LineStyle = 1)"}));
  // This selects C3:D4, which shares C3 and D3 with the merge made above.
  excel.SelectCells(3, 3, 2, 2);
  EXPECT_THROW(excel.MergeSelection(), Error);  // overlaps B2:D3
}

TEST_F(Wrapper, AddressCallsIgnoreFailures) {
  EXPECT_NO_THROW(excel.AssignCellStyle("B2", 4));  // there is no style S4
  EXPECT_NO_THROW(excel.AssignNumberFormat("B2", ""));
  // "B0" is refused as an address before any border is set, so the expected list has no entry for
  // it.
  EXPECT_NO_THROW(excel.FrameAddresses("B0", ftLeft));
  // Both groups have the value 0 and go out as one call, which fails as a whole because the areas
  // share B3 and C3.
  EXPECT_NO_THROW(excel.ApplyAddressGroups({{"B2:C3", 0}, {"B3:C4", 0}}, TrpExcel::gkMerges, nullptr));
  // An empty address or a frame of 0 is filtered out, so these three calls leave no entries.
  excel.AssignCellStyle("", 4);
  excel.FrameAddresses("B2", 0);
  excel.AssignNumberFormat("", "0.00");
  EXPECT_EQ(Puts(), (std::vector<std::string>{R"(Range("B2").Style = "S4" -> error)",
                                              R"(Range("B2").NumberFormat = "" -> error)",
                                              R"(Range("B2:C3,B3:C4").MergeCells = True -> error)"}));
}

// n cells of column A from row 1000 on: each address "A1000" ... is 5 characters long.
TrpAddressGroups Cells(int n, int value, int firstRow = 1000) {
  TrpAddressGroups g;
  // The addresses have 5 characters only for four-digit rows; a first row of 1 gives "A1".
  for (int i = 0; i < n; ++i) g.push_back({QStringLiteral("A%1").arg(firstRow + i), value});
  return g;
}

TEST_F(Wrapper, GroupsJoinUpTo255Characters) {
  // 42 addresses of 5 characters joined by 41 separators are 251 characters; a 43rd of 3
  // ("B10") makes exactly 255, a further one goes into a second call.
  TrpAddressGroups g = Cells(42, 1);
  g.push_back({"B10", 1});
  // The value 1 selects the style "S1", which has to exist for the assignment to succeed.
  excel.BookRef->Styles().Add("S1");
  excel.ApplyAddressGroups(g, TrpExcel::gkStyles, nullptr);
  ASSERT_EQ(Puts().size(), 1u);
  // The 7 is the length of the text before the address, up to and including the opening quote, so
  // the address itself is 255 characters long.
  EXPECT_EQ(QString::fromStdString(Puts()[0]).indexOf(R"(").Style)"), 7 + 255);

  excel.AppRef->log.clear();
  // Adding ";" or "," and "B11" to the full 255 characters would make 259, so B11 starts a new
  // call.
  g.push_back({"B11", 1});
  g.push_back({"B12", 2});
  g.push_back({"B13", 1});  // values are joined only while they repeat
  excel.ApplyAddressGroups(g, TrpExcel::gkBorders, nullptr);
  const std::vector<std::string> puts = Puts();
  std::vector<std::string> tails;
  // Each tail starts 3 characters before the closing quote, which is the last address of the call;
  // this shows where a run ended without comparing the long text.
  for (const std::string& p : puts) tails.push_back(p.substr(p.find("\")") - 3));
  EXPECT_EQ(tails,
            (std::vector<std::string>{
                R"(B10").Cells.Borders(7).LineStyle = 1)", R"(B11").Cells.Borders(7).LineStyle = 1)",
                R"(B12").Cells.Borders(10).LineStyle = 1)", R"(B13").Cells.Borders(7).LineStyle = 1)"}));
}

TEST_F(Wrapper, FormatListJoinsOnlyNeighbours) {
  // The separator is taken from the default locale at the time of the call, so the same object
  // joins with "," and then with ";".
  for (const auto& [locale, separator] : {std::pair{QLocale::c(), ","}, {QLocale(QLocale::German), ";"}}) {
    QLocale::setDefault(locale);
    excel.AppRef->log.clear();
    // Each entry is a number format, "=" and an address. B5 has the same format as B2 and B3 but
    // is cut off from them by B4, so it gets a call of its own.
    excel.ApplyFormatGroups({"0.00=B2", "0.00=B3", "#=B4", "0.00=B5"}, nullptr);
    EXPECT_EQ(Puts(), (std::vector<std::string>{
                          "Range(\"B2" + std::string(separator) + "B3\").NumberFormat = \"0.00\"",
                          R"(Range("B4").NumberFormat = "#")", R"(Range("B5").NumberFormat = "0.00")"}));
  }
}

TEST_F(Wrapper, RowHeightGroupsSetTheCommonHeightFirst) {
  const std::vector<double> heights{15.25, 30, 409};
  // Ordered by height index; index 0 is the most common height.
  const TrpAddressGroups groups{{"A1:A3", 0}, {"A7", 0}, {"A4", 1},    {"A6", 1},
                                {"A5", 2},    {"A8", 2}, {"A9:A10", 2}};
  // All ten rows first get 15.25, so the groups with index 0 need no calls of their own; the
  // others then override it.
  excel.SetRowHeightGroups(groups, heights, nullptr, 10, 0);
  // The last run is set through Rows and the earlier ones directly on the range.
  EXPECT_EQ(Puts(), (std::vector<std::string>{R"(Range("A1:A10").RowHeight = 15.25)",
                                              R"(Range("A4;A6").RowHeight = 30)",
                                              R"(Range("A5;A8;A9:A10").Rows.RowHeight = 409)"}));
  // Reading the heights back shows that the later calls won: 30 for rows 4 and 6, 409 for rows 5
  // and 8 to 10, and 15.25 for the rest.
  for (int r = 1; r <= 10; ++r) {
    const double expected = r == 4 || r == 6 ? 30 : (r == 5 || r >= 8 ? 409 : 15.25);
    EXPECT_EQ(excel.SheetRef->RowHeight(r), expected) << r;
  }

  // Joined runs stop below 256 characters; ";" joins rows whatever the locale.
  excel.AppRef->log.clear();
  TrpAddressGroups many = Cells(1, 0, 1);
  // These are A1000 to A1042. The first 42 take 251 characters, and the next would bring the text
  // to 257, so A1042 is left for a third call.
  for (const TrpAddressGroup& g : Cells(43, 1)) many.push_back(g);
  excel.SetRowHeightGroups(many, heights, nullptr, 2000, 0);
  const std::vector<std::string> puts = Puts();
  ASSERT_EQ(puts.size(), 3u);
  // The call text with an empty address is measured and the 251 address characters are added to
  // it.
  EXPECT_EQ(puts[1].size(), std::string(R"(Range("").RowHeight = 30)").size() + 251);
  EXPECT_EQ(puts[2], R"(Range("A1042").Rows.RowHeight = 30)");
}

}  // namespace
}  // namespace talaba
