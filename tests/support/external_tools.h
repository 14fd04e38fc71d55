#pragma once
// Programs we did not write, run by the tests to read what Talaba writes: qpdf, poppler, mupdf,
// LibreOffice, Python with openpyxl and pypdf; and the built talaba executable itself.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace talaba::test {

struct ToolResult {
  int exitCode = -1;  // -1 when the program did not start or crashed
  QString out;
  QString err;
};

ToolResult RunTool(const QString& program, const QStringList& args, const QByteArray& input = {},
                   int timeoutMs = 300000);

// Debian's Python, which has openpyxl and pypdf: `python3 -c script args...`.
ToolResult RunPython(const QString& script, const QStringList& args = {});

// The built talaba executable with the arguments.
ToolResult RunTalaba(const QStringList& args);

// The source tree (templates, fixtures).
QString SourceDir();

// Converts a document with LibreOffice headless into the folder of the output path; format is a
// LibreOffice filter such as "pdf", "txt:Text (encoded):UTF8" or "csv". Each call has its own
// profile, so tests may run in parallel. Returns the converted file's path, empty on failure
// (with LibreOffice's output in *log).
QString ConvertWithOffice(const QString& input, const QString& format, const QString& extension,
                          QString* log = nullptr);

// A SQLite database at path with count seeded students.
void SeedStudents(const QString& path, int count, int seed = 1);

}  // namespace talaba::test
