#pragma once
// Font services for the writers: the font program's bytes, the metrics a PDF font descriptor
// needs, the code pages a face covers and the character set a face resolves to.
//
// Where each metric comes from (sfnt tables of the face; "em" values are design units scaled
// to an em of 1000, as a font selected at a 1000-pixel em gives them, each rounded to the
// nearest whole number on its own):
//
//   fontBox (left, bottom, right, top)  head xMin, yMin, xMax, yMax
//   italicAngle                         post italicAngle (16.16 fixed), degrees, negative leans
//                                       right; italicAngleTenths is the same in tenths of a
//                                       degree, rounded, the unit of the platform metrics block
//   ascent, descent                     OS/2 sTypoAscender, sTypoDescender (descent negative);
//                                       hhea ascender and descender without an OS/2 table
//   cellAscent, cellDescent             OS/2 usWinAscent, usWinDescent (both positive); hhea
//                                       without OS/2
//   cellHeight                          cellAscent + cellDescent (the character cell height)
//   internalLeading                     cellHeight - 1000 (the cell less the em), never below 0
//   capHeight                           OS/2 sCapHeight (table version 2 and later), else ascent
//   weight                              OS/2 usWeightClass; without OS/2, 700 when head macStyle
//                                       says bold, else 400
//   avgCharWidth                        OS/2 xAvgCharWidth; without OS/2, the advance of the space
//   maxCharWidth                        hhea advanceWidthMax
//   defaultChar                         OS/2 usDefaultChar (version 2 and later) when not 0, else
//                                       usFirstCharIndex - 1 (the character before the font's
//                                       first one, as an 8-bit metrics block reports it), at
//                                       least 0
//   codePageRange1, codePageRange2      OS/2 ulCodePageRange1, ulCodePageRange2 (version 1 and
//                                       later); without them, 1 (Latin 1 only) and 0
//   cff                                 the face holds a 'CFF ' or 'CFF2' table (sfnt version
//                                       'OTTO'): its outlines are not TrueType glyf outlines
//   fixedPitch                          post isFixedPitch
//   stemV                               50 + round((weight / 65) squared): 88 for 400, 166 for 700

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/font.h"

namespace talaba {

class FontFace;

struct FontMetrics {
  int unitsPerEm = 1000;  // of the design (the values below are already per 1000)
  int fontBoxLeft = 0, fontBoxBottom = 0, fontBoxRight = 0, fontBoxTop = 0;
  double italicAngle = 0;
  int italicAngleTenths = 0;
  int ascent = 0;
  int descent = 0;
  int cellAscent = 0;
  int cellDescent = 0;
  int cellHeight = 0;
  int internalLeading = 0;
  int capHeight = 0;
  int weight = 400;
  int avgCharWidth = 0;
  int maxCharWidth = 0;
  char16_t defaultChar = 0;
  std::uint32_t codePageRange1 = 1;
  std::uint32_t codePageRange2 = 0;
  bool cff = false;
  bool fixedPitch = false;
  int stemV = 88;
};

// The metrics of a face (computed once per face) and of the face that stands for a font.
const FontMetrics& MetricsOf(const FontFace& face);
const FontMetrics& MetricsFor(const TFont& font);

// The face's file lies in a collection ('ttcf') of several faces.
bool IsCollection(const FontFace& face);
// The font program of just this face: the file itself for a single font; for a face of a
// collection, a stand-alone sfnt made of that face's tables (with its checksum adjustment
// recomputed). Empty when the collection is damaged.
QByteArray FaceSfnt(const FontFace& face);

// Windows character set numbers and the code page bit of ulCodePageRange1 that stands for each.
// A locale's language picks the character set its ANSI code page belongs to:
//   Czech, Slovak, Polish, Hungarian, Romanian, Croatian, Slovenian, Albanian, Bosnian,
//     Serbian in Latin script                       EASTEUROPE 238   bit 1 (1250)
//   Russian, Ukrainian, Belarusian, Bulgarian, Macedonian, Serbian, Kazakh, Kyrgyz, Tatar,
//     Bashkir, Mongolian, Tajik, Uzbek in Cyrillic  RUSSIAN 204      bit 2 (1251)
//   Greek                                           GREEK 161        bit 3 (1253)
//   Turkish, Azerbaijani, Uzbek in Latin script     TURKISH 162      bit 4 (1254)
//   Hebrew, Yiddish                                 HEBREW 177       bit 5 (1255)
//   Arabic, Persian, Urdu, Pashto, Uyghur, Sindhi   ARABIC 178       bit 6 (1256)
//   Estonian, Latvian, Lithuanian                   BALTIC 186       bit 7 (1257)
//   Vietnamese                                      VIETNAMESE 163   bit 8 (1258)
//   Thai                                            THAI 222         bit 16 (874)
//   Japanese                                        SHIFTJIS 128     bit 17 (932)
//   Chinese in simplified script                    GB2312 134       bit 18 (936)
//   Korean                                          HANGUL 129       bit 19 (949)
//   Chinese in traditional script                   CHINESEBIG5 136  bit 20 (950)
//   every other language (and the C locale)         ANSI 0           bit 0 (1252)
struct LocaleCharset {
  int charset = 0;
  int codePageBit = 0;
};
LocaleCharset CharsetForLocale(const QLocale& locale);

// The character set a face resolves to: the locale's character set when the face covers its
// code page, else 0 (ANSI). A face name without a usable font file is tried as "Arial"; when
// that fails too, 0.
int ResolveCharset(const QString& faceName, const QLocale& locale);
// The same for the system locale, cached by face name (a failure is not cached).
int FontCharset(const QString& faceName);
// The character set of the face itself for the system locale, uncached and without the retry
// as "Arial": none when no usable outline font file stands for the face name.
std::optional<int> FaceCharset(const QString& faceName);

}  // namespace talaba
