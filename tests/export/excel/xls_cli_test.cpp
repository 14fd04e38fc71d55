// `talaba export xlsx` end to end: a seeded database, the built executable, and the workbook as
// openpyxl reads it.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "report/engine.h"
#include "report/sqlite_source.h"
#include "report/template_reader.h"
#include "xlsx_reader.h"

namespace talaba {
namespace {

using testing::ReadWithOpenpyxl;

// The students of the database by ID, and the page count of their report.
struct Seeded {
  QHash<QString, QString> names;
  int pages = 0;
};

// Runs the report engine directly on the same database, without the command line, so the expected
// names and page count don't come from the command under test.
Seeded ReadBack(const QString& path) {
  Seeded s;
  // Qt keeps connections in a table by name, so a fresh UUID keeps this one from replacing another
  // connection that is still open.
  const QString connection = QUuid::createUuid().toString();
  {
    // The inner block exists for its end: db, q and source must be gone before removeDatabase
    // runs, because Qt warns about a connection still in use and leaves its queries unusable.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    q.exec(QStringLiteral("select ID, \"Familiya/Ism\" from Talaba"));
    while (q.next()) s.names.insert(q.value(0).toString(), q.value(1).toString());
    testing::SqlSource source(db);
    TrpEngine engine(LoadTemplate(test::SourceDir() + QStringLiteral("/templates/students.xml")),
                     {{QStringLiteral("rpDBDataset1"), &source}});
    TrpCompactPages pages;
    engine.Run(pages);
    s.pages = pages.PageCount();
  }
  QSqlDatabase::removeDatabase(connection);
  return s;
}

// Row number -> column letters -> value.
QHash<int, QHash<QString, QString>> Rows(const QJsonObject& wb) {
  QHash<int, QHash<QString, QString>> rows;
  const QJsonObject cells = wb["cells"].toObject();
  static const QRegularExpression digit(QStringLiteral("[0-9]"));
  for (auto it = cells.begin(); it != cells.end(); ++it) {
    // Splits a key at its first digit: "B12" gives d = 1, so the letters are "B" and the row is
    // 12.
    const qsizetype d = it.key().indexOf(digit);
    rows[it.key().mid(d).toInt()].insert(it.key().left(d),
                                         it.value().toObject()["value"].toVariant().toString());
  }
  return rows;
}

TEST(XlsCommandLine, ExportsEverySeededStudentWithThePageBreaks) {
  QTemporaryDir dir;
  const QString db = dir.filePath("x.db");
  test::SeedStudents(db, 250);
  const Seeded seeded = ReadBack(db);
  ASSERT_EQ(seeded.names.size(), 250);
  // Pages 2-3 are exported further down, so the report must be long enough for that range to be a
  // real part of it.
  ASSERT_GE(seeded.pages, 5);

  const QString out = dir.filePath("s.xlsx");
  const test::ToolResult r = test::RunTalaba({"export", "xlsx", "--db", db, "--output", out});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject wb = ReadWithOpenpyxl(out);
  int found = 0;
  for (const auto& row : Rows(wb)) {
    // Rows whose column A holds no student ID, such as headings, are skipped; the count after the
    // loop makes sure that no student was skipped with them.
    const auto it = seeded.names.constFind(row.value("A"));
    if (it == seeded.names.constEnd()) continue;
    bool named = false;
    // The name may stand in any column of the row, so the test doesn't depend on the layout of the
    // template.
    for (const QString& v : row) named |= v == *it;
    EXPECT_TRUE(named) << row.value("A").toStdString();
    ++found;
  }
  EXPECT_EQ(found, 250);
  // Each page is followed by a break, the last one included, so the count equals the pages and not
  // the pages minus one.
  EXPECT_EQ(wb["breaks"].toArray().size(), seeded.pages);

  // Settings and page ranges reach the filter.
  const QString two = dir.filePath("two.xlsx");
  ASSERT_EQ(test::RunTalaba({"export", "xlsx", "--db", db, "--output", two, "--pages", "2-3", "--set",
                             "FastExport=False", "--set", "GridLines=False"})
                .exitCode,
            0);
  const QJsonObject wb2 = ReadWithOpenpyxl(two);
  // Two pages in the range give two breaks, by the same rule as above.
  EXPECT_EQ(wb2["breaks"].toArray().size(), 2);
  EXPECT_FALSE(wb2["gridlines"].toBool());

  // A folder that does not exist is an error with a message.
  const test::ToolResult bad =
      test::RunTalaba({"export", "xlsx", "--db", db, "--output", dir.filePath("no/s.xlsx")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_TRUE(bad.err.contains("error: The workbook could not be saved")) << bad.err.toStdString();
}

}  // namespace
}  // namespace talaba
