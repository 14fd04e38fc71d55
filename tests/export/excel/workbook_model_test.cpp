// The workbook model: addresses, the errors the calls raise, and what SaveAs writes, read back
// by openpyxl.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

#include "core/error.h"
#include "export/excel/xl_address.h"
#include "export/excel/xl_application.h"
#include "export/excel/xl_array.h"
#include "export/excel/xl_range.h"
#include "export/excel/xl_worksheet.h"
#include "report/picture.h"
#include "xlsx_reader.h"

namespace talaba {
namespace {

using testing::ReadWithOpenpyxl;

// The workbook model is checked in three steps: how address texts become areas, which calls raise
// an Error and how the log records them, and what ends up in a saved file. For the file, Fill
// makes a series of calls on a Model, SaveAs writes the workbook, ReadWithOpenpyxl turns it into
// JSON, and ExpectFilledSheet compares that with fixed values. Fill and ExpectFilledSheet belong
// together: a value changed in one has to be changed in the other.
TEST(XlAddress, ParsesCellsAreasAndUnions) {
  struct Case {
    const char* text;
    std::vector<XlArea> areas;
  };
  // An area is top row, left column, bottom row, right column, so "b3:d7" is 3, 2, 7, 4. Corners
  // given in reverse are put in order, "$" and letter case make no difference, and both "," and
  // ";" separate areas. Whole rows and whole columns run to the sheet limits.
  const Case cases[] = {
      {"B3", {{3, 2, 3, 2}}},
      {"$B$3", {{3, 2, 3, 2}}},
      {"b3:d7", {{3, 2, 7, 4}}},
      {"D7:B3", {{3, 2, 7, 4}}},
      {"A1;C2:C4", {{1, 1, 1, 1}, {2, 3, 4, 3}}},
      {"A1,C2", {{1, 1, 1, 1}, {2, 3, 2, 3}}},
      {"IT5", {{5, 254, 5, 254}}},
      {"XFD1048576", {{kXlMaxRows, kXlMaxColumns, kXlMaxRows, kXlMaxColumns}}},
      {"3:5", {{3, 1, 5, kXlMaxColumns}}},
      {"C:D", {{1, 3, kXlMaxRows, 4}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseXlAddress(QString::fromLatin1(c.text)), c.areas) << c.text;

  // A lone "B" or "3" is no address, although "C:D" and "3:5" are. XFE1 and A1048577 lie one
  // column and one row outside the sheet.
  for (const char* bad : {"", "B", "B0", "3", "A1:", "A1;;B2", "XFE1", "A1048577", "1A", "A-1", "A1 B2"})
    EXPECT_THROW(ParseXlAddress(QString::fromLatin1(bad)), Error) << bad;
  // 255 characters are a valid reference, 256 are not.
  QString text = QStringLiteral("A1");
  while (text.size() < 255) text += QStringLiteral(";A1");
  // The loop ends at 257 characters, 2 + 85 * 3, and the cut to 255 leaves a ";" at the end. It is
  // replaced by "2", which turns the last address into "A12" and keeps the text at 255.
  text.truncate(255);
  if (text.endsWith(u';')) text.chop(1), text += u'2';
  EXPECT_EQ(text.size(), 255);
  EXPECT_NO_THROW(ParseXlAddress(text));
  // The last address would become "A121", valid in itself, so only the length can cause the error.
  EXPECT_THROW(ParseXlAddress(text + u'1'), Error);
  EXPECT_EQ(XlColumnName(1), "A");
  EXPECT_EQ(XlColumnName(27), "AA");
  EXPECT_EQ(XlColumnName(16384), "XFD");
}

// A workbook with one sheet to work on. The application owns what book and sheet point to, so they
// are good only while this object lives.
struct Model {
  XlApplication app;
  XlWorkbook* book = nullptr;
  XlWorksheet* sheet = nullptr;
  Model() {
    // Logging goes on before the first call, so the log covers the workbook's creation too.
    app.logging = true;
    book = &app.Workbooks().Add();
    sheet = &book->Worksheets(1);
  }
};

TEST(XlModel, InvalidCallsRaiseAndAreLoggedAsFailed) {
  Model m;
  // The style must exist before the list runs: several entries change it, and the duplicate entry
  // expects its name to be taken. "S1" must stay unused, as another entry needs it to be unknown.
  XlStyle& s = m.book->Styles().Add("S0");
  // Many values sit right at a limit: 409.25 against a height of 409, and 0x1000000, one more than
  // the largest 24-bit colour. The alignment -4160 is refused as horizontal although Fill uses it
  // as a vertical one. The calls share one model and run in order.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"address", [&] { m.sheet->Range("A0"); }},
      {"row height above 409", [&] { m.sheet->Range("A1").SetRowHeight(409.25); }},
      {"negative row height", [&] { m.sheet->Rows(2).SetRowHeight(-1); }},
      {"column width 256", [&] { m.sheet->Columns().Columns(3).SetColumnWidth(256); }},
      {"row index", [&] { m.sheet->Rows(0); }},
      {"unknown style", [&] { m.sheet->Range("A1").SetStyle("S1"); }},
      {"border index", [&] { m.sheet->Range("A1").Cells().Borders().Item(6); }},
      {"line style", [&] { m.sheet->Range("A1").Borders().Item(7).SetLineStyle(2); }},
      {"empty number format", [&] { m.sheet->Range("A1").SetNumberFormat(""); }},
      {"unclosed quote in format", [&] { m.sheet->Range("A1").SetNumberFormat("0\"x"); }},
      {"page break code", [&] { m.sheet->Rows(3).SetPageBreak(1); }},
      {"orientation", [&] { s.SetOrientation(91); }},
      {"horizontal alignment", [&] { s.SetHorizontalAlignment(-4160); }},
      {"vertical alignment", [&] { s.SetVerticalAlignment(-4131); }},
      {"font size", [&] { s.Font().SetSize(0); }},
      {"colour", [&] { s.Interior().SetColor(0x1000000); }},
      {"duplicate style", [&] { m.book->Styles().Add("S0"); }},
      {"second worksheet", [&] { m.book->Worksheets(2); }},
      {"picture index", [&] { m.sheet->Pictures(1); }},
      {"overlapping merge",
       [&] {
         // This first merge succeeds; the second shares C3 with it and is the one that has to
         // fail.
         m.sheet->Range("B2:C3").SetMergeCells(true);
         m.sheet->Range("C3:D4").SetMergeCells(true);
       }},
      {"margin", [&] { m.sheet->PageSetup().SetLeftMargin(-1); }},
      {"file format", [&] { m.book->SaveAs("/tmp/x.xls", 56, 1); }},
  };
  for (const auto& [what, call] : calls) {
    EXPECT_THROW(call(), Error) << what;
    // Only the last log entry is looked at, so the failing call has to be the last one its entry
    // makes.
    EXPECT_TRUE(m.app.log.back().endsWith(" -> error")) << what << ": " << m.app.log.back().toStdString();
  }
  m.app.Quit();
  // The sheet pointer can still be used after Quit, but calls through it raise an Error.
  EXPECT_THROW(m.sheet->Range("A1"), Error);
}

TEST(XlModel, SaveFailsWithAlertsOnOverAFileAndIntoAMissingFolder) {
  QTemporaryDir dir;
  const QString path = dir.filePath("book.xlsx");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  Model m;
  // Alerts are still on, so saving over an existing file is refused.
  EXPECT_THROW(m.book->SaveAs(path, -4143, 1), Error);
  m.app.SetDisplayAlerts(false);
  // Turning alerts off permits overwriting but does not help when the folder is missing.
  EXPECT_THROW(m.book->SaveAs(dir.filePath("missing/book.xlsx"), -4143, 1), Error);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Neither failed save has touched the old file.
  EXPECT_EQ(f.readAll(), "old");
  f.close();
  m.book->SaveAs(path, -4143, 1);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"book.xlsx"});  // no temporary left
  // The old content was 3 bytes, so a size above 1000 shows that the workbook took its place.
  EXPECT_GT(QFileInfo(path).size(), 1000);
}

// Fills a sheet with one of each thing SaveAs writes.
void Fill(Model& m, bool withPicture) {
  XlStyles& styles = m.book->Styles();
  XlStyle& s0 = styles.Add("S0");
  s0.Font().SetBold(true);
  s0.Font().SetItalic(false);
  s0.Font().SetUnderline(true);
  s0.Font().SetName("Arial");
  s0.Font().SetSize(14);
  s0.Font().SetColor(0x0000FF);      // red, in the low byte
  s0.Interior().SetColor(0xFF0000);  // blue
  s0.SetOrientation(-90);
  s0.SetVerticalAlignment(-4108);
  s0.SetHorizontalAlignment(-4152);
  XlStyle& s1 = styles.Add("S1");
  s1.Font().SetName("Times New Roman");
  s1.Font().SetSize(9);
  s1.SetVerticalAlignment(-4160);
  s1.SetHorizontalAlignment(-4130);

  m.app.ActiveWindow().SetDisplayGridlines(false);
  XlPageSetup page = m.app.ActiveSheet().PageSetup();
  page.SetLeftMargin(26);
  page.SetRightMargin(13);
  page.SetTopMargin(39);
  page.SetBottomMargin(52);
  // The margins were set through the active sheet and this goes through m.sheet; both must end up
  // in the same page setup.
  m.sheet->PageSetup().SetOrientation(2);

  // The common height comes first and the next two calls override rows 2, 5, 6 and 7; in the
  // reverse order they would be lost.
  m.sheet->Range("A1:A40").SetRowHeight(15.25);
  m.sheet->Range("A2;A5:A6").Rows().SetRowHeight(30.5);
  m.sheet->Rows().Rows(7).SetRowHeight(409);
  m.sheet->Columns().Columns(2).SetColumnWidth(10);
  m.sheet->Columns().Columns(3).SetColumnWidth(0.5);
  m.sheet->Rows(10).SetPageBreak(-4135);
  m.sheet->Rows(20).SetPageBreak(-4135);

  m.sheet->Range("B2:D3").SetStyle("S0");
  // This is a union of two single cells, not the block between them.
  m.sheet->Range("A5;B6").SetStyle("S1");
  m.sheet->Range("B2:D3").SetMergeCells(true);
  XlBorders b = m.sheet->Range("B2:D3").Cells().Borders();
  b.Item(7).SetLineStyle(1);
  b.Item(10).SetLineStyle(1);
  // On a range of several cells these edges are drawn around the outside only, so E2 gets left and
  // top while F2 gets right and top.
  XlBorders e = m.sheet->Range("E2:F3").Cells().Borders();
  for (int edge : {7, 8, 10}) e.Item(edge).SetLineStyle(1);
  m.sheet->Range("A5").Borders().Item(8).SetLineStyle(1);
  m.sheet->Range("A5").Borders().Item(9).SetLineStyle(1);
  m.sheet->Range("B4").SetNumberFormat("0.00");
  m.sheet->Range("C4,D4").SetNumberFormat("#,##0");

  // The bounds are rows 1 to 6 and columns 1 to 4, the same size as A1:D6 below. The setters take
  // the row first, then the column.
  XlArray values(1, 6, 1, 4);
  values.SetText(1, 1, u"title");
  values.SetText(2, 2, u"merged\nsecond line");
  // C2 lies inside the merge B2:D3, whose value comes from B2, so this text must not appear in the
  // file.
  values.SetText(2, 3, u"hidden by the merge");
  values.SetNumber(4, 2, 1234.5);
  values.SetNumber(4, 3, -7);
  // D4 also has a number format, which must not turn the text into a number.
  values.SetText(4, 4, u"12");
  // The leading apostrophe marks the entry as text and is not stored, so the zeros of "0042"
  // survive.
  values.SetText(5, 1, u"'0042");
  values.SetText(6, 2, u"Oʻquvchi \u0007bell");
  m.sheet->Range("A1", "D6").SetValue(values);
  // A merge over three rows with a neighbour in its middle row: rows stream out in order.
  XlArray tall(1, 3, 1, 3);
  tall.SetText(1, 1, u"tall");
  tall.SetText(2, 3, u"beside");
  // The array starts at F5, so its row 2, column 3 is H6, just outside the merge F5:G7.
  m.sheet->Range("F5:H7").SetValue(tall);
  m.sheet->Range("F5:G7").SetMergeCells(true);
  m.sheet->Cells().SetWrapText(true);

  if (withPicture) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    m.sheet->Range("C8").PastePicture(image);
    // Pictures are numbered from 1 in the order they are pasted, so this is the one at C8.
    XlPictureRef p = m.sheet->Pictures(1);
    // The picture moves by 1 from the corner of its cell, which leaves it anchored in C8.
    p.SetLeft(p.Left() + 1);
    p.SetTop(p.Top() + 1);
    p.SetWidth(60);
    p.SetHeight(30);
    // The second picture is a recorded drawing instead of pixels. The painter has its own scope
    // because the recording is complete only when the painter ends.
    QPicture vector;
    {
      QPainter painter(&vector);
      painter.fillRect(0, 0, 30, 30, Qt::red);
    }
    m.sheet->Range("B12").PastePicture(TPicture(vector, 30, 30));
  }
  m.sheet->Range("A1").Select();
}

void ExpectFilledSheet(const QJsonObject& wb, bool withPicture) {
  const QJsonObject cells = wb["cells"].toObject();
  // An address that is absent gives an empty object, so most checks on it fail as a plain mismatch
  // instead of stopping the test.
  auto cell = [&](const char* a) { return cells[a].toObject(); };
  EXPECT_EQ(cell("A1")["value"].toString(), "title");
  EXPECT_EQ(cell("B2")["value"].toString(), "merged\nsecond line");
  // isNull() is false for a missing key, so C2 has to be in the result with a null value.
  EXPECT_TRUE(cell("C2")["value"].isNull());
  EXPECT_EQ(cell("B4")["value"].toDouble(), 1234.5);
  EXPECT_EQ(cell("B4")["type"].toString(), "n");
  EXPECT_EQ(cell("C4")["value"].toDouble(), -7);
  EXPECT_EQ(cell("D4")["value"].toString(), "12");  // a text stays a text
  EXPECT_EQ(cell("D4")["type"].toString(), "s");
  EXPECT_EQ(cell("A5")["value"].toString(), "0042");
  EXPECT_EQ(cell("B6")["value"].toString(), "Oʻquvchi bell");  // control character dropped

  EXPECT_EQ(wb["merges"].toArray(), QJsonArray({"B2:D3", "F5:G7"}));
  EXPECT_EQ(cell("F5")["value"].toString(), "tall");
  EXPECT_EQ(cell("H6")["value"].toString(), "beside");
  EXPECT_EQ(cell("E2")["borders"].toString(), "LT");
  // F2 has no left border and neither lower cell has a bottom one: edge 7 belongs to the range as
  // a whole, and edge 9 was not set.
  EXPECT_EQ(cell("F2")["borders"].toString(), "RT");
  EXPECT_EQ(cell("E3")["borders"].toString(), "L");
  EXPECT_EQ(cell("F3")["borders"].toString(), "R");
  EXPECT_EQ(cell("A5")["borders"].toString(), "TB");

  // Colours are set with red in the low byte and read back with red first, so 0x0000FF comes out
  // as FF0000.
  EXPECT_EQ(cell("B2")["font"].toArray(), QJsonArray({"Arial", 14, true, false, "single", "FF0000"}));
  EXPECT_EQ(cell("B2")["fill"].toString(), "0000FF");
  EXPECT_EQ(cell("B2")["halign"].toString(), "right");
  EXPECT_EQ(cell("B2")["valign"].toString(), "center");
  EXPECT_EQ(cell("B2")["rotation"].toInt(), 180);  // -90 is kept as 90 + 90 in the file
  EXPECT_EQ(cell("B6")["font"].toArray()[0].toString(), "Times New Roman");
  EXPECT_TRUE(cell("B6")["fill"].isNull());
  EXPECT_EQ(cell("B6")["halign"].toString(), "justify");
  EXPECT_EQ(cell("B6")["valign"].toString(), "top");
  EXPECT_TRUE(cell("B6")["wrap"].toBool());
  EXPECT_EQ(cell("B4")["numfmt"].toString(), "0.00");
  EXPECT_EQ(cell("D4")["numfmt"].toString(), "#,##0");

  const QJsonObject rows = wb["rows"].toObject();
  EXPECT_EQ(rows["1"].toDouble(), 15.25);
  EXPECT_EQ(rows["2"].toDouble(), 30.5);
  // Row 3 keeps the common height between overridden neighbours, which shows that "A2;A5:A6" did
  // not fill the gap.
  EXPECT_EQ(rows["3"].toDouble(), 15.25);
  EXPECT_EQ(rows["6"].toDouble(), 30.5);
  EXPECT_EQ(rows["7"].toDouble(), 409);
  EXPECT_EQ(rows["40"].toDouble(), 15.25);
  // Widths as the file stores them: characters plus the cell padding, in 1/256 steps.
  EXPECT_NEAR(wb["cols"].toObject()["B"].toDouble(), 10.7109375, 1e-9);
  // At 7 pixels a character plus 5 of padding, 10 characters are 75 pixels; 75 * 256 / 7 is cut to
  // 2742, and 2742 / 256 is 10.7109375. For 6 pixels the same steps give 219 / 256.
  EXPECT_NEAR(wb["cols"].toObject()["C"].toDouble(), 0.85546875, 1e-9);  // 6 pixels
  EXPECT_EQ(wb["breaks"].toArray(), QJsonArray({9, 19}));                // breaks above rows 10 and 20
  const QJsonArray margins = wb["margins"].toArray();
  // Margins are set in points and stored in inches, 72 points to the inch.
  EXPECT_NEAR(margins[0].toDouble(), 26.0 / 72, 1e-9);
  EXPECT_NEAR(margins[1].toDouble(), 13.0 / 72, 1e-9);
  EXPECT_NEAR(margins[2].toDouble(), 39.0 / 72, 1e-9);
  EXPECT_NEAR(margins[3].toDouble(), 52.0 / 72, 1e-9);
  EXPECT_EQ(wb["orientation"].toString(), "landscape");
  EXPECT_FALSE(wb["gridlines"].toBool());
  EXPECT_EQ(wb["selection"].toString(), "A1");

  const QJsonArray images = wb["images"].toArray();
  // This has to stop the function on a wrong count, because the entries are read by index below.
  ASSERT_EQ(images.size(), withPicture ? 2 : 0);
  if (withPicture) {
    // C8 starts at column B's 75 pixels plus column A's 64, row 8 below rows 1-7.
    const QJsonObject p = images[0].toObject();
    // Anchors count from 0, so C8 is column 2, row 7, and B12 further down is column 1, row 11.
    EXPECT_EQ(p["col"].toInt(), 2);
    EXPECT_EQ(p["row"].toInt(), 7);
    EXPECT_EQ(p["format"].toString(), "png");
    EXPECT_EQ(images[1].toObject()["col"].toInt(), 1);
    EXPECT_EQ(images[1].toObject()["row"].toInt(), 11);
  }
}

TEST(XlModel, SaveAsWritesWhatTheCallsMade) {
  // Both ways of writing must give the same cells, so one set of expectations serves both. Each
  // pass gets a new folder and a new model, since Fill adds styles and merges that can't be added
  // twice.
  for (bool withPicture : {false, true}) {  // streamed rows, and the normal mode pictures need
    QTemporaryDir dir;
    Model m;
    Fill(m, withPicture);
    m.app.SetDisplayAlerts(false);
    const QString path = dir.filePath("book.xlsx");
    m.book->SaveAs(path, -4143, 1);
    SCOPED_TRACE(withPicture ? "with pictures" : "without pictures");
    ExpectFilledSheet(ReadWithOpenpyxl(path), withPicture);
  }
}

}  // namespace
}  // namespace talaba
