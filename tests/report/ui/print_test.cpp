// Printing on a real CUPS queue with a PDF printer (scripts/start-cups): the prepared pages go
// through our printing code to the queue, and the PDF that comes out is read back with
// pdftotext. Without the queue the test is skipped, or fails when TALABA_REQUIRE_SERVICES=1.

#include "report/ui/printing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <iostream>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThread>

#include "core/error.h"
#include "report/objects.h"
#include "report/prepared_pages.h"
#include "report/report.h"

namespace talaba {
namespace {

QString QueueName() { return qEnvironmentVariable("TALABA_CUPS_QUEUE", "TalabaPDF"); }
QString OutputFolder() { return qEnvironmentVariable("TALABA_CUPS_PDF_DIR", "/var/spool/talaba-pdf"); }

bool QueueMissing() {
  if (!QPrinterInfo::printerInfo(QueueName()).isNull()) return false;
  if (qEnvironmentVariable("TALABA_REQUIRE_SERVICES") == "1")
    ADD_FAILURE() << "no CUPS queue " << QueueName().toStdString() << " (run scripts/start-cups)";
  return true;
}

std::unique_ptr<TrpPageList> TwoPages(const QString& token) {
  auto pages = std::make_unique<TrpPageList>();
  for (int i = 0; i < 2; ++i) {
    auto page = std::make_unique<TrpReportPage>();
    if (i == 1) {  // a landscape page among portrait ones
      page->PaperWidth = 297;
      page->PaperHeight = 210;
      page->Orientation = TPrinterOrientation::poLandscape;
      page->UpdateSize();
    }
    auto* band = page->Add(std::make_unique<TrpMasterData>());
    band->Width = 700;
    band->Height = 30;
    auto memo = std::make_unique<TrpMemoView>();
    memo->Width = 600;
    memo->Height = 24;
    memo->Font.SetHeight(-16);
    memo->Memo = QStringList{QStringLiteral("%1 page %2 of [TOTALPAGES#]").arg(token).arg(i + 1)};
    band->Add(std::move(memo));
    pages->Append(std::move(page));
  }
  return pages;
}

QString WaitForOutput(const QString& token) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000) {
    const QStringList files = QDir(OutputFolder()).entryList({"*" + token + "*.pdf"}, QDir::Files);
    if (!files.isEmpty()) {
      const QString path = QDir(OutputFolder()).filePath(files.first());
      // The backend writes the file in place; wait until its size settles.
      const qint64 size = QFileInfo(path).size();
      QThread::msleep(300);
      if (size > 0 && QFileInfo(path).size() == size) return path;
    }
    QThread::msleep(200);
  }
  return QString();
}

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The box of the dark pixels of a page, rendered by poppler at 72 dots per inch: points from
// the paper's top-left corner.
QRect InkBox(const QString& pdf, int page) {
  QTemporaryDir dir;
  const QString stem = dir.filePath("page");
  QProcess::execute("pdftoppm", {"-r", "72", "-gray", "-singlefile", "-f", QString::number(page), "-l",
                                 QString::number(page), pdf, stem});
  const QImage image(stem + ".pgm");
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

// Whether the PDF carries fonts, so that its text can be read back.
bool HasFonts(const QString& pdf) { return RunTool("pdffonts", {pdf}).count(u'\n') > 2; }

TEST(Printing, PrintsThePreparedPagesOnTheCupsQueue) {
  if (QueueMissing()) GTEST_SKIP() << "no CUPS queue " << QueueName().toStdString();
  const QString token = QStringLiteral("talabaprint%1x%2")
                            .arg(QCoreApplication::applicationPid())
                            .arg(QDateTime::currentMSecsSinceEpoch());
  TrpReport report;
  report.Name = token;
  report.SetPreparedPages(TwoPages(token));
  PrintPagesOn(report, QueueName());

  const QString pdf = WaitForOutput(token);
  ASSERT_FALSE(pdf.isEmpty()) << "no PDF in " << OutputFolder().toStdString();
  const QString info = RunTool("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.toStdString();
  // The text line of the first page is printed where the page puts it: at the margins (28
  // points). The print system turns the landscape page onto the queue's portrait paper.
  const QRect ink = InkBox(pdf, 1);
  EXPECT_NEAR(ink.left(), 28.35 + 1.5, 3);
  EXPECT_NEAR(ink.top(), 28.35 + 3, 4);
  EXPECT_LT(ink.height(), 16);  // one line of 16 pixels = 12 points
  EXPECT_GT(ink.width(), 200);
  EXPECT_FALSE(InkBox(pdf, 2).isEmpty());
  // Read back as text when the print carries its fonts. Text drawn as outlines (glyph runs of
  // fonts that Qt's PDF output cannot embed) has nothing for pdftotext to read.
  if (HasFonts(pdf)) {
    const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains(token + " page 1 of 2")) << text.toStdString();
    EXPECT_TRUE(text.contains(token + " page 2 of 2")) << text.toStdString();
  } else {
    std::cerr << "note: the printed text is drawn as outlines; pdftotext cannot read it back\n";
  }
  if (!::testing::Test::HasFailure()) QFile::remove(pdf);
}

// The printer's own PDF output shows what we hand to the print system: every page on paper of
// its own size and orientation, its text where the page puts it.
TEST(Printing, EachPageOnItsOwnPaper) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("printed.pdf");
  TrpReport report;
  report.SetPreparedPages(TwoPages("Talaba"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  PrintPreparedPages(report, printer);
  const QString sizes = RunTool("pdfinfo", {"-f", "1", "-l", "2", pdf});
  EXPECT_TRUE(sizes.contains(QRegularExpression("Page\\s+1 size:\\s+595(\\.\\d+)? x 84[12]"))) << sizes.toStdString();
  EXPECT_TRUE(sizes.contains(QRegularExpression("Page\\s+2 size:\\s+84[12](\\.\\d+)? x 595"))) << sizes.toStdString();
  // The memo lies at the margins (10 mm = 28.35 points) from the paper's corner.
  const QRect ink = InkBox(pdf, 2);
  EXPECT_NEAR(ink.left(), 28.35 + 1.5, 3);  // GapX 2 pixels = 1.5 points
  EXPECT_NEAR(ink.top(), 28.35 + 3, 4);
  EXPECT_LT(ink.height(), 16);
}

TEST(Printing, RefusesAPrinterThatDoesNotExist) {
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    if (qEnvironmentVariable("TALABA_REQUIRE_SERVICES") == "1") FAIL() << "no printers (run scripts/start-cups)";
    TrpReport report;
    try {
      PrintPagesOn(report, "");
      FAIL() << "printed without printers";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), "No printers installed on your system");
    }
    return;
  }
  TrpReport report;
  report.SetPreparedPages(TwoPages("x"));
  try {
    PrintPagesOn(report, "NoSuchPrinter-Talaba");
    FAIL() << "printed on a printer that does not exist";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Printer selected is not valid");
  }
}

}  // namespace
}  // namespace talaba
