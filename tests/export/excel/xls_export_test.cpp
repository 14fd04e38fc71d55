// TrpXLSExport over small reports: what reaches the workbook model in both fill modes (read
// from the model and its call log), and what the saved workbook holds (read by openpyxl).

#include "export/excel/xls_export.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLocale>

#include "core/error.h"
#include "core/published.h"
#include "export/excel/excel_wrapper.h"
#include "report_fixture.h"
#include "xlsx_reader.h"

namespace talaba {
namespace {

using testing::ReadWithOpenpyxl;
using testing::SmallReport;

// Returns the logged calls that contain the given part, in the order they were made. The filter
// must have exported first, since the log belongs to its last Excel object.
std::vector<QString> LogOf(const TrpXLSExport& f, const QString& part) {
  std::vector<QString> out;
  for (const QString& e : f.LastExcel()->AppRef->log)
    if (e.contains(part)) out.push_back(e);
  return out;
}

const XlWorksheet& Sheet(const TrpXLSExport& f) { return *f.LastExcel()->SheetRef; }

// Gives an empty string for a missing cell and also for a cell that holds a number, so tests that
// must tell these apart look at the cell itself.
QString TextAt(const TrpXLSExport& f, int row, int column) {
  const XlCell* cell = Sheet(f).FindCell(row, column);
  return cell && cell->kind == XlCellKind::Text ? Sheet(f).TextOf(*cell).toString() : QString();
}

// The default locale applies to the whole process. The C locale keeps number texts the same on
// every machine, and TearDown sets the system's locale again for the tests that follow.
class XlsExport : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// Lays out three rows and two columns and checks the same measures in both modes. Only the fast
// mode rounds heights to a quarter point, so its values are compared exactly, while the other mode
// is compared with the plain quotient.
TEST_F(XlsExport, RowHeightsColumnWidthsAndPageSetup) {
  for (bool fast : {true, false}) {
    SCOPED_TRACE(fast ? "fast" : "cell by cell");
    SmallReport r;
    r.AddPage(TPrinterOrientation::poLandscape);
    // Rows 20, 30 and 20 pixels high; columns 80 and 40 pixels wide.
    r.Text(0, 0, 80, 20, {"a"});
    r.Text(80, 0, 40, 20, {"b"});
    r.Text(0, 20, 80, 30, {"c"});
    r.Text(0, 50, 80, 20, {"d"});
    TrpXLSExport f;
    f.FastExport = fast;
    r.Export(f);
    const XlWorksheet& s = Sheet(f);
    if (fast) {
      EXPECT_EQ(s.RowHeight(1), 15.25);  // 20 / 1.315 = 15.209, to a quarter point
      EXPECT_EQ(s.RowHeight(2), 22.75);  // 22.814
      EXPECT_EQ(s.RowHeight(3), 15.25);
      // The fast mode gives the whole range the height shared by rows 1 and 3, then corrects row 2
      // alone. The range reaches one row past the three rows of text.
      EXPECT_EQ(LogOf(f, "RowHeight"), (std::vector<QString>{R"(Range("A1:A4").RowHeight = 15.25)",
                                                             R"(Range("A2").Rows.RowHeight = 22.75)"}));
    } else {
      EXPECT_NEAR(s.RowHeight(1), 20 / 1.315, 1e-9);
      EXPECT_NEAR(s.RowHeight(2), 30 / 1.315, 1e-9);
      // Cell by cell, each of the three rows gets a call of its own, even where two heights are
      // equal.
      EXPECT_EQ(LogOf(f, "RowHeight").size(), 3u);
    }
    // Widths are scaled by eight pixels to one unit: 80 / 8 = 10 and 40 / 8 = 5.
    EXPECT_EQ(s.ColumnWidth(1), 10);
    EXPECT_EQ(s.ColumnWidth(2), 5);
    // Excel's constant for landscape is 2; portrait is 1.
    EXPECT_EQ(s.PageSetupData().orientation, 2);
    EXPECT_NEAR(s.PageSetupData().leftMargin, 26, 1e-9);  // 10 mm times 2.6
    EXPECT_EQ(TextAt(f, 1, 1), "a");
    EXPECT_EQ(TextAt(f, 3, 1), "d");
  }
}

TEST_F(XlsExport, NumbersFormatsAndAsText) {
  struct Case {
    const char* text;
    const char* format;
    const char* decimal;
    const char* thousands;
    double number;
    const char* numberFormat;  // nullptr: none is set
  };
  // The separators of the memo decide how its text is read: "1 234,50" loses the space and its
  // comma becomes the decimal point, which gives 1234.5. The format string only affects the
  // display, so "%2.2f" shows 3.14159 as "0.00" while the cell keeps the full number.
  const Case cases[] = {
      {"1 234,50", "", ",", " ", 1234.5, nullptr},
      {"3.14159", "%2.2f", ".", "", 3.14159, "0.00"},
      {"2.5", "%g", ".", "", 2.5, nullptr},  // the empty format is refused and ignored
      {"1,234.5", "%2.2n", ".", ",", 1234.5, "#,# #0.00"},
      {"42", "%d", "", "", 42, "#"},
      {"", "%d", "", "", 0, nullptr},  // an empty numeric cell stays empty
  };
  SmallReport r;
  r.AddPage();
  int row = 0;
  for (const Case& c : cases) {
    // Each memo is 20 pixels high and sits directly under the one before, so case i lands in
    // worksheet row i + 1, which the loop below relies on.
    TrpMemoView* m = r.Text(0, 20 * row++, 100, 20, {c.text});
    m->DisplayFormat = TrpFormat{TrpFormatKind::fkNumeric, c.format, c.decimal, c.thousands};
  }
  // Only the kind is set here, with the format and separators left at their defaults. The checking
  // loop covers just the table, so this row merely has to export without an error.
  r.Text(0, 20 * row++, 100, 20, {"12"})->DisplayFormat.Kind = TrpFormatKind::fkNumeric;
  TrpXLSExport f;
  r.Export(f);
  const XlWorksheet& s = Sheet(f);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const Case& c = cases[i];
    const XlCell* cell = s.FindCell(i + 1, 1);
    ASSERT_NE(cell, nullptr) << c.text;
    // The cell must exist even without a text, but as an empty one; writing 0 would show a value
    // that the report doesn't have.
    if (!*c.text) {
      EXPECT_EQ(cell->kind, XlCellKind::Empty);
      continue;
    }
    ASSERT_EQ(cell->kind, XlCellKind::Number) << c.text;
    EXPECT_DOUBLE_EQ(cell->number, c.number) << c.text;
    // A cell stores an index into the sheet's table of number formats. Where no format was set,
    // that entry is "General".
    EXPECT_EQ(s.NumberFormats()[cell->numberFormat], c.numberFormat ? c.numberFormat : "General") << c.text;
  }
  // A formatted number whose text is no number stops the filling; the workbook is still saved.
  SmallReport bad;
  bad.AddPage();
  bad.Text(0, 0, 100, 20, {"1-2"})->DisplayFormat.Kind = TrpFormatKind::fkNumeric;
  TrpXLSExport g;
  // Both checks belong together: the error must reach the caller, and the file must be there all
  // the same, so saving can't depend on the filling having succeeded.
  EXPECT_THROW(bad.Export(g), Error);
  EXPECT_TRUE(QFileInfo::exists(g.FileName));

  // AsText writes every value as a text.
  TrpXLSExport t;
  t.AsText = true;
  SmallReport again;
  again.AddPage();
  again.Text(0, 0, 100, 20, {"12"})->DisplayFormat.Kind = TrpFormatKind::fkNumeric;
  again.Export(t);
  EXPECT_EQ(TextAt(t, 1, 1), "12");
  const QJsonObject wb = ReadWithOpenpyxl(t.FileName);
  // The type "s" is openpyxl's mark for a string, which shows that the saved file holds a text as
  // well and not only the model.
  EXPECT_EQ(wb["cells"].toObject()["A1"].toObject()["type"].toString(), "s");
}

TEST_F(XlsExport, TextsAreCleanedAndCut) {
  const QString thousand(1000, u'x');
  for (bool fast : {true, false}) {
    for (bool truncate : {true, false}) {
      // Leaves three combinations: the fast mode with and without cutting, and cell by cell with
      // cutting.
      if (!fast && !truncate) continue;
      SCOPED_TRACE(QStringLiteral("fast %1 truncate %2").arg(fast).arg(truncate).toStdString());
      SmallReport r;
      r.AddPage();
      r.Text(0, 0, 100, 20, {"a", "b", ""});
      r.Text(0, 20, 100, 20, {thousand});
      TrpXLSExport f;
      f.FastExport = fast;
      f.TruncateLongTexts = truncate;
      r.Export(f);
      // Lines are joined by a line feed, and the empty last line leaves no trailing one behind.
      EXPECT_EQ(TextAt(f, 1, 1), "a\nb");
      // The limit is 900 characters, so the text of 1000 loses its last 100 when cutting is on.
      EXPECT_EQ(TextAt(f, 2, 1).size(), truncate ? 900 : 1000);
    }
  }
}

// Each memo tests another path: one has a white background and a quarter turn, one has no color
// and a half turn, and one has a real fill, a slanted text and its own alignment. The two modes
// differ in which of these they write.
TEST_F(XlsExport, StylesRotationAndFills) {
  for (bool fast : {true, false}) {
    SCOPED_TRACE(fast ? "fast" : "cell by cell");
    SmallReport r;
    r.AddPage();
    TrpMemoView* up = r.Text(0, 0, 100, 20, {"up"});
    up->Rotation = 270;
    up->Color = clWhite;
    up->Font.Style = fsBold | fsUnderline;
    TrpMemoView* turned = r.Text(0, 20, 100, 20, {"turned"});
    turned->Rotation = 180;
    turned->Color = clNone;
    TrpMemoView* yellow = r.Text(0, 40, 100, 20, {"yellow"});
    yellow->Color = clYellow;
    yellow->Rotation = 45;
    yellow->HAlign = TrpHAlign::haBlock;
    yellow->VAlign = TrpVAlign::vaCenter;
    TrpXLSExport f;
    f.FastExport = fast;
    r.Export(f);
    // Styles in order of first use: S0 "up", S1 "turned", S2 "yellow".
    if (fast) {
      // The log is searched by substring, so the page orientation turns up too. A rotation of 270
      // becomes -90 and 45 stays 45, while 180 writes nothing, which is why S1 is missing.
      EXPECT_EQ(
          LogOf(f, "Orientation"),
          (std::vector<QString>{"PageSetup.Orientation = 1", "S0.Orientation = -90", "S2.Orientation = 45"}));
      // The fast mode leaves out a white fill, which the other mode writes. Neither writes one for
      // clNone. Excel's colors have red in the lowest byte, so yellow is 255 + 255 * 256 = 65535.
      EXPECT_EQ(LogOf(f, "Interior"), (std::vector<QString>{"S2.Interior.Color = 65535"}));
    } else {
      // Cell by cell, no rotation is written at all; only the page setup entry remains.
      EXPECT_EQ(LogOf(f, "Orientation"), (std::vector<QString>{"PageSetup.Orientation = 1"}));
      EXPECT_EQ(LogOf(f, "Interior"),
                (std::vector<QString>{"S0.Interior.Color = 16777215", "S2.Interior.Color = 65535"}));
    }
    // Block alignment maps to Excel's constant for justify, and the vertical one below to its
    // constant for center.
    EXPECT_EQ(LogOf(f, "S2.HorizontalAlignment"), (std::vector<QString>{"S2.HorizontalAlignment = -4130"}));
    EXPECT_EQ(LogOf(f, "S2.VerticalAlignment"), (std::vector<QString>{"S2.VerticalAlignment = -4108"}));
    const QJsonObject cells = ReadWithOpenpyxl(f.FileName)["cells"].toObject();
    EXPECT_EQ(cells["A1"].toObject()["font"].toArray()[2].toBool(), true);  // bold
    // The font arrives as an array read by position; index 4 is the underline, which is a name and
    // not a flag.
    EXPECT_EQ(cells["A1"].toObject()["font"].toArray()[4].toString(), "single");
    // The file stores colors as red, green, blue, so the 65535 of the log reads FFFF00 here.
    EXPECT_EQ(cells["A3"].toObject()["fill"].toString(), "FFFF00");
    EXPECT_EQ(cells["A3"].toObject()["rotation"].toInt(), fast ? 45 : 0);
    // The file format has no negative angles: those below the horizontal are stored as 90 minus
    // the angle, so -90 comes back as 90 + 90 = 180.
    EXPECT_EQ(cells["A1"].toObject()["rotation"].toInt(), fast ? 180 : 0);
  }
}

// The grid comes from the edges of the objects. The small texts put column edges every 50 pixels
// and row edges at 20, 40 and 60. The big object spans 50 to 200 across and 20 to 60 down, so it
// covers columns B to D and rows 2 to 3.
TEST_F(XlsExport, AThreeByTwoObjectIsMergedAndFramed) {
  for (bool fast : {true, false}) {
    SCOPED_TRACE(fast ? "fast" : "cell by cell");
    SmallReport r;
    r.AddPage();
    for (int c = 0; c < 4; ++c) r.Text(50 * c, 0, 50, 20, {QString::number(c)});  // row 1, columns A-D
    r.Text(0, 20, 50, 20, {"left 2"});
    r.Text(0, 40, 50, 20, {"left 3"});
    TrpMemoView* big = r.Text(50, 20, 150, 40, {"big"});
    big->Frame.Typ = ftAll;
    TrpXLSExport f;
    f.FastExport = fast;
    r.Export(f);
    const QJsonObject wb = ReadWithOpenpyxl(f.FileName);
    EXPECT_EQ(wb["merges"].toArray(), QJsonArray({"B2:D3"}));
    const QJsonObject cells = wb["cells"].toObject();
    EXPECT_EQ(cells["B2"].toObject()["value"].toString(), "big");
    EXPECT_EQ(cells["A3"].toObject()["value"].toString(), "left 3");
    if (fast) {
      EXPECT_EQ(LogOf(f, "MergeCells"), (std::vector<QString>{R"(Range("B2:D3").MergeCells = True)"}));
      // The closing quote in the pattern keeps the match to calls on exactly this range, and there
      // must be just one.
      EXPECT_EQ(LogOf(f, "B2:D3\").Style").size(), 1u);  // the big object's style is its own
      // One call for each side of the frame, made on the range as a whole and not on its six
      // cells.
      EXPECT_EQ(LogOf(f, "Borders(").size(), 4u);
    } else {
      // The same merge is logged with two corner cells here, where the fast mode passes a single
      // address.
      EXPECT_EQ(LogOf(f, "MergeCells"), (std::vector<QString>{R"(Range("B2", "D3").MergeCells = True)"}));
    }
    const XlWorksheet& s = Sheet(f);
    // The frame must run around the merged block: each outer side is checked on a cell that
    // touches it, and the last check makes sure that no line is drawn between B2 and C2.
    EXPECT_EQ(s.FindCell(2, 2)->Border(xeLeft), XlLine::Continuous);
    EXPECT_EQ(s.FindCell(3, 4)->Border(xeRight), XlLine::Continuous);
    EXPECT_EQ(s.FindCell(3, 3)->Border(xeBottom), XlLine::Continuous);
    EXPECT_EQ(s.FindCell(2, 3)->Border(xeTop), XlLine::Continuous);
    EXPECT_EQ(s.FindCell(2, 3)->Border(xeLeft), XlLine::None);
  }
}

// Two pages with a gap row between them, or none.
TEST_F(XlsExport, PageBreaksFollowThePages) {
  // The expected rows depend only on EmptyLines. Both fill modes are held to the same columns and
  // breaks, so a change to one mode must keep the other in step.
  for (bool emptyLines : {true, false}) {
    for (bool fast : {true, false}) {
      SCOPED_TRACE(QStringLiteral("empty lines %1 fast %2").arg(emptyLines).arg(fast).toStdString());
      SmallReport r;
      r.AddPage();
      r.Text(0, 0, 100, 20, {"p1 a"});
      r.Text(0, 40, 100, 20, {"p1 b"});  // an empty row between a and b
      r.AddPage();
      r.Text(0, 0, 100, 20, {"p2 a"});
      r.Text(0, 20, 100, 20, {"p2 b"});
      TrpXLSExport f;
      f.EmptyLines = emptyLines;
      f.FastExport = fast;
      r.Export(f);
      const QJsonObject wb = ReadWithOpenpyxl(f.FileName);
      const QJsonObject cells = wb["cells"].toObject();
      QStringList column;
      // Reads past the last used row on purpose: a missing cell gives an empty string, so stray
      // rows after the end would show up in the comparison.
      for (int row = 1; row <= 8; ++row)
        column << cells[QStringLiteral("A%1").arg(row)].toObject()["value"].toString();
      // Breaks as zero-based rows: the row index above which a page starts.
      const QJsonArray breaks = wb["breaks"].toArray();
      if (emptyLines) {
        // p1 a, gap, p1 b, the gap before page 2, p2 a, p2 b: page 2 starts at worksheet row 5;
        // the last break follows the grid's empty last row 7.
        EXPECT_EQ(column, (QStringList{"p1 a", "", "p1 b", "", "p2 a", "p2 b", "", ""}));
        EXPECT_EQ(breaks, QJsonArray({4, 7}));
      } else {
        // The empty rows are gone; page 2 starts at worksheet row 3 and ends after row 4.
        EXPECT_EQ(column, (QStringList{"p1 a", "p1 b", "p2 a", "p2 b", "", "", "", ""}));
        EXPECT_EQ(breaks, QJsonArray({2, 4}));
      }
    }
  }
}

// The memo ends at 100 across and 20 down, exactly where the picture starts, so the picture's
// corner falls on cell B2. ExportEMF may change the kind of image, but not the number, size or
// place of the pictures.
TEST_F(XlsExport, PicturesGoToTheWorkbook) {
  for (bool fast : {true, false}) {
    for (bool emf : {true, false}) {
      SCOPED_TRACE(QStringLiteral("fast %1 emf %2").arg(fast).arg(emf).toStdString());
      SmallReport r;
      r.AddPage();
      r.Text(0, 0, 100, 20, {"above"});
      r.Picture(100, 20, 69, 138);
      TrpXLSExport f;
      f.FastExport = fast;
      f.ExportEMF = emf;
      r.Export(f);
      const std::vector<XlPicture>& pictures = Sheet(f).PictureList();
      ASSERT_EQ(pictures.size(), 1u);
      EXPECT_NEAR(pictures[0].width, 50, 1e-9);  // 69 / 1.38
      EXPECT_NEAR(pictures[0].height, 100, 1e-9);
      const double left = Sheet(f).LeftOf(2), top = Sheet(f).TopOf(2);
      // The fast mode places the picture one point inside the cell in both directions; the other
      // mode puts it right on the corner.
      EXPECT_NEAR(pictures[0].left, fast ? left + 1 : left, 1e-9);
      EXPECT_NEAR(pictures[0].top, fast ? top + 1 : top, 1e-9);
      const QJsonArray images = ReadWithOpenpyxl(f.FileName)["images"].toArray();
      ASSERT_EQ(images.size(), 1);
      // The anchor counts from zero, so column 1 and row 1 mean B2.
      EXPECT_EQ(images[0].toObject()["col"].toInt(), 1);
      EXPECT_EQ(images[0].toObject()["row"].toInt(), 1);
    }
  }
  SmallReport r;
  r.AddPage();
  r.Picture(0, 0, 50, 50);
  TrpXLSExport f;
  f.ExportPictures = false;
  r.Export(f);
  EXPECT_TRUE(Sheet(f).PictureList().empty());
}

// Goes through the settings by their published names, as strings. Flipping each value shows that
// the name can be written as well as read; a setting that ignored the write would still equal its
// default.
TEST_F(XlsExport, PublishedSettingsAndTheirDefaults) {
  TrpXLSExport f;
  const std::pair<const char*, const char*> defaults[] = {{"ExportEMF", "True"},
                                                          {"ExportStyles", "True"},
                                                          {"ExportPictures", "True"},
                                                          {"MergeCells", "True"},
                                                          {"OpenExcelAfterExport", "False"},
                                                          {"Wysiwyg", "True"},
                                                          {"AsText", "False"},
                                                          {"Background", "True"},
                                                          {"FastExport", "True"},
                                                          {"PageBreaks", "True"},
                                                          {"EmptyLines", "True"},
                                                          {"SuppressPageHeadersFooters", "False"},
                                                          {"OverwritePrompt", "False"},
                                                          {"TruncateLongTexts", "True"},
                                                          {"GridLines", "True"}};
  for (const auto& [name, value] : defaults) {
    EXPECT_EQ(GetPublished(f, name), value) << name;
    SetPublished(f, name, QString::fromLatin1(value) == QLatin1String("True") ? "False" : "True");
    EXPECT_NE(GetPublished(f, name), value) << name;
  }
}

// Without pages there is no grid to fill, yet both modes must still save a file that opens, with
// no cells and the selection on A1.
TEST_F(XlsExport, AReportWithoutPagesGivesAnEmptyWorkbook) {
  for (bool fast : {true, false}) {
    SmallReport r;
    TrpXLSExport f;
    f.FastExport = fast;
    EXPECT_NO_THROW(r.Export(f));
    const QJsonObject wb = ReadWithOpenpyxl(f.FileName);
    EXPECT_TRUE(wb["cells"].toObject().isEmpty());
    EXPECT_EQ(wb["selection"].toString(), "A1");
  }
}

TEST_F(XlsExport, SavingAndItsFailures) {
  SmallReport r;
  r.AddPage();
  r.Text(0, 0, 100, 20, {"a"});
  TrpXLSExport f;
  f.GridLines = false;
  r.Export(f);
  const std::vector<QString>& log = f.LastExcel()->AppRef->log;
  // Takes the last four calls, whose order matters: the file is saved before alerts and screen
  // updating are switched back on, and Quit comes last.
  const std::vector<QString> tail(log.end() - 4, log.end());
  EXPECT_EQ(tail[0], QStringLiteral("SaveAs(\"%1\", -4143, 1)").arg(f.FileName));
  EXPECT_EQ(tail[1], "Application.DisplayAlerts = True");
  EXPECT_EQ(tail[2], "Application.ScreenUpdating = True");
  EXPECT_EQ(tail[3], "Quit");
  EXPECT_FALSE(ReadWithOpenpyxl(f.FileName)["gridlines"].toBool());
  EXPECT_EQ(f.Description(), "Excel table (OLE)");
  EXPECT_EQ(f.DefaultExtension, ".xlsx");

  // A folder that does not exist is reported, not passed over.
  TrpXLSExport g;
  // ExportPages is called directly so that the path can point into a missing folder. The options
  // window and the progress display are switched off by hand, since nobody is there to answer
  // them.
  g.ShowDialog = false;
  g.ShowProgress = false;
  g.FileName = r.dir.filePath("missing/out.xlsx");
  EXPECT_THROW(ExportPages(r.report, g), Error);

  // Opening after the export hands the saved file to the desktop.
  QString opened;
  // Records the path instead of starting a desktop program. The lambda refers to a local variable,
  // so the opener is cleared right after the export.
  SetExportedFileOpener([&](const QString& path) { opened = path; });
  TrpXLSExport h;
  h.OpenExcelAfterExport = true;
  r.Export(h, "open.xlsx");
  SetExportedFileOpener({});
  EXPECT_EQ(opened, h.FileName);
  // With opening requested, Excel is left visible and Quit is never logged, unlike the first
  // export above, which ends with it.
  EXPECT_TRUE(h.LastExcel()->AppRef->Visible());
  EXPECT_EQ(LogOf(h, "Quit").size(), 0u);
}

}  // namespace
}  // namespace talaba
