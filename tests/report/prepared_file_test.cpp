// Prepared report files: what is saved comes back the same, and damaged or truncated files
// are refused with a clear message, leaving the report's pages as they were.

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "paths.h"

#include "core/error.h"
#include "report/dump.h"
#include "report/engine.h"
#include "report/prepared_file.h"
#include "report/report.h"
#include "report/template_reader.h"
#include "report/template_writer.h"
#include "sqlite_source.h"

namespace talaba {
namespace {

QString TemplatePath(const char* name) {
  return testing::SourceDir() + QStringLiteral("/templates/") + QLatin1String(name);
}

// The showcase template is run with no datasets, so these pages need no database.
std::unique_ptr<TrpCompactPages> Showcase() {
  auto pages = std::make_unique<TrpCompactPages>();
  TrpEngine(LoadTemplate(TemplatePath("showcase.xml")), {}).Run(*pages);
  return pages;
}

// Every property of every object of a page, as the template writer spells them out.
QByteArray PageXml(std::unique_ptr<TrpReportPage> page) {
  // The page is moved into a one-page template because the writer takes whole templates. Comparing
  // the resulting bytes covers properties without naming them one by one here.
  TrpTemplate t;
  t.Pages.push_back(std::move(page));
  return WriteTemplate(t);
}

void ExpectSamePages(const TrpCompactPages& a, const TrpCompactPages& b) {
  // The sizes are fatal assertions because the loops after them index both sides with the same
  // number.
  ASSERT_EQ(a.PageCount(), b.PageCount());
  for (int i = 0; i < a.PageCount(); ++i) EXPECT_EQ(PageXml(a.PageAt(i)), PageXml(b.PageAt(i))) << "page " << i;
  EXPECT_EQ(DumpPreparedPages(a), DumpPreparedPages(b));
  ASSERT_EQ(a.Anchors().size(), b.Anchors().size());
  for (std::size_t i = 0; i < a.Anchors().size(); ++i) {
    EXPECT_EQ(a.Anchors()[i].Name, b.Anchors()[i].Name);
    EXPECT_EQ(a.Anchors()[i].Page, b.Anchors()[i].Page);
    EXPECT_EQ(a.Anchors()[i].Top, b.Anchors()[i].Top);
  }
  // A std::function is used so that the lambda can call itself by name for the children. A
  // difference in the number of children ends only that branch; its siblings are still compared.
  std::function<void(const TrpOutlineNode&, const TrpOutlineNode&)> same = [&](const TrpOutlineNode& x,
                                                                             const TrpOutlineNode& y) {
    EXPECT_EQ(x.Text, y.Text);
    EXPECT_EQ(x.Page, y.Page);
    EXPECT_EQ(x.Top, y.Top);
    ASSERT_EQ(x.Children.size(), y.Children.size());
    for (std::size_t i = 0; i < x.Children.size(); ++i) same(x.Children[i], y.Children[i]);
  };
  same(a.Outline(), b.Outline());
  EXPECT_EQ(a.CurrentPage, b.CurrentPage);
}

TEST(PreparedFile, WhatIsSavedComesBackTheSame) {
  const auto showcase = Showcase();
  // A page other than the first is made current, so that a reader which dropped this value would
  // be noticed.
  showcase->CurrentPage = 3;
  const auto again = ReadPreparedPages(WritePreparedPages(*showcase), QStringLiteral("s.tpr"));
  ExpectSamePages(*showcase, *again);

  testing::StudentDb db;
  db.Add(100);
  testing::SqlSource source(db.Db());
  TrpCompactPages students;
  // The source is registered under the dataset name that the template refers to, and has to stay
  // alive while the engine runs.
  TrpEngine(LoadTemplate(TemplatePath("students.xml")), {{QStringLiteral("rpDBDataset1"), &source}}).Run(students);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("students.tpr"));
  SavePreparedPages(students, path);
  ExpectSamePages(students, *LoadPreparedPages(path));
}

// Builds a small file in memory that still has an outline and anchors: two data rows, each with
// its own outline entry and anchor, all on one page.
QByteArray SmallFile() {
  const QByteArray xml =
      "<TrpReport><TrpReportPage Name=\"P\"><TrpMasterData Name=\"D\" Height=\"20\" RowCount=\"2\" "
      "OutlineText=\"row [LINE#]\" Anchor=\"a[LINE#]\"><TrpMemoView Name=\"M\" Width=\"50\" Height=\"18\" "
      "Text=\"[LINE#]\"/></TrpMasterData></TrpReportPage></TrpReport>";
  TrpCompactPages pages;
  TrpEngine(ReadTemplate(xml, QStringLiteral("small.xml")), {}).Run(pages);
  return WritePreparedPages(pages);
}

TEST(PreparedFile, DamagedAndTruncatedFilesAreRefused) {
  const QByteArray good = SmallFile();
  // The unchanged file must be readable first; otherwise the refusals below would prove nothing
  // about the changes.
  ASSERT_NO_THROW(ReadPreparedPages(good, QStringLiteral("x.tpr")));
  // Turns the outcome into text, so that a file which is wrongly read shows up as "accepted" in
  // the failed comparison.
  auto message = [](const QByteArray& data) {
    try {
      ReadPreparedPages(data, QStringLiteral("x.tpr"));
    } catch (const Error& e) {
      return e.message();
    }
    return QStringLiteral("accepted");
  };
  const QString prefix = QStringLiteral("The prepared report x.tpr cannot be read: ");
  // Works on a copy, so each patch starts from the good file again.
  auto patched = [&](int at, char value) {
    QByteArray d = good;
    d[at] = value;
    return d;
  };
  EXPECT_EQ(message(QByteArray()), prefix + QStringLiteral("it is not a prepared report file"));
  EXPECT_EQ(message("<TrpReport/>"), prefix + QStringLiteral("it is not a prepared report file"));
  // Byte 8 holds the format version and byte 12 the flags. Both are checked before the checksum
  // is, so each gives its own message.
  EXPECT_EQ(message(patched(8, 2)), prefix + QStringLiteral("it has the format version 2; this program reads version 1"));
  EXPECT_EQ(message(patched(12, 0)), prefix + QStringLiteral("the file is damaged (unknown flags)"));
  // A flipped bit near the end falls in the packed data, which leaves the header valid and only
  // the checksum to object.
  EXPECT_EQ(message(patched(good.size() - 3, good[good.size() - 3] ^ 0x20)),
            prefix + QStringLiteral("the file is damaged (checksum mismatch)"));
  EXPECT_EQ(message(good + "x"), prefix + QStringLiteral("the file is damaged (data after its end)"));
  // Cut anywhere: always refused, never read as pages.
  for (int n = 8; n < good.size(); ++n) {
    // Cuts start at 8 bytes because that much is enough for the file to be recognised; from there
    // on the complaint is about its length, not its kind.
    const QString m = message(good.left(n));
    EXPECT_EQ(m, prefix + QStringLiteral("the file is truncated")) << n;
  }
}

TEST(PreparedFile, MutatedBodiesNeverCrashTheReader) {
  // Changes to the packed data are caught by the checksum.
  QRandomGenerator rng(20240517);
  const QByteArray small = SmallFile();
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    QByteArray d = small;
    const int edits = 1 + int(rng.bounded(4));
    for (int e = 0; e < edits; ++e) {
      // The packed data begins at offset 36. The header is left alone, so that the refusal comes
      // from the data and not from a header field.
      const int at = 36 + int(rng.bounded(quint32(d.size() - 36)));
      // The value combined with the byte lies between 1 and 255 and is never zero, so each edit
      // alters the byte it hits.
      d[at] = char(d[at] ^ (1 + rng.bounded(255)));  // always a change
    }
    try {
      ReadPreparedPages(d, QStringLiteral("m.tpr"));
    } catch (const Error&) {
      ++refused;
    }
  }
  EXPECT_EQ(refused, 3000);  // the checksum catches every change of the packed data

  // Past the checksum: changed bodies are read or refused, and what is read is whole. The body
  // is unpacked here with Qt's zlib wrapper, which wants the size in front, big-endian.
  const quint32 rawSize = quint32(static_cast<unsigned char>(small[24])) |
                          quint32(static_cast<unsigned char>(small[25])) << 8 |
                          quint32(static_cast<unsigned char>(small[26])) << 16 |
                          quint32(static_cast<unsigned char>(small[27])) << 24;
  QByteArray sizeBE(4, '\0');
  // The file stores the size with its lowest byte first, while qUncompress expects the highest
  // first: 34 12 00 00 in the file becomes 00 00 12 34.
  for (int i = 0; i < 4; ++i) sizeBE[i] = char(rawSize >> (24 - 8 * i));
  const QByteArray raw = qUncompress(sizeBE + small.mid(36));
  ASSERT_EQ(quint32(raw.size()), rawSize);
  // This reader takes the unpacked body directly, so the changes below reach the parsing code
  // without being stopped by the checksum.
  ASSERT_NO_THROW(ReadPreparedBody(raw, QStringLiteral("b.tpr")));
  int read = 0;
  for (int round = 0; round < 3000; ++round) {
    QByteArray d = raw;
    const int edits = 1 + int(rng.bounded(3));
    for (int e = 0; e < edits; ++e) {
      const int at = int(rng.bounded(quint32(d.size())));
      // Unlike the first loop, this may write the value that was already there, so a round can
      // leave the body unchanged.
      d[at] = char(rng.bounded(256));
    }
    // About one round in four also cuts the body, to a length from zero up to one byte less than
    // it had.
    if (rng.bounded(4) == 0) d.truncate(int(rng.bounded(quint32(d.size()))));
    try {
      const auto p = ReadPreparedBody(d, QStringLiteral("b.tpr"));
      // Each page is fetched because opening the body alone may not touch all of its contents. A
      // round counts as read only if this succeeds too, and an exception other than Error fails
      // the test.
      for (int i = 0; i < p->PageCount(); ++i) p->PageAt(i);
      ++read;
    } catch (const Error&) {
    }
  }
  EXPECT_GT(read, 0);  // some changes (a text's letter) leave a readable file
}

TEST(PreparedFile, LoadingADamagedFileLeavesTheReportAsItWas) {
  QTemporaryDir dir;
  TrpReport report;
  auto pages = Showcase();
  // The count is taken now because the pages are moved into the report on the next line.
  const int before = pages->PageCount();
  report.SetPreparedPages(std::move(pages));
  const QString path = dir.filePath(QStringLiteral("bad.tpr"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Fifty bytes reach past the 36 in front of the packed data, so the cut falls inside the data
  // and the header is complete.
  f.write(SmallFile().left(50));
  f.close();
  EXPECT_THROW(report.LoadPreparedReport(path), Error);
  EXPECT_EQ(report.PreparedPages().PageCount(), before);
  // A file that cannot be opened must leave the pages alone just as a damaged one does.
  EXPECT_THROW(report.LoadPreparedReport(dir.filePath(QStringLiteral("missing.tpr"))), Error);
  EXPECT_EQ(report.PreparedPages().PageCount(), before);

  // A good file replaces the pages.
  const QString good = dir.filePath(QStringLiteral("good.tpr"));
  QFile g(good);
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(SmallFile());
  g.close();
  report.LoadPreparedReport(good);
  // The small report has a single page, so this count shows that the showcase pages were replaced
  // and not added to.
  EXPECT_EQ(report.PreparedPages().PageCount(), 1);
}

}  // namespace
}  // namespace talaba
