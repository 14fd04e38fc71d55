// The objects of one document font, written at the end of the document: the font file (whole or
// as a subset that keeps the glyph numbers), the font descriptor, the ToUnicode map, the CID
// system information, the descendant font with its widths and the Type0 font.

#include <cmath>

#include "export/pdf/pdf_document.h"
#include "export/pdf/pdf_flate.h"
#include "export/pdf/pdf_font.h"
#include "export/pdf/pdf_primitives.h"
#include "export/pdf/pdf_security.h"

namespace talaba {
namespace {

// An indirect reference with generation 0: object 12 gives "12 0 R".
std::string Ref(int n) { return std::to_string(n) + " 0 R"; }
std::string Obj(int n) { return std::to_string(n) + " 0 obj"; }

// The dictionary and body of a font file or ToUnicode stream.
void WriteFontStream(TrpPDFDocument& doc, int number, const std::string& data, bool compressed,
                     const std::string& extraEntries, bool lineEndAfterData) {
  // Expects the caller to have written the object's header line. Length is the size of the bytes
  // as stored in the stream, Length1 the size before compression, so the two are equal in the
  // uncompressed branch.
  if (compressed) {
    const std::string z = Deflate(data);
    doc.Line("<< /Length " + std::to_string(z.size()) + "  /Filter /FlateDecode /Length1 " +
             std::to_string(data.size()) + extraEntries + " >>");
    doc.StreamBody(number, z, lineEndAfterData);
  } else {
    doc.Line("<< /Length " + std::to_string(data.size()) + " /Length1 " + std::to_string(data.size()) +
             extraEntries + " >>");
    doc.StreamBody(number, data, lineEndAfterData);
  }
}

std::string ItalicAngleText(double degrees) {
  const double whole = std::nearbyint(degrees);
  // An angle within 1e-9 of a whole number is written as an integer, so -12.0 gives "-12" and a
  // negative zero gives "0". An angle such as -9.5 keeps its fraction.
  if (std::fabs(degrees - whole) < 1e-9) return std::to_string(static_cast<int>(whole));
  return FormatPdfNumber(degrees);
}

}  // namespace

// The tag depends on the glyph numbers and on their order, which is the order of first use, so the
// same document text yields the same tag each time.
std::string SubsetTag(const std::vector<std::uint16_t>& glyphs) {
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(glyphs.size() * 2));
  // High byte first, two bytes for each glyph, so the digest does not depend on the machine's byte
  // order.
  for (std::uint16_t g : glyphs) bytes.append(static_cast<char>(g >> 8)).append(static_cast<char>(g & 0xFF));
  const QByteArray digest = Md5(bytes);
  std::string tag;
  // Each of the first six digest bytes selects a letter by its remainder: 255 % 26 = 21 gives V.
  // The unsigned cast matters, because a negative char would give a negative remainder and a
  // character before A.
  for (int i = 0; i < 6; ++i)
    tag.push_back(static_cast<char>('A' + static_cast<unsigned char>(digest[i]) % 26));
  return tag;
}

// Maps glyph numbers back to text, which is what lets a reader search and copy. The codes are
// glyph numbers because the Type0 font uses Identity-H.
std::string ToUnicodeText(const TrpPDFFont& font) {
  const std::string cmap = [&] {
    std::string n = PdfFontName(font);
    for (char& c : n)
      if (c == ',') c = '+';
    return n;
  }();
  std::string s;
  // A guess to avoid regrowth: an entry with one character takes 15 bytes, and a longer cluster
  // takes 4 more for each further UTF-16 unit.
  s.reserve(512 + font.UsedGlyphs().size() * 16);
  for (const char* line :
       {"/CIDInit /ProcSet findresource begin", "12 dict begin", "begincmap", "/CIDSystemInfo",
        "<< /Registry (Adobe)", "/Ordering (UCS)", "/Ordering (Identity)", "/Supplement 0", ">> def"})
    AppendLine(s, line);
  AppendLine(s, "/CMapName /" + cmap + " def");
  AppendLine(s, "/CMapType 2 def");
  AppendLine(s, "1 begincodespacerange");
  AppendLine(s, "<0000> <FFFF>");
  AppendLine(s, "endcodespacerange");
  AppendLine(s, std::to_string(font.UsedGlyphs().size()) + " beginbfchar");
  // One entry per recorded glyph, as many as the count just written. A ligature lists all its
  // units: an "ffi" glyph maps to <006600660069>.
  for (size_t i = 0; i < font.UsedGlyphs().size(); ++i) {
    s.push_back('<');
    AppendHex4(s, font.UsedGlyphs()[i]);
    s.append("> <");
    for (char16_t c : font.UsedChars()[i]) AppendHex4(s, c);
    s.append(">\r\n");
  }
  for (const char* line :
       {"endbfchar", "endcmap", "CMapName currentdict /CMap defineresource pop", "end", "end"})
    AppendLine(s, line);
  return s;
}

// Writes the objects from the leaves up, so that each can name the numbers of those it refers to:
// font file, descriptor, ToUnicode, system information, descendant, then the Type0 font that the
// pages already refer to by its reserved number.
void WritePdfFont(TrpPDFDocument& doc, const TrpPDFFont& font, const TrpPDFFontOptions& options) {
  const TrpPDFFontFace& face = font.Face();
  // A file of another family than the name means nothing to a reader that has the named face,
  // and a fallback face was never named by the report: both are always embedded.
  const bool embed = options.Embedded || !face.SameFamily() || font.Fallback;
  std::string name = PdfFontName(font);
  // Gets the subset tag if subsetting succeeds, and must then be the same in the descriptor, the
  // descendant and the Type0 font. The plain name remains for FontFamily.
  std::string baseName = name;
  int fontFile = 0;
  if (embed) {
    QByteArray program;
    if (options.Subset) {
      program = face.SubsetProgram(font.UsedGlyphs());
      // The tag marks an incomplete font, so it is added only when a subset was really made; the
      // whole program below keeps the plain name.
      if (!program.isEmpty()) baseName = SubsetTag(font.UsedGlyphs()) + "+" + name;
    }
    if (program.isEmpty()) program = face.FontProgram();
    fontFile = doc.AllocateObject();
    doc.Line(Obj(fontFile));
    // The OpenType subtype belongs with the FontFile3 key chosen in the descriptor; both depend on
    // IsCff and have to change together.
    WriteFontStream(doc, fontFile, program.toStdString(), options.Compressed,
                    face.IsCff() ? " /Subtype /OpenType" : "", true);
  }

  const TrpPDFFontMetrics& m = face.Metrics();
  const int descriptor = doc.AllocateObject();
  doc.Line(Obj(descriptor));
  doc.Line("<<");
  doc.Line("/Type /FontDescriptor");
  doc.Line("/FontName /" + baseName);
  doc.Line("/FontFamily /" + name);
  doc.Line("/Flags 32");
  doc.Line("/FontBBox [" + std::to_string(m.Left) + " " + std::to_string(m.Bottom) + " " +
           std::to_string(m.Right) + " " + std::to_string(m.Top) + " ]");
  doc.Line("/ItalicAngle " + ItalicAngleText(m.ItalicAngle));
  doc.Line("/Ascent " + std::to_string(m.Ascent));
  doc.Line("/Descent " + std::to_string(m.Descent));
  doc.Line("/Leading " + std::to_string(m.InternalLeading));
  doc.Line("/CapHeight " + std::to_string(m.Height));
  doc.Line("/StemV " + std::to_string(m.StemV));
  doc.Line("/AvgWidth " + std::to_string(m.AvgWidth));
  doc.Line("/MxWidth " + std::to_string(m.MaxWidth));
  doc.Line("/MissingWidth " + std::to_string(m.AvgWidth));
  // Without embedding no font file object exists and fontFile is still 0, so the entry is left out
  // and the reader must find the font by name.
  if (embed) doc.Line((face.IsCff() ? "/FontFile3 " : "/FontFile2 ") + Ref(fontFile));
  doc.Line(">>");
  doc.Line("endobj");

  const int toUnicode = doc.AllocateObject();
  doc.Line(Obj(toUnicode));
  WriteFontStream(doc, toUnicode, ToUnicodeText(font), options.Compressed, "", false);

  // The number is taken before the strings are built, because ByteString needs the number of the
  // object that holds them.
  const int systemInfo = doc.AllocateObject();
  doc.Line(Obj(systemInfo));
  doc.Line("<<");
  // Every string of an encrypted document is encrypted, these two names too: a reader decrypts
  // them all and would read plain names as noise.
  if (const TrpPDFSecurity* security = doc.Security())
    doc.Line("/Registry " + security->ByteString("Adobe", systemInfo) + " /Ordering " +
             security->ByteString("Identity", systemInfo) + " /Supplement 0");
  else
    doc.Line("/Registry (Adobe) /Ordering (Identity) /Supplement 0");
  doc.Line(">>");
  doc.Line("endobj");

  const int descendant = doc.AllocateObject();
  doc.Line(Obj(descendant));
  doc.Line("<<");
  doc.Line("/Type /Font");
  // The Type0 kind is declared only when the CFF program is actually in the document; every other
  // case is described as TrueType.
  doc.Line(face.IsCff() && embed ? "/Subtype /CIDFontType0" : "/Subtype /CIDFontType2");
  doc.Line("/BaseFont /" + baseName);
  doc.Line("/CIDSystemInfo " + Ref(systemInfo));
  doc.Line("/FontDescriptor " + Ref(descriptor));
  std::string widths = "/W [ ";
  widths.reserve(16 + font.UsedGlyphs().size() * 12);
  // Each glyph gets its own one-element array, so the glyphs may stand in order of first use with
  // no sorting: glyphs 36 and 37 give "36 [667] 37 [610] " for those widths.
  for (size_t i = 0; i < font.UsedGlyphs().size(); ++i) {
    widths += std::to_string(font.UsedGlyphs()[i]);
    widths += " [";
    widths += std::to_string(font.Widths()[i]);
    widths += "] ";
  }
  doc.Text(widths);
  doc.Line("]");
  doc.Line(">>");
  doc.Line("endobj");

  // This number was reserved earlier instead of allocated here, so its file position has to be set
  // now, directly before the object's header line.
  doc.FixObjectOffset(font.ObjectNumber);
  doc.Line(Obj(font.ObjectNumber));
  doc.Line("<<");
  doc.Line("/Type /Font");
  doc.Line("/Subtype /Type0");
  doc.Line("/BaseFont /" + baseName);
  // Identity-H takes each two-byte code in the content as the CID itself, here the glyph number.
  // That is why a subset must not renumber its glyphs.
  doc.Line("/Encoding /Identity-H");
  doc.Line("/DescendantFonts [" + Ref(descendant) + "]");
  doc.Line("/ToUnicode " + Ref(toUnicode));
  doc.Line(">>");
  doc.Line("endobj");
}

}  // namespace talaba
