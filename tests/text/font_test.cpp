// Face lookup, font metrics, code pages and character sets, checked against the font files'
// own tables read here byte by byte.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/error.h"
#include "text/font_data.h"
#include "text/font_face.h"
#include "text/font_lookup.h"

using namespace talaba;

namespace {

// A minimal sfnt reader: the fields of a few tables at their offsets in the file format.
class Sfnt {
 public:
  explicit Sfnt(QByteArray data, std::uint32_t offset = 0) : d_(std::move(data)), base_(offset) {}
  static Sfnt FromFile(const QString& path, int faceIndex = 0) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QByteArray d = f.readAll();
    Sfnt s(d);
    if (d.startsWith("ttcf")) return Sfnt(d, s.U32(12 + 4 * faceIndex));
    return s;
  }
  std::uint32_t U32(qsizetype at) const {
    auto p = reinterpret_cast<const unsigned char*>(d_.constData() + at);
    return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
  }
  std::uint16_t U16(qsizetype at) const {
    auto p = reinterpret_cast<const unsigned char*>(d_.constData() + at);
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
  }
  std::int16_t S16(qsizetype at) const { return static_cast<std::int16_t>(U16(at)); }
  std::optional<std::uint32_t> Table(const char* tag) const {
    const int n = U16(base_ + 4);
    for (int i = 0; i < n; ++i) {
      const qsizetype rec = base_ + 12 + 16 * i;
      if (d_.mid(rec, 4) == QByteArray(tag, 4)) return U32(rec + 8);
    }
    return std::nullopt;
  }
  const QByteArray& data() const { return d_; }

 private:
  QByteArray d_;
  std::uint32_t base_;
};

int Em(int units, int upem) { return static_cast<int>(std::lround(units * 1000.0 / upem)); }

}  // namespace

TEST(FontLookup, ReportFacesResolveToInstalledFiles) {
  struct Case {
    const char* face;
    bool bold, italic;
    const char* file;    // expected file name
    const char* family;  // expected matched family
    bool matches;
  };
  const Case cases[] = {
      {"Arial", false, false, "LiberationSans-Regular.ttf", "Liberation Sans", false},
      {"Arial", true, false, "LiberationSans-Bold.ttf", "Liberation Sans", false},
      {"Arial", false, true, "LiberationSans-Italic.ttf", "Liberation Sans", false},
      {"arial", true, true, "LiberationSans-BoldItalic.ttf", "Liberation Sans", false},
      {"Times New Roman", false, false, "LiberationSerif-Regular.ttf", "Liberation Serif", false},
      {"Courier New", true, false, "LiberationMono-Bold.ttf", "Liberation Mono", false},
      {"Liberation Sans", false, false, "LiberationSans-Regular.ttf", "Liberation Sans", true},
      {"DEJAVU SANS", true, false, "DejaVuSans-Bold.ttf", "DejaVu Sans", true},
      {"Noto Sans Arabic", false, false, "NotoSansArabic-Regular.ttf", "Noto Sans Arabic", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const FontFileRef& ref = LookupFontFile(c.face, c.bold, c.italic);
    EXPECT_EQ(QFileInfo(ref.path).fileName().toStdString(), c.file);
    EXPECT_EQ(ref.family.toStdString(), c.family);
    EXPECT_EQ(ref.familyMatches, c.matches);
    EXPECT_EQ(ref.weight >= 600, c.bold);
    EXPECT_EQ(ref.italic, c.italic);
  }
  // Tahoma is not installed: some sans-serif sfnt file stands in, flagged as another family.
  const FontFileRef& tahoma = LookupFontFile("Tahoma", false, false);
  EXPECT_TRUE(tahoma.valid());
  EXPECT_FALSE(tahoma.familyMatches);
  EXPECT_TRUE(tahoma.path.endsWith(".ttf") || tahoma.path.endsWith(".otf") || tahoma.path.endsWith(".ttc"));
  // A face of a collection file comes with its index; the answer is cached.
  const FontFileRef& mono = LookupFontFile("WenQuanYi Micro Hei Mono", false, false);
  EXPECT_TRUE(mono.path.endsWith("wqy-microhei.ttc"));
  EXPECT_EQ(mono.faceIndex, 1);
  EXPECT_EQ(&mono, &LookupFontFile("WenQuanYi Micro Hei Mono", false, false));
  // A family whose best file is a Type 1 font still gets an sfnt file.
  const FontFileRef& nimbus = LookupFontFile("Nimbus Roman", false, false);
  EXPECT_FALSE(nimbus.path.endsWith(".pfb"));
}

TEST(FontFace, LoadedOncePerFileAndFace) {
  const FontFace& a = FaceFor("Arial", false, false);
  const FontFace& b = FaceFor("Liberation Sans", false, false);
  EXPECT_EQ(&a, &b);
  EXPECT_NE(&a, &FaceFor("Arial", true, false));
  EXPECT_EQ(a.unitsPerEm(), 2048);
  EXPECT_THROW(FontFace::Load("/nonexistent/font.ttf", 0), Error);
  TFont positive;
  positive.Height = 15;  // a cell height: the em is smaller by the internal leading
  EXPECT_NEAR(EmPixels(positive, a), 15 * 2048.0 / (1854 + 434), 1e-9);
  TFont negative;
  negative.Height = -13;
  EXPECT_EQ(EmPixels(negative, a), 13);
}

TEST(FontData, MetricsComeFromTheFaceTables) {
  struct Case {
    const char* face;
    bool bold, italic;
    bool cff;
  };
  const Case cases[] = {{"Arial", false, false, false},
                        {"Times New Roman", false, true, false},
                        {"DejaVu Sans", true, false, false},
                        {"Nimbus Sans", false, false, true},
                        {"WenQuanYi Micro Hei Mono", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const FontFace& face = FaceFor(c.face, c.bold, c.italic);
    const FontMetrics& m = MetricsOf(face);
    const Sfnt s = Sfnt::FromFile(face.path(), face.faceIndex());
    const auto head = s.Table("head"), hhea = s.Table("hhea"), os2 = s.Table("OS/2"), post = s.Table("post");
    ASSERT_TRUE(head && hhea && os2 && post);
    const int upem = s.U16(*head + 18);
    EXPECT_EQ(m.unitsPerEm, upem);
    EXPECT_EQ(m.fontBoxLeft, Em(s.S16(*head + 36), upem));
    EXPECT_EQ(m.fontBoxBottom, Em(s.S16(*head + 38), upem));
    EXPECT_EQ(m.fontBoxRight, Em(s.S16(*head + 40), upem));
    EXPECT_EQ(m.fontBoxTop, Em(s.S16(*head + 42), upem));
    EXPECT_EQ(m.maxCharWidth, Em(s.U16(*hhea + 10), upem));
    EXPECT_EQ(m.avgCharWidth, Em(s.S16(*os2 + 2), upem));
    EXPECT_EQ(m.weight, s.U16(*os2 + 4));
    EXPECT_EQ(m.ascent, Em(s.S16(*os2 + 68), upem));
    EXPECT_EQ(m.descent, Em(s.S16(*os2 + 70), upem));
    EXPECT_LT(m.descent, 0);
    EXPECT_EQ(m.cellAscent, Em(s.U16(*os2 + 74), upem));
    EXPECT_EQ(m.cellDescent, Em(s.U16(*os2 + 76), upem));
    EXPECT_EQ(m.cellHeight, m.cellAscent + m.cellDescent);
    EXPECT_EQ(m.internalLeading, std::max(0, m.cellHeight - 1000));
    EXPECT_EQ(m.codePageRange1, s.U32(*os2 + 78));
    EXPECT_EQ(m.codePageRange2, s.U32(*os2 + 82));
    const double angle = static_cast<std::int32_t>(s.U32(*post + 4)) / 65536.0;
    EXPECT_DOUBLE_EQ(m.italicAngle, angle);
    EXPECT_EQ(c.italic, m.italicAngle < 0);
    EXPECT_EQ(m.italicAngleTenths, std::lround(angle * 10));
    EXPECT_EQ(m.cff, c.cff);
    EXPECT_EQ(m.stemV, 50 + static_cast<int>(std::nearbyint((m.weight / 65.0) * (m.weight / 65.0))));
  }
  EXPECT_EQ(MetricsFor(TFont{}).stemV, 88);  // weight 400
  TFont bold;
  bold.Style = fsBold;
  EXPECT_EQ(MetricsFor(bold).stemV, 166);  // weight 700
  // Liberation Sans, the Arial stand-in: the cell of 1854 + 434 units of 2048 is 905 + 212.
  EXPECT_EQ(MetricsFor(TFont{}).cellHeight, 1117);
  EXPECT_EQ(MetricsFor(TFont{}).internalLeading, 117);
}

TEST(FontData, OneFaceOfACollectionStandsAlone) {
  const FontFace& mono = FaceFor("WenQuanYi Micro Hei Mono", false, false);
  ASSERT_TRUE(IsCollection(mono));
  const QByteArray sfnt = FaceSfnt(mono);
  ASSERT_FALSE(sfnt.isEmpty());
  EXPECT_FALSE(sfnt.startsWith("ttcf"));
  EXPECT_LT(sfnt.size(), mono.fileData().size());
  // Every table of the face is there, byte for byte, and the whole file sums to the magic value.
  const Sfnt original = Sfnt::FromFile(mono.path(), 1);
  const Sfnt alone(sfnt);
  for (const char* tag : {"head", "cmap", "glyf", "hmtx", "name", "OS/2"}) {
    SCOPED_TRACE(tag);
    ASSERT_TRUE(alone.Table(tag).has_value());
    // (the head table's checksum adjustment, bytes 8 to 11, belongs to the new file)
    const bool head = QByteArray(tag) == "head";
    const qsizetype skip = head ? 12 : 0, len = head ? 40 : 64;  // head is 54 bytes long
    EXPECT_EQ(sfnt.mid(*alone.Table(tag) + skip, len), original.data().mid(*original.Table(tag) + skip, len));
  }
  std::uint32_t sum = 0;
  for (qsizetype i = 0; i + 4 <= sfnt.size(); i += 4) sum += alone.U32(i);
  EXPECT_EQ(sum, 0xB1B0AFBAu);
  // FreeType reads it as a font of the same family, and a single font file is returned as it is.
  const QString path = QDir::temp().filePath("talaba_face_sfnt_test.ttf");
  {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(sfnt);
  }
  const FontFace& reloaded = FontFace::Load(path, 0);
  EXPECT_EQ(MetricsOf(reloaded).avgCharWidth, MetricsOf(mono).avgCharWidth);
  EXPECT_TRUE(reloaded.HasGlyph(U'文'));
  QFile::remove(path);
  const FontFace& arial = FaceFor("Arial", false, false);
  EXPECT_FALSE(IsCollection(arial));
  EXPECT_EQ(FaceSfnt(arial), arial.fileData());
}

TEST(FontData, CharacterSetFollowsLocaleAndCodePages) {
  struct Case {
    const char* face;
    const char* locale;
    int charset;
  };
  // Liberation Sans covers Latin 1, Latin 2, Cyrillic, Greek, Turkish, Hebrew and Baltic, not
  // Arabic; Noto Naskh Arabic covers Arabic.
  const Case cases[] = {{"Arial", "ru_RU", 204},
                        {"Arial", "uz_UZ", 162},
                        {"Arial", "uz_Cyrl_UZ", 204},
                        {"Arial", "pl_PL", 238},
                        {"Arial", "el_GR", 161},
                        {"Arial", "he_IL", 177},
                        {"Arial", "ar_SA", 0},
                        {"Arial", "en_US", 0},
                        {"Arial", "C", 0},
                        {"Noto Naskh Arabic", "ar_SA", 178},
                        {"Noto Naskh Arabic", "ru_RU", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + c.locale);
    const QLocale locale(c.locale);
    const LocaleCharset wanted = CharsetForLocale(locale);
    const std::uint32_t pages = MetricsOf(FaceFor(c.face, false, false)).codePageRange1;
    EXPECT_EQ(ResolveCharset(c.face, locale), c.charset);
    EXPECT_EQ(c.charset != 0, ((pages >> wanted.codePageBit) & 1) && wanted.charset != 0);
  }
  // The system locale's answer is cached by face name and stable.
  EXPECT_EQ(FontCharset("Arial"), ResolveCharset("Arial", QLocale::system()));
  EXPECT_EQ(FontCharset("Arial"), FontCharset("Arial"));
  EXPECT_EQ(FaceCharset("Arial"), std::optional<int>(FontCharset("Arial")));
}
