// "talaba export pdf" over a seeded database, with settings given by name on the command line.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/external_tools.h"

namespace talaba {
namespace {

// Runs the command line tool over a database of 120 seeded students and judges the PDF with
// outside tools instead of by its bytes. Each case exports to the same path with its own settings,
// then asks qpdf about structure and encryption, pdffonts about the Arial font and pdftotext about
// the text. A last run with a flag name that is refused must exit with 2, name the setting and
// leave no file.
TEST(PdfCommandLine, ExportsTheSeededStudentsWithTheSettingsGiven) {
  QTemporaryDir dir;
  const QString db = dir.filePath("t.db");
  test::SeedStudents(db, 120);
  const struct {
    QStringList sets;
    const char* fonts;       // pdffonts: emb sub for Arial
    const char* encryption;  // qpdf --show-encryption, read with the password "talaba"
  } cases[] = {
      {{}, "yes yes", "File is not encrypted"},
      {{"EmbeddedFonts=True", "SubsetFonts=False", "Compressed=False"}, "yes no", "File is not encrypted"},
      {{"UserPassword=talaba", "ProtectionFlags=ePrint"}, "yes yes", "P = -60"},
  };
  for (const auto& c : cases) {
    const QString out = dir.filePath("s.pdf");
    QStringList args{"export", "pdf", "--db", db, "--output", out};
    // Every setting gets a --set of its own, so the second case adds three pairs of arguments.
    for (const QString& s : c.sets) args << "--set" << s;
    const test::ToolResult run = test::RunTalaba(args);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const test::ToolResult check = test::RunTool("qpdf", {"--check", "--password=talaba", out});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    // -60 is the base value -64 plus 4 for ePrint, the one flag that case grants.
    EXPECT_TRUE(
        test::RunTool("qpdf", {"--show-encryption", "--password=talaba", out}).out.contains(c.encryption));
    const QString fonts = test::RunTool("pdffonts", {"-upw", "talaba", out}).out;
    // The columns are padded, so "yes no" becomes "yes +no" and matches however many spaces part
    // the two.
    const QString columns = QString::fromLatin1(c.fonts).replace(' ', " +");
    EXPECT_TRUE(
        fonts.contains(QRegularExpression(QString("Arial +CID TrueType +Identity-H +%1 ").arg(columns))))
        << fonts.toStdString();
    const QString text = test::RunTool("pdftotext", {"-upw", "talaba", out, "-"}).out;
    EXPECT_TRUE(text.contains("Familiya/Ism"));
    EXPECT_TRUE(text.contains(QRegularExpression("\\n120\\n"))) << "the last student's number";
  }
  const test::ToolResult bad =
      test::RunTalaba({"export", "pdf", "--db", db, "--output", dir.filePath("bad.pdf"), "--set",
                       "ProtectionFlags=eNothing"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(bad.err.contains("ProtectionFlags")) << bad.err.toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath("bad.pdf")));
}

}  // namespace
}  // namespace talaba
