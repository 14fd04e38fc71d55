// The start-up probe that bench/run times the main window with: the application opens on a
// table of students, reports when the grid has painted its first rows, and ends by itself.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/external_tools.h"

namespace talaba {
namespace {

TEST(StartupProbe, ReportsTheFirstPaintedRowsAndQuits) {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("s.db"));
  test::SeedStudents(db, 3000);
  qputenv("TALABA_MEASURE_STARTUP", "1");
  const test::ToolResult r = test::RunTool(qEnvironmentVariable("TALABA_BINARY"), {QStringLiteral("--db"), db},
                                           {}, 60000);
  qunsetenv("TALABA_MEASURE_STARTUP");
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^startup-ms (\\d+\\.\\d)\\n$")).match(r.out);
  ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
  EXPECT_GT(m.captured(1).toDouble(), 0.0);
}

}  // namespace
}  // namespace talaba
