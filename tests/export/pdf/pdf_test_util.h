#pragma once
// Helpers for the PDF writer tests: building prepared pages, driving the filter through one
// export, and running the independent readers (qpdf, poppler-utils, mupdf-tools, pypdf).

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/error.h"
#include "export/pdf/pdf_export.h"
#include "report/objects.h"
#include "report/prepared_pages.h"
#include "report/report.h"

namespace talaba::pdftest {

struct ToolResult {
  int exitCode = -1;
  QString out;
  QString err;
};

inline ToolResult RunTool(const QString& program, const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(program, args);
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(60000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Runs a short pypdf script with the file name as sys.argv[1]; Debian's interpreter has pypdf.
inline ToolResult PyPdf(const QString& script, const QString& file, const QStringList& extra = {}) {
  return RunTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script, file} + extra);
}

// What mutool says while drawing every page, less its progress lines and its note about its own
// build's colour management; empty when it draws the file without a complaint.
inline QString MutoolComplaints(const QString& file, const QString& image) {
  const ToolResult r = RunTool(QStringLiteral("mutool"), {"draw", "-o", image, file});
  QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  lines.removeIf([](const QString& l) {
    return l.startsWith(QLatin1String("page ")) || l.contains(QLatin1String("ICC support is not available"));
  });
  if (r.exitCode != 0) lines << QStringLiteral("exit status %1").arg(r.exitCode);
  return lines.join(QLatin1Char('\n'));
}

inline QByteArray ReadFile(const QString& name) {
  QFile f(name);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

inline TrpMemoView* AddMemo(TrpComponent& band, double left, double top, double width, double height,
                            const QString& text, const QString& face = QStringLiteral("Arial"),
                            int size = 10) {
  auto memo = std::make_unique<TrpMemoView>();
  memo->Left = left;
  memo->Top = top;
  memo->Width = width;
  memo->Height = height;
  memo->Memo = text.split(QLatin1Char('\n'));
  memo->Font.Name = face;
  memo->Font.SetSize(size);
  return band.Add(std::move(memo));
}

inline std::unique_ptr<TrpReportPage> NewPage() {
  auto page = std::make_unique<TrpReportPage>();
  page->Add(std::make_unique<TrpMasterData>());
  return page;
}

inline TrpComponent& BandOf(TrpReportPage& page) { return *page.Objects().front(); }

// One export over the pages, with the calls in the export loop's order: the page gets its
// margins as Left and Top, the bands and their objects are written in order.
inline void ExportPages(TrpPDFExport& filter, TrpPreparedPages& pages, const QString& file,
                        const std::vector<int>& only = {}) {
  filter.FileName = file;
  filter.ShowDialog = false;
  if (!filter.BeginExport()) return;
  for (int i = 0; i < pages.PageCount(); ++i) {
    if (!only.empty() && std::find(only.begin(), only.end(), i) == only.end()) continue;
    std::unique_ptr<TrpReportPage> page = pages.PageAt(i);
    filter.BeginPage(*page, i);
    page->Left = page->LeftMargin * 3.77953;
    page->Top = page->TopMargin * 3.77953;
    for (const auto& band : page->Objects()) {
      filter.WriteObject(*band);
      for (const auto& object : band->Objects()) filter.WriteObject(*object);
    }
    filter.EndPage(*page, i);
  }
  filter.EndExport();
}

// A report holding the pages, for links and the outline.
struct TestReport {
  TrpReport report;
  TrpPageList* pages = nullptr;
  TestReport() {
    auto list = std::make_unique<TrpPageList>();
    pages = list.get();
    report.SetPreparedPages(std::move(list));
  }
};

// The "n 0 obj" header offsets of a file, checked against its cross-reference table; returns
// a failure text, empty when every line is 20 bytes and every offset points at its header.
inline QString CheckXref(const QByteArray& pdf) {
  const qsizetype start = pdf.lastIndexOf("startxref\r\n");
  if (start < 0) return "no startxref";
  const qsizetype end = pdf.indexOf("\r\n", start + 11);
  const long long xref = pdf.mid(start + 11, end - start - 11).toLongLong();
  if (pdf.mid(xref, 6) != "xref\r\n") return "startxref does not point at the table";
  qsizetype pos = xref + 6;
  const qsizetype lineEnd = pdf.indexOf("\r\n", pos);
  const QList<QByteArray> sub = pdf.mid(pos, lineEnd - pos).split(' ');
  const int count = sub.value(1).toInt();
  pos = lineEnd + 2;
  for (int n = 0; n < count; ++n, pos += 20) {
    const QByteArray line = pdf.mid(pos, 20);
    if (line.size() != 20 || !line.endsWith("\r\n")) return QString("entry %1 is not 20 bytes").arg(n);
    if (n == 0) {
      if (line != "0000000000 65535 f\r\n") return "bad free entry";
      continue;
    }
    const long long offset = line.left(10).toLongLong();
    const QByteArray header = QByteArray::number(n) + " 0 obj\r\n";
    if (pdf.mid(offset, header.size()) != header) return QString("offset of object %1 is wrong").arg(n);
  }
  if (pdf.mid(pos, 9) != "trailer\r\n") return "table does not end before the trailer";
  return {};
}

// The share of inked 4x4 blocks whose darkness differs by more than a third between the two.
inline double Mismatch(const QImage& a, const QImage& b, int shift) {
  const int bw = std::min(a.width(), b.width()) / 4, bh = std::min(a.height(), b.height()) / 4;
  auto ink = [](const QImage& img, int bx, int by, int dx) {
    int sum = 0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const int px = std::clamp(bx * 4 + x + dx, 0, img.width() - 1);
        sum += 255 - qGray(img.pixel(px, by * 4 + y));
      }
    return sum / 16;
  };
  int inked = 0, differing = 0;
  for (int by = 0; by < bh; ++by)
    for (int bx = 0; bx < bw; ++bx) {
      const int ia = ink(a, bx, by, 0), ib = ink(b, bx, by, shift);
      if (ia < 24 && ib < 24) continue;
      ++inked;
      if (std::abs(ia - ib) > 85) ++differing;
    }
  return inked ? double(differing) / inked : 1.0;
}

}  // namespace talaba::pdftest
