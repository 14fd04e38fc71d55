#pragma once
// Reading written workbooks back with programs we did not write: openpyxl, through a small
// script that prints what it reads as JSON, and LibreOffice headless (to CSV or PDF).

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "support/external_tools.h"

// Readable failures for texts and JSON values.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QJsonArray& a, std::ostream* os) {
  *os << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
}

namespace talaba::testing {

// The first sheet of a workbook as openpyxl reads it; a workbook it cannot read fails the test.
inline QJsonObject ReadWithOpenpyxl(const QString& path) {
  const test::ToolResult r =
      test::RunTool(QStringLiteral("/usr/bin/python3"),
                    {test::SourceDir() + QStringLiteral("/tests/export/excel/xlsx_dump.py"), path});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

// The workbook converted by LibreOffice beside it ("csv": UTF-8, comma-separated, texts quoted;
// "pdf"); the converted file's path, empty on failure.
inline QString ConvertWithLibreOffice(const QString& path, const QString& format) {
  const QString filter =
      format == QLatin1String("csv") ? QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1") : format;
  QString log;
  const QString out = test::ConvertWithOffice(path, filter, format, &log);
  EXPECT_FALSE(out.isEmpty()) << log.toStdString();
  return out;
}

}  // namespace talaba::testing
