// The two templates of the system prepared by the engine and exported to workbooks: the student
// report over a real SQLite table and the showcase of every object kind, read back by openpyxl
// and LibreOffice.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>

#include "export/excel/xls_export.h"
#include "export/export_loop.h"
#include "report/engine.h"
#include "report/report.h"
#include "report/sqlite_source.h"
#include "report/template_reader.h"
#include "xlsx_reader.h"

namespace talaba {
namespace {

using testing::ConvertWithLibreOffice;
using testing::ReadWithOpenpyxl;

// The path starts at the source directory, so the tests read the templates kept in the tree.
std::shared_ptr<const TrpTemplate> Template(const char* name) {
  return LoadTemplate(test::SourceDir() + QStringLiteral("/templates/") + QLatin1String(name));
}

// Prepares a template into the report's pages.
void Prepare(TrpReport& report, const char* name, TrpDataSource* students) {
  // The key is the dataset name the engine is given. Without a student source the map stays empty,
  // which is how the showcase runs.
  QHash<QString, TrpDataSource*> sources;
  if (students) sources.insert(QStringLiteral("rpDBDataset1"), students);
  TrpEngine engine(Template(name), sources);
  auto pages = std::make_unique<TrpCompactPages>();
  engine.Run(*pages);
  // The engine fills the pages by reference, so ownership moves to the report only after Run has
  // returned.
  report.SetPreparedPages(std::move(pages));
  // An export error then leaves ExportPages as an exception and fails the test, instead of opening
  // a message box.
  report.SilentMode = TrpSilentMode::simReThrow;
  report.ShowProgress = false;
}

void Export(TrpReport& report, TrpXLSExport& f, const QString& path) {
  f.ShowDialog = false;
  f.ShowProgress = false;
  f.FileName = path;
  ExportPages(report, f);
}

// Takes the number after "Pages:" in the output of pdfinfo. Without such a line the result is -1,
// which is below every count the tests expect.
int PdfPages(const QString& pdf) {
  for (const QString& line : test::RunTool(QStringLiteral("pdfinfo"), {pdf}).out.split(u'\n'))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

class XlsTemplates : public ::testing::Test {
 protected:
  // The C locale keeps number and date texts the same on each machine; TearDown puts the system
  // locale back for later tests.
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
  QTemporaryDir dir;
};

TEST_F(XlsTemplates, StudentReportHasEveryStudentAndThePagesBreaks) {
  testing::StudentDb db;
  db.Add(130);
  for (bool fast : {true, false}) {
    SCOPED_TRACE(fast ? "fast" : "cell by cell");
    testing::SqlSource source(db.Db());
    TrpReport report;
    Prepare(report, "students.xml", &source);
    const int pages = report.PreparedPages().PageCount();
    // The break check below means little for a one-page report, so the list has to span several
    // pages first.
    ASSERT_GE(pages, 3);
    TrpXLSExport f;
    f.FastExport = fast;
    Export(report, f, dir.filePath(fast ? "fast.xlsx" : "cells.xlsx"));
    const QJsonObject wb = ReadWithOpenpyxl(f.FileName);
    // Row by row: the name of student k (ID k + 1) stands in the row that starts with the ID.
    QHash<int, QHash<QString, QJsonValue>> rows;
    const QJsonObject cells = wb["cells"].toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
      const QString ref = it.key();
      // Splits a reference at its first digit: "B12" gives column "B" and row 12.
      const qsizetype digit = ref.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
      rows[ref.mid(digit).toInt()].insert(ref.left(digit), it.value().toObject()["value"]);
    }
    int found = 0;
    for (const auto& row : rows) {
      bool ok = false;
      // The ID may read back as a number or as text, and going through QVariant accepts both.
      // Title and header rows do not parse and are skipped.
      const int id = row.value("A").toVariant().toString().toInt(&ok);
      if (!ok || id < 1) continue;
      bool named = false;
      // The name may stand in any column of the row; ID 1 looks for "Talaba 0".
      for (const QJsonValue& v : row) named |= v.toString() == QStringLiteral("Talaba %1").arg(id - 1);
      EXPECT_TRUE(named) << id;
      ++found;
    }
    EXPECT_EQ(found, 130);
    // The last page ends with a break too, so the count is pages and not pages - 1.
    EXPECT_EQ(wb["breaks"].toArray().size(), pages);
    if (!fast) continue;
    const QString csv = ConvertWithLibreOffice(f.FileName, "csv");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The quotes belong to the search: without them "Talaba 1" would also be found inside "Talaba
    // 10".
    for (int k = 0; k < 130; ++k) EXPECT_TRUE(text.contains(QStringLiteral("\"Talaba %1\"").arg(k))) << k;
    const QString pdf = ConvertWithLibreOffice(f.FileName, "pdf");
    EXPECT_GE(PdfPages(pdf), pages);
  }
}

TEST_F(XlsTemplates, ShowcaseKeepsItsPictures) {
  for (bool fast : {true, false}) {
    SCOPED_TRACE(fast ? "fast" : "cell by cell");
    TrpReport report;
    Prepare(report, "showcase.xml", nullptr);
    TrpXLSExport f;
    f.FastExport = fast;
    f.GridLines = false;
    Export(report, f, dir.filePath(fast ? "showcase-fast.xlsx" : "showcase-cells.xlsx"));
    const QJsonObject wb = ReadWithOpenpyxl(f.FileName);
    // A lower bound, so the template may hold more pictures without failing the test.
    EXPECT_GE(wb["images"].toArray().size(), 3);
    EXPECT_FALSE(wb["gridlines"].toBool());
    EXPECT_EQ(wb["breaks"].toArray().size(), report.PreparedPages().PageCount());
    EXPECT_GT(wb["cells"].toObject().size(), 20);
    EXPECT_GE(PdfPages(ConvertWithLibreOffice(f.FileName, "pdf")), 1);
  }
}

}  // namespace
}  // namespace talaba
