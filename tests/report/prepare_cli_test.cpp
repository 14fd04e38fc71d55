// talaba prepare on the command line: its dump of a small database is compared with the
// expected listing, its saved file holds the same pages, and its failures have their status.

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "paths.h"
#include "report/dump.h"
#include "report/prepared_file.h"
#include "sqlite_source.h"

namespace talaba {
namespace {

// A status of -1 is set by the helper below, not by the program, and means that no exit code was
// obtained.
struct Result {
  int status;
  QString out, err;
};

Result Talaba(const QStringList& args) {
  QProcess p;
  // The child starts from the test's own environment, so it shares settings such as the locale,
  // which the date replacement below relies on. The offscreen platform lets it run without a
  // display.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.start(testing::TalabaBinary(), args);
  // waitForFinished also returns false when the process could not be started, so this result
  // covers a missing executable as well as a run longer than a minute. A child still running is
  // killed when p is destroyed.
  if (!p.waitForFinished(60000)) return {-1, {}, QStringLiteral("timed out")};
  QString err = QString::fromUtf8(p.readAllStandardError());
  // Qt may print this notice when it runs as root without a runtime directory. It is removed
  // because the tests compare the error output exactly.
  err.remove(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'\n"));
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), err};
}

// Three students, one with a name longer than its column and letters outside ASCII.
void Fill(testing::StudentDb& db) {
  QSqlQuery q(db.Db());
  // The column name contains a slash and must stay quoted. Values are bound by position, so the
  // addBindValue calls below have to follow this column order.
  q.prepare(QStringLiteral("insert into Talaba (\"Familiya/Ism\", Kurs, Fakultet, Sana) values (?, ?, ?, ?)"));
  const struct {
    const char* name;
    int kurs;
    const char* fakultet;
  } rows[] = {{"Qodirova Sitora", 4, "Filologiya"},
              {"Joʻrayev Oʻktam", 1, "Jismoniy ma'daniyat"},
              {"Abdurahmonov Abdulazizxon Abdurashidovich Toshkentlik", 3, "Tarix \"va\" arxeologiya"}};
  for (const auto& r : rows) {
    q.addBindValue(QString::fromUtf8(r.name));
    q.addBindValue(r.kurs);
    q.addBindValue(QString::fromUtf8(r.fakultet));
    q.addBindValue(QDate(2005, 9, 1));
    // A fatal assertion needs a function returning void, and it leaves only Fill, not the test
    // that called it.
    ASSERT_TRUE(q.exec());
  }
}

TEST(PrepareCommand, DumpsTheStudentReportAsExpected) {
  testing::StudentDb db;
  Fill(db);
  const Result r = Talaba({QStringLiteral("prepare"), QStringLiteral("--db"), db.Path(), QStringLiteral("--dump")});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, QString());
  // The date of the run is the one thing that changes.
  QString dump = r.out;
  // Both processes format the date with the system locale, so the text searched for here matches
  // what the child printed. The fixture holds the placeholder in its place.
  dump.replace(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), QStringLiteral("<DATE>"));
  QFile expected(testing::SourceDir() + QStringLiteral("/tests/fixtures/report/prepare_three_students.txt"));
  ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
  EXPECT_EQ(dump.toStdString(), QString::fromUtf8(expected.readAll()).toStdString());

  // The saved file holds the same pages.
  QTemporaryDir dir;
  const QString tpr = dir.filePath(QStringLiteral("students.tpr"));
  const Result saved =
      Talaba({QStringLiteral("prepare"), QStringLiteral("--db"), db.Path(), QStringLiteral("--output"), tpr});
  ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
  EXPECT_EQ(saved.err, QStringLiteral("1 page prepared\n"));
  // The comparison uses the untouched output of the first run, not the copy with the date
  // replaced, because the reloaded pages contain the real date.
  EXPECT_EQ(DumpPreparedPages(*LoadPreparedPages(tpr)), r.out);
}

TEST(PrepareCommand, FailuresHaveTheirStatusAndMessage) {
  QTemporaryDir dir;
  const QString bad = dir.filePath(QStringLiteral("bad.xml"));
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The unknown element stands on the third line of this text, which is the line number the
  // expected message names.
  f.write("<TrpReport>\n  <TrpReportPage Name=\"P\">\n    <TrpBogusView/>\n  </TrpReportPage>\n</TrpReport>\n");
  // Closing writes the buffered text out before the child process opens the file.
  f.close();
  const QString missing = dir.filePath(QStringLiteral("missing.db"));
  // A status of 2 stands for a wrong command line, 1 for a run that fails on its input, and 0 for
  // success. The last case is a success that still writes to the error output, because the page
  // count is reported there.
  const struct {
    QStringList args;
    int status;
    QString err;
  } cases[] = {
      {{QStringLiteral("prepare"), QStringLiteral("--bogus")}, 2,
       QStringLiteral("error: unknown option --bogus (see talaba --help)\n")},
      {{QStringLiteral("prepare"), QStringLiteral("extra")}, 2, QStringLiteral("error: unexpected argument extra (see talaba --help)\n")},
      {{QStringLiteral("prepare"), QStringLiteral("--db"), missing}, 1,
       QStringLiteral("error: Could not find file '%1'.\n").arg(missing)},
      {{QStringLiteral("prepare"), QStringLiteral("--template"), bad}, 1,
       QStringLiteral("error: %1, line 3: unknown class \"TrpBogusView\"\n").arg(bad)},
      {{QStringLiteral("prepare"), QStringLiteral("--template"), testing::TemplatePath("showcase.xml")}, 0,
       QStringLiteral("5 pages prepared\n")},
  };
  for (const auto& c : cases) {
    const Result r = Talaba(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(r.err.toStdString(), c.err.toStdString());
  }
}

}  // namespace
}  // namespace talaba
