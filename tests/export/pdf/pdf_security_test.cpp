// Encrypted documents against independent readers: qpdf and pypdf open them with the right
// password, refuse a wrong one, and see the permissions that were asked for.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "pdf_test_util.h"

namespace talaba {
namespace {

using namespace pdftest;

// Writes a one-page document with a text, a link and a title to one file, and lets qpdf, pypdf and
// pdffonts say what they can open and read. A test sets passwords and flags on the shared filter,
// calls Export, then runs the readers on the file. The filter lives for the whole test and an
// export may change its settings, so values can carry over from one round to the next. dir is
// declared before file because the initialiser of file uses it.
class PdfSecurity : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString file = dir.filePath("secret.pdf");
  TrpPageList pages;
  TrpPDFExport filter;

  void SetUp() override {
    auto page = NewPage();
    AddMemo(BandOf(*page), 10, 10, 300, 20, QString::fromUtf8("Gʻulomov Oʻtkir (sir)"));
    auto link = std::make_unique<TrpShapeView>();
    link->Width = link->Height = 20;
    link->URL = QStringLiteral("https://example.uz/q?a=(1)");
    BandOf(*page).Add(std::move(link));
    pages.Append(std::move(page));
    filter.Title = QString::fromUtf8("Talabalar roʻyxati");
  }
  // Nothing is returned here, so a test learns of a failed export from the file alone.
  void Export() { ExportPages(filter, pages, file); }
  // qpdf's account of the encryption, read with the password.
  ToolResult ShowEncryption(const QString& password) {
    return RunTool("qpdf", {"--show-encryption", "--password=" + password, file});
  }
};

// Title and text are printed only when the password was accepted, because reading on after a
// refusal would raise an error. An unencrypted file prints plain, which toInt later turns into 0.
const char* kPyOpen = R"(
import sys, pypdf
r = pypdf.PdfReader(sys.argv[1])
kind = r.decrypt(sys.argv[2]) if r.is_encrypted else 'plain'
print(int(kind) if kind != 'plain' else kind)
if kind:
    print(r.metadata.title)
    print(r.pages[0].extract_text())
)";

TEST_F(PdfSecurity, PasswordsOpenTheDocumentAsTheyShould) {
  // The last password has 41 characters, while revision 3 of the standard handler uses the first
  // 32 bytes; the readers must still accept the full one.
  const struct {
    const char* user;
    const char* owner;
    const char* tryWith;
    int pypdfKind;  // 0 refused, 1 user, 2 owner
    bool qpdfOpens;
  } cases[] = {
      {"talaba", "", "talaba", 2, true},  // the owner password becomes the user password
      {"talaba", "", "", 0, false},
      {"", "dekan", "", 1, true},  // no user password: opens, permissions apply
      {"", "dekan", "dekan", 2, true},
      {"talaba", "dekan", "talaba", 1, true},
      {"talaba", "dekan", "dekan", 2, true},
      {"talaba", "dekan", "wrong", 0, false},
      {"a-very-long-password-longer-than-32-bytes", "", "a-very-long-password-longer-than-32-bytes", 2, true},
  };
  for (const auto& c : cases) {
    filter.UserPassword = QString::fromUtf8(c.user);
    // Set even when empty: an export can fill this in, and the talaba left by the first row would
    // otherwise spoil the second.
    filter.OwnerPassword = QString::fromUtf8(c.owner);
    Export();
    const QString label = QString("user '%1' owner '%2' with '%3'").arg(c.user, c.owner, c.tryWith);
    const ToolResult py = PyPdf(kPyOpen, file, {QString::fromUtf8(c.tryWith)});
    // A refused password is no script failure: the script prints 0 and exits normally.
    ASSERT_EQ(py.exitCode, 0) << py.err.toStdString();
    const QStringList lines = py.out.split('\n');
    EXPECT_EQ(lines.value(0).toInt(), c.pypdfKind) << label.toStdString() << py.out.toStdString();
    if (c.pypdfKind) {
      EXPECT_EQ(lines.value(1), QString::fromUtf8("Talabalar roʻyxati")) << label.toStdString();
      EXPECT_TRUE(py.out.contains(QString::fromUtf8("Gʻulomov Oʻtkir (sir)")))
          << label.toStdString() << py.out.toStdString();
    }
    const ToolResult check = RunTool("qpdf", {"--check", "--password=" + QString::fromUtf8(c.tryWith), file});
    // Comparing two truth values makes a wrong password that opens the file fail just as a right
    // one that does not.
    EXPECT_EQ(check.exitCode == 0, c.qpdfOpens)
        << label.toStdString() << check.out.toStdString() << check.err.toStdString();
    if (c.qpdfOpens) {
      EXPECT_FALSE(check.err.contains("WARNING")) << check.err.toStdString();
    }
  }
  // The owner password taken from the user password stays on the filter.
  EXPECT_EQ(filter.OwnerPassword, QStringLiteral("a-very-long-password-longer-than-32-bytes"));
}

TEST_F(PdfSecurity, PermissionsAsAskedFor) {
  using E = TrpPDFExport;
  // P is a signed 32-bit number whose set bits grant permissions. -64 clears the low six bits;
  // print adds 4, modify 8, copy 16 and annotate 32, so print alone is -64 + 4 = -60 and all four
  // give -4.
  const struct {
    E::TrpPDFEncBits flags;
    int p;
    bool print, modify, extract, annotate;
  } cases[] = {
      {E::TrpPDFEncBits(), -64, false, false, false, false},
      {E::ePrint | E::eModify | E::eCopy | E::eAnnot, -4, true, true, true, true},
      {E::ePrint, -60, true, false, false, false},
      {E::eModify, -56, false, true, false, false},
      {E::eCopy, -48, false, false, true, false},
      {E::eAnnot, -32, false, false, false, true},
  };
  // The owner password differs, so u opens the file as the user, to whom the permissions apply.
  filter.UserPassword = QStringLiteral("u");
  filter.OwnerPassword = QStringLiteral("o");
  for (const auto& c : cases) {
    filter.ProtectionFlags = c.flags;
    Export();
    const QString out = ShowEncryption("u").out;
    auto allowed = [&](const char* what) {
      // A denied permission reads "not allowed" after the colon, so it does not match.
      return out.contains(QRegularExpression(QString("%1: allowed").arg(what)));
    };
    EXPECT_TRUE(out.contains(QString("P = %1\n").arg(c.p))) << out.toStdString();
    EXPECT_TRUE(out.contains("R = 3")) << out.toStdString();
    // From revision 3 on, high resolution needs bit 12 as well as the print bit. Bit 12 is granted
    // here in every case, so the answer follows the print flag.
    EXPECT_EQ(allowed("print high resolution"), c.print) << c.p;
    EXPECT_EQ(allowed("modify other"), c.modify) << c.p;
    EXPECT_EQ(allowed("extract for any purpose"), c.extract) << c.p;
    EXPECT_EQ(allowed("modify annotations"), c.annotate) << c.p;
    // Bits 9 to 12 are always granted.
    EXPECT_TRUE(allowed("modify document assembly")) << c.p;
    const ToolResult py = PyPdf(
        "import sys,pypdf\nr=pypdf.PdfReader(sys.argv[1]);r.decrypt('u')\n"
        "print(r.decode_permissions(r.trailer['/Encrypt']['/P'])['print'])",
        file);
    EXPECT_EQ(py.out.trimmed(), c.print ? "True" : "False") << py.err.toStdString();
  }
}

TEST_F(PdfSecurity, StringsAndFontsOfAnEncryptedDocument) {
  filter.UserPassword = QStringLiteral("u");
  filter.EmbeddedFonts = false;
  filter.EmbedFontsIfProtected = true;
  // Left uncompressed so that packed streams cannot hide anything from the byte searches below.
  filter.Compressed = false;
  Export();
  const QByteArray pdf = ReadFile(file);
  EXPECT_TRUE(filter.EmbeddedFonts);  // the protected export changed the setting for good
  EXPECT_TRUE(pdf.contains("\r\n/Title ("));
  EXPECT_FALSE(pdf.contains("/Title <FEFF"));
  EXPECT_TRUE(pdf.contains("\r\n/CreationDate ("));
  // Encryption covers strings but not dictionary keys: /CreationDate stays readable, while a date
  // starting with D: or the address of the link must not be.
  EXPECT_FALSE(pdf.contains("(D:"));
  EXPECT_FALSE(pdf.contains("example.uz"));
  // This test sets no protection flags, so P -4 also shows that the default grants all four
  // permissions.
  EXPECT_TRUE(
      pdf.contains("/Encrypt <<\r\n/Filter /Standard\r\n/V 2\r\n/R 3\r\n/Length 128\r\n/P -4\r\n/O ("));
  // The first ID is the one the keys were made with: qpdf decrypts every stream with it.
  const ToolResult plain =
      RunTool("qpdf", {"--password=u", "--decrypt", "--qdf", file, dir.filePath("plain.pdf")});
  EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
  const QByteArray decrypted = ReadFile(dir.filePath("plain.pdf"));
  // The parentheses come back with backslashes, as qpdf writes them inside a PDF string.
  EXPECT_TRUE(decrypted.contains("/URI (https://example.uz/q?a=\\(1\\))"))
      << decrypted.mid(decrypted.indexOf("/URI"), 60).toStdString();
  EXPECT_TRUE(decrypted.contains("/FontFile2"));
  EXPECT_TRUE(decrypted.contains("beginbfchar"));
  // The descendant font's system information (its own dictionary, which the decrypted copy writes
  // with indented keys; the character map's text holds the same names unindented).
  EXPECT_TRUE(decrypted.contains("\n  /Registry (Adobe)")) << "the font's system information reads as noise";
  EXPECT_TRUE(decrypted.contains("\n  /Ordering (Identity)"));
  const ToolResult fonts = RunTool("pdffonts", {"-upw", "u", file});
  EXPECT_TRUE(fonts.out.contains("CID TrueType")) << fonts.out.toStdString();
  // The two yes columns of pdffonts stand for embedded and subset.
  EXPECT_TRUE(fonts.out.contains(QRegularExpression("Identity-H +yes +yes"))) << fonts.out.toStdString();
}

}  // namespace
}  // namespace talaba
