/*
 * Runs child processes to completion and hands their exit code and output to the tests. Each
 * helper that starts a program goes through RunTool, so a failed start, a timeout and a crash all
 * give exit code -1. Paths come from environment variables that main defaults before the tests
 * run.
 */
#include "support/external_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace talaba::test {

ToolResult RunTool(const QString& program, const QStringList& args, const QByteArray& input, int timeoutMs) {
  QProcess p;
  p.start(program, args);
  ToolResult result;
  if (!p.waitForStarted(30000)) {
    result.err = QStringLiteral("%1 did not start").arg(program);
    return result;
  }
  if (!input.isEmpty()) p.write(input);
  // Sends end of file, without which a program reading standard input to its end would wait until
  // the timeout.
  p.closeWriteChannel();
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    // Reaps the killed process before p is destroyed.
    p.waitForFinished();
    result.err = QStringLiteral("%1 timed out").arg(program);
    return result;
  }
  result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  result.out = QString::fromUtf8(p.readAllStandardOutput());
  result.err = QString::fromUtf8(p.readAllStandardError());
  return result;
}

ToolResult RunPython(const QString& script, const QStringList& args) {
  return RunTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
}

ToolResult RunTalaba(const QStringList& args) { return RunTool(qEnvironmentVariable("TALABA_BINARY"), args); }

QString SourceDir() { return qEnvironmentVariable("TALABA_SOURCE_DIR"); }

QString ConvertWithOffice(const QString& input, const QString& format, const QString& extension, QString* log) {
  // Must outlive the run below, as its destructor deletes the folder.
  QTemporaryDir profile;
  const QFileInfo info(input);
  const ToolResult r = RunTool(QStringLiteral("soffice"),
                               {QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                                QStringLiteral("--outdir"), info.absolutePath(), info.absoluteFilePath()});
  if (log) *log = r.out + r.err;
  // Only the last suffix is replaced: "a.b.xlsx" with "pdf" gives "a.b.pdf", beside the input.
  const QString output = info.absolutePath() + u'/' + info.completeBaseName() + u'.' + extension;
  return r.exitCode == 0 && QFileInfo::exists(output) ? output : QString();
}

void SeedStudents(const QString& path, int count, int seed) {
  const ToolResult r = RunTalaba({QStringLiteral("seed"), QStringLiteral("--db"), path, QStringLiteral("--count"),
                                  QString::number(count), QStringLiteral("--seed"), QString::number(seed)});
  // A failure here returns from this function only; the calling test continues.
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
}

}  // namespace talaba::test
