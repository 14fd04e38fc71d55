// The talaba program's command line, run as a user runs it: exit statuses, help, and the seed
// verb checked with the sqlite3 program.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "db/schema.h"
#include "db/test_database.h"

namespace talaba::testing {
namespace {

struct Outcome {
  int status = -1;
  QString out;
  QString err;
};

Outcome Execute(const QString& program, const QStringList& args) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");  // the verbs must not need a display
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  process.setProcessEnvironment(env);
  process.start(program, args);
  Outcome run;
  if (!process.waitForFinished(60000)) {
    ADD_FAILURE() << program.toStdString() << " did not finish: " << process.errorString().toStdString();
    return run;
  }
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

Outcome Talaba(const QStringList& args) { return Execute(qEnvironmentVariable("TALABA_BINARY"), args); }
Outcome Sqlite(const QString& file, const QString& sql) { return Execute("sqlite3", {file, sql}); }

TEST(CommandLine, ExitStatusesAndMessages) {
  QTemporaryDir dir;
  const struct {
    QStringList args;
    int status;
    const char* err;  // a part of stderr; nullptr: empty
  } cases[] = {
      {{"--help"}, 0, nullptr},
      {{"--version"}, 0, nullptr},
      {{"frobnicate"}, 2, "error: unknown command frobnicate"},
      {{"seed", "--db", dir.filePath("a.db")}, 2, "error: --count is required"},
      {{"seed", "--db", dir.filePath("a.db"), "--count", "many"}, 2, "error: --count must be a whole number"},
      {{"seed", "--db", dir.filePath("a.db"), "--count", "5", "--colour", "red"}, 2, "error: unknown option --colour"},
      {{"seed", "--db", "/proc/talaba/a.db", "--count", "5"}, 1, "error: Cannot create the folder /proc/talaba"},
      {{"seed", "--db", "postgresql://ali:s3cret@127.0.0.1:1/talaba", "--count", "5"}, 1,
       "error: Cannot open the database postgresql://ali:***@127.0.0.1:1/talaba"},
      {{"--db", dir.filePath("a.db"), "extra"}, 2, "error: unknown command extra"},
      {{"--db", dir.filePath("a.db")}, 1, "error: no display"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Outcome run = Talaba(c.args);
    EXPECT_EQ(run.status, c.status);
    QString err = run.err;
    err.remove(QRegularExpression("QStandardPaths: [^\n]*\n"));
    if (c.err) {
      EXPECT_TRUE(err.startsWith(c.err)) << err.toStdString();
      EXPECT_FALSE(err.contains("s3cret"));
    } else {
      EXPECT_EQ(err, "");
    }
  }
  const QString help = Talaba({"--help"}).out;
  for (const char* verb : {"talaba [--db DB]", "talaba seed --db DB --count N [--seed S]", "talaba prepare",
                           "talaba export FORMAT", "talaba print", "talaba --help, talaba --version", "Exit status"}) {
    EXPECT_TRUE(help.contains(verb)) << verb;
  }
  EXPECT_TRUE(Talaba({"--version"}).out.startsWith("talaba "));
}

TEST(CommandLine, SeedCreatesTheTableAndAddsDeterministicStudents) {
  QTemporaryDir dir;
  const QString a = dir.filePath("new folder/a.db");
  const QString b = dir.filePath("b.db");
  const QString c = dir.filePath("c.db");
  ASSERT_EQ(Talaba({"seed", "--db", a, "--count", "100"}).status, 0);
  EXPECT_EQ(Sqlite(a, "select count(*) from Talaba").out, "100\n");
  EXPECT_EQ(Sqlite(a, "select group_concat(name, ',') from pragma_table_info('Talaba')").out,
            "ID,Familiya/Ism,Kurs,Fakultet,Sana\n");
  ASSERT_EQ(Talaba({"seed", "--db", a, "--count", "50"}).status, 0);  // adds to what is there
  EXPECT_EQ(Sqlite(a, "select count(*), min(\"ID\"), max(\"ID\") from Talaba").out, "150|1|150\n");

  const QString rows = "select \"Familiya/Ism\", \"Kurs\", \"Fakultet\" from Talaba order by \"ID\"";
  ASSERT_EQ(Talaba({"seed", "--db", b, "--count", "2000", "--seed", "42"}).status, 0);
  ASSERT_EQ(Talaba({"seed", "--db", c, "--count", "2000", "--seed", "42"}).status, 0);
  const QString students = Sqlite(b, rows).out;
  EXPECT_EQ(students, Sqlite(c, rows).out);
  ASSERT_EQ(Talaba({"seed", "--db", c, "--count", "2000", "--seed", "43"}).status, 0);
  EXPECT_NE(Sqlite(c, rows + " limit 2000 offset 2000").out, students);

  const QStringList lines = students.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2000);
  QSet<QString> faculties, courses;
  int turned_comma = 0, apostrophe = 0;
  for (const QString& line : lines) {
    const QStringList f = line.split('|');
    ASSERT_EQ(f.size(), 3) << line.toStdString();
    EXPECT_EQ(f[0].split(' ').size(), 2) << "surname and given name: " << line.toStdString();
    // Only the Uzbek letter signs, never a quote mark standing in for them.
    EXPECT_FALSE(f[0].contains('\'') || f[0].contains(QChar(0x2018)) || f[0].contains(QChar(0x2019)));
    turned_comma += f[0].contains(QChar(0x02BB));
    apostrophe += f[0].contains(QChar(0x02BC));
    courses << f[1];
    faculties << f[2];
  }
  EXPECT_GT(turned_comma, 100);  // oʻ and gʻ
  EXPECT_GT(apostrophe, 20);     // the apostrophe sign
  EXPECT_EQ(courses, QSet<QString>({"1", "2", "3", "4"}));
  EXPECT_EQ(faculties, QSet<QString>(FacultyNames().begin(), FacultyNames().end()));
  EXPECT_EQ(Sqlite(b, "select count(*) from Talaba where \"Sana\" = date('now', 'localtime')").out, "2000\n");
}

TEST(CommandLine, SeedFillsAPostgreSQLDatabase) {
  TestDatabase db(Engine::PostgreSQL);
  TALABA_REQUIRE_DATABASE(db);
  const Outcome run = Talaba({"seed", "--db", db.Url(), "--count", "300", "--seed", "42"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_FALSE(run.out.contains(ParseDatabase(db.Url()).Password));
  EXPECT_EQ(db.StoredNames().size(), 300);
  // The same students as in SQLite for the same seed.
  QTemporaryDir dir;
  ASSERT_EQ(Talaba({"seed", "--db", dir.filePath("x.db"), "--count", "300", "--seed", "42"}).status, 0);
  const QStringList sqlite_names =
      Sqlite(dir.filePath("x.db"), "select \"Familiya/Ism\" from Talaba order by \"ID\"").out.split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(db.StoredNames(), sqlite_names);
}

}  // namespace
}  // namespace talaba::testing
