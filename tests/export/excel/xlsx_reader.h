#pragma once
// Reading written workbooks back with programs we did not write: openpyxl (through a small
// script that prints what it reads as JSON) and LibreOffice headless (to CSV or PDF).

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUuid>
#include <gtest/gtest.h>

// Readable failures for texts and JSON values.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QJsonArray& a, std::ostream* os) { *os << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString(); }

namespace talaba::testing {

inline QString SourceDir() { return qEnvironmentVariable("TALABA_SOURCE_DIR", QStringLiteral(TALABA_TEST_SOURCE_DIR)); }
inline QString TalabaBinary() { return qEnvironmentVariable("TALABA_BINARY", QStringLiteral(TALABA_TEST_BINARY)); }

// The first sheet of a workbook as openpyxl reads it; a workbook it cannot read fails the test.
inline QJsonObject ReadWithOpenpyxl(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {SourceDir() + QStringLiteral("/tests/export/excel/xlsx_dump.py"), path});
  p.waitForFinished(120000);
  const QByteArray out = p.readAllStandardOutput();
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(out).object();
}

// Converts a workbook with LibreOffice headless into the folder `outDir` ("csv" or "pdf") and
// returns the converted file's path (empty on failure). Each call has a profile of its own,
// so tests running in parallel do not share one.
inline QString ConvertWithLibreOffice(const QString& path, const QString& format, const QString& outDir) {
  const QString profile = QDir::temp().filePath(QStringLiteral("talaba-lo-") + QUuid::createUuid().toString(QUuid::Id128));
  QProcess p;
  QStringList args{QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--headless"),
                   QStringLiteral("--convert-to")};
  // CSV: UTF-8, comma-separated, values as shown.
  args << (format == QLatin1String("csv") ? QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1") : format);
  args << QStringLiteral("--outdir") << outDir << path;
  p.start(QStringLiteral("soffice"), args);
  p.waitForFinished(300000);
  QDir(profile).removeRecursively();
  const QString out = QDir(outDir).filePath(QFileInfo(path).completeBaseName() + u'.' + format);
  return QFileInfo::exists(out) ? out : QString();
}

}  // namespace talaba::testing
