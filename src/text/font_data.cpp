/*
 * Turns the sfnt tables of a loaded face into metrics, font bytes and a character set.
 * ComputeMetrics scales design units to an em of 1000, and MetricsOf keeps its results under the
 * face's id until the process ends. The character set functions build on those metrics: TryResolve
 * tests one code page bit, and its callers decide whether to retry with Arial. FaceSfnt stands
 * apart and works on raw big-endian bytes, copying one face out of a collection.
 */
#include "text/font_data.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_ADVANCES_H

#include <QHash>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "text/font_face.h"

namespace talaba {
namespace {

// There is no bounds check, so the caller must have proved that the bytes exist. The unsigned cast
// matters where char is signed: a byte such as 0xB1 would otherwise set the higher bits too.
std::uint32_t Read32(const QByteArray& d, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + at);
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint16_t Read16(const QByteArray& d, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + at);
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
void Write32(QByteArray& d, qsizetype at, std::uint32_t v) {
  d[at] = char(v >> 24);
  d[at + 1] = char(v >> 16);
  d[at + 2] = char(v >> 8);
  d[at + 3] = char(v);
}
void Write16(QByteArray& d, qsizetype at, std::uint16_t v) {
  d[at] = char(v >> 8);
  d[at + 1] = char(v);
}
void Append32(QByteArray& d, std::uint32_t v) {
  d.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Drops a tail of one to three bytes. FaceSfnt loses nothing by this, since its directory and its
// padded tables are multiples of four.
std::uint32_t Checksum(const QByteArray& d) {
  std::uint32_t sum = 0;
  const qsizetype n = d.size() & ~qsizetype(3);
  for (qsizetype i = 0; i < n; i += 4) sum += Read32(d, i);
  return sum;
}

// Given a null buffer and a length of 0, FreeType reports the table's size without copying it.
bool HasTable(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

// Halves round away from zero: 1434 units of 2048 give 700, and -434 give -212. upem is not 0,
// because Load puts 1000 in place of a missing value.
int Em(double units, int upem) { return static_cast<int>(std::lround(units * 1000.0 / upem)); }

FontMetrics ComputeMetrics(const FontFace& face) {
  FontMetrics m;
  FT_Face ft = face.ftFace();
  const int upem = face.unitsPerEm();
  m.unitsPerEm = upem;
  auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HEAD));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST));
  // FreeType marks an absent OS/2 table with version 0xFFFF; dropping the pointer sends such a
  // face to the hhea branch below.
  if (os2 && os2->version == 0xFFFF) os2 = nullptr;
  if (head) {
    m.fontBoxLeft = Em(head->xMin, upem);
    m.fontBoxBottom = Em(head->yMin, upem);
    m.fontBoxRight = Em(head->xMax, upem);
    m.fontBoxTop = Em(head->yMax, upem);
  }
  if (post) {
    m.italicAngle = post->italicAngle / 65536.0;
    m.italicAngleTenths = static_cast<int>(std::lround(m.italicAngle * 10));
    m.fixedPitch = post->isFixedPitch != 0;
  }
  if (os2) {
    m.ascent = Em(os2->sTypoAscender, upem);
    m.descent = Em(os2->sTypoDescender, upem);
    m.weight = os2->usWeightClass;
    m.avgCharWidth = Em(os2->xAvgCharWidth, upem);
    // Without these fields the default range of 1 stays, and the face can then resolve to
    // character set 0 alone.
    if (os2->version >= 1) {
      m.codePageRange1 = static_cast<std::uint32_t>(os2->ulCodePageRange1);
      m.codePageRange2 = static_cast<std::uint32_t>(os2->ulCodePageRange2);
    }
    m.capHeight = os2->version >= 2 && os2->sCapHeight ? Em(os2->sCapHeight, upem) : m.ascent;
    if (os2->version >= 2 && os2->usDefaultChar)
      m.defaultChar = os2->usDefaultChar;
    else
      m.defaultChar = os2->usFirstCharIndex > 0 ? static_cast<char16_t>(os2->usFirstCharIndex - 1) : 0;
  } else {
    if (hhea) {
      m.ascent = Em(hhea->Ascender, upem);
      m.descent = Em(hhea->Descender, upem);
    }
    m.capHeight = m.ascent;
    m.weight = head && (head->Mac_Style & 1) ? 700 : 400;
    // Glyph 0 means that the font has no space, and the average width then stays 0.
    const FT_UInt space = FT_Get_Char_Index(ft, ' ');
    FT_Fixed advance = 0;
    if (space && FT_Get_Advance(ft, space, FT_LOAD_NO_SCALE, &advance) == 0)
      m.avgCharWidth = Em(advance, upem);
  }
  m.cellAscent = Em(face.cellAscent(), upem);
  m.cellDescent = Em(face.cellDescent(), upem);
  // Summed from the rounded parts so that the three values agree: 1854 and 434 units of 2048 give
  // 905 + 212 = 1117, and a leading of 117.
  m.cellHeight = m.cellAscent + m.cellDescent;
  m.internalLeading = std::max(0, m.cellHeight - 1000);
  if (hhea) m.maxCharWidth = Em(hhea->advance_Width_Max, upem);
  m.cff = HasTable(ft, TTAG_CFF) || HasTable(ft, FT_MAKE_TAG('C', 'F', 'F', '2'));
  const double stem = m.weight / 65.0;
  m.stemV = 50 + static_cast<int>(std::nearbyint(stem * stem));
  return m;
}

}  // namespace

// The lock is held through the computation, so two threads cannot compute the same face twice. The
// reference outlives the lock because std::map does not move its entries and none is erased.
const FontMetrics& MetricsOf(const FontFace& face) {
  static std::mutex mutex;
  static std::map<int, FontMetrics> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(face.id());
  if (it == cache.end()) it = cache.emplace(face.id(), ComputeMetrics(face)).first;
  return it->second;
}

const FontMetrics& MetricsFor(const TFont& font) { return MetricsOf(FaceForFont(font)); }

bool IsCollection(const FontFace& face) {
  const QByteArray& d = face.fileData();
  return d.size() >= 12 && d.startsWith("ttcf");
}

QByteArray FaceSfnt(const FontFace& face) {
  const QByteArray& d = face.fileData();
  if (!IsCollection(face)) return d;
  const std::uint32_t count = Read32(d, 8);
  if (face.faceIndex() < 0 || std::uint32_t(face.faceIndex()) >= count ||
      12 + 4 * qsizetype(count) > d.size())
    return {};
  const std::uint32_t offset = Read32(d, 12 + 4 * face.faceIndex());
  if (qsizetype(offset) + 12 > d.size()) return {};
  const std::uint16_t tables = Read16(d, offset + 4);
  if (qsizetype(offset) + 12 + 16 * qsizetype(tables) > d.size()) return {};

  QByteArray out;
  out.append(d.constData() + offset, 12);
  const qsizetype directory = 12 + 16 * qsizetype(tables);
  QByteArray body;
  qsizetype headAt = -1;
  for (std::uint16_t t = 0; t < tables; ++t) {
    const qsizetype rec = offset + 12 + 16 * qsizetype(t);
    const std::uint32_t tag = Read32(d, rec);
    const std::uint32_t sum = Read32(d, rec + 4);
    const std::uint32_t at = Read32(d, rec + 8);
    const std::uint32_t length = Read32(d, rec + 12);
    if (qsizetype(at) + qsizetype(length) > d.size()) return {};
    // Offsets in a collection count from the start of the whole file, so each table needs a new
    // one: with 10 tables the directory ends at byte 172, where the first table lands.
    const qsizetype placed = directory + body.size();
    if (tag == TTAG_head) headAt = placed;
    Append32(out, tag);
    Append32(out, sum);
    Append32(out, static_cast<std::uint32_t>(placed));
    // The recorded length leaves out the padding: a table of 54 bytes is listed as 54, and the
    // next one starts 56 bytes after it.
    Append32(out, length);
    body.append(d.constData() + at, length);
    while (body.size() % 4) body.append('\0');
  }
  out.append(body);
  if (headAt >= 0 && headAt + 12 <= out.size()) {
    // The adjustment field lies inside the summed bytes, so it must be 0 while the sum is taken.
    // Afterwards the words of the whole file add up to 0xB1B0AFBA, modulo 2^32.
    Write32(out, headAt + 8, 0);
    Write32(out, headAt + 8, 0xB1B0AFBAu - Checksum(out));
  }
  Write16(out, 4, tables);
  return out;
}

// The second number is a bit position, not a mask. Where the script matters, any other script
// falls to one side: Serbian to Cyrillic, Uzbek to Latin, Chinese to simplified.
LocaleCharset CharsetForLocale(const QLocale& locale) {
  switch (locale.language()) {
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Polish:
    case QLocale::Hungarian:
    case QLocale::Romanian:
    case QLocale::Croatian:
    case QLocale::Slovenian:
    case QLocale::Albanian:
    case QLocale::Bosnian:
      return {238, 1};
    case QLocale::Serbian:
      return locale.script() == QLocale::LatinScript ? LocaleCharset{238, 1} : LocaleCharset{204, 2};
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Tatar:
    case QLocale::Bashkir:
    case QLocale::Mongolian:
    case QLocale::Tajik:
      return {204, 2};
    case QLocale::Uzbek:
      return locale.script() == QLocale::CyrillicScript ? LocaleCharset{204, 2} : LocaleCharset{162, 4};
    case QLocale::Greek:
      return {161, 3};
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
      return {162, 4};
    case QLocale::Hebrew:
    case QLocale::Yiddish:
      return {177, 5};
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
    case QLocale::Pashto:
    case QLocale::Uyghur:
    case QLocale::Sindhi:
      return {178, 6};
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
      return {186, 7};
    case QLocale::Vietnamese:
      return {163, 8};
    case QLocale::Thai:
      return {222, 16};
    case QLocale::Japanese:
      return {128, 17};
    case QLocale::Chinese:
      return locale.script() == QLocale::TraditionalChineseScript ? LocaleCharset{136, 20}
                                                                  : LocaleCharset{134, 18};
    case QLocale::Korean:
      return {129, 19};
    default:
      return {0, 0};
  }
}

namespace {
// False means that no face could be had, and charset is then left as it was. True with 0 can mean
// that the face loaded but does not cover the wanted code page.
bool TryResolve(const QString& faceName, const QLocale& locale, int& charset) {
  try {
    const FontMetrics& m = MetricsOf(FaceFor(faceName, false, false));
    const LocaleCharset wanted = CharsetForLocale(locale);
    // For Russian the bit is 2: a range of 0x5 shifted by 2 ends in 1, hence 204, while a range of
    // 0x1 gives 0.
    charset = (m.codePageRange1 >> wanted.codePageBit) & 1 ? wanted.charset : 0;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

int ResolveCharset(const QString& faceName, const QLocale& locale) {
  int charset = 0;
  if (TryResolve(faceName, locale, charset)) return charset;
  if (TryResolve(QStringLiteral("Arial"), locale, charset)) return charset;
  return 0;
}

std::optional<int> FaceCharset(const QString& faceName) {
  int charset = 0;
  if (!TryResolve(faceName, QLocale::system(), charset)) return std::nullopt;
  return charset;
}

int FontCharset(const QString& faceName) {
  static std::mutex mutex;
  static QHash<QString, int> cache;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = cache.constFind(faceName); it != cache.constEnd()) return *it;
  }
  // Resolved without the lock, since this can load a font file; two threads may do the same work.
  // A result found through Arial is cached under the requested name, and cached names do not
  // follow a later change of the system locale.
  const QLocale locale = QLocale::system();
  int charset = 0;
  if (!TryResolve(faceName, locale, charset) && !TryResolve(QStringLiteral("Arial"), locale, charset))
    return 0;
  std::lock_guard<std::mutex> lock(mutex);
  cache.insert(faceName, charset);
  return charset;
}

}  // namespace talaba
