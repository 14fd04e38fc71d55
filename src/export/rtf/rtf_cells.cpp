/*
 * Turns one object of the export matrix into the RTF of its table cell. AppendContent chooses
 * between text and picture; text is either escaped as it stands or, when tagged, split into runs
 * by the tag expansion. Font and colour numbers come from tables shared with the document writer,
 * which puts those tables out before any cell, so RegisterTagColors has to run beforehand for
 * every tagged text. Pictures are written as hex digits, either in a converted picture format or
 * as a BMP wrapped in a metafile assembled by hand.
 */
#include "export/rtf/rtf_cells.h"

#include <QBuffer>
#include <cmath>

#include "export/matrix.h"
#include "export/picture/bitmap_file.h"
#include "export/picture/convert_picture.h"
#include "export/rtf/rtf_tables.h"
#include "export/rtf/rtf_text.h"
#include "text/html_tags.h"

namespace talaba {
namespace {

QByteArray Num(long long v) { return QByteArray::number(v); }

// The cell's lines, each followed by CR LF, without the last line end.
QString CellTextOf(const TrpIEMObject& o) {
  if (o.CellText.size() == 1) return o.CellText.front();  // one line: no line end to strip
  QString text;
  for (const QString& line : o.CellText) {
    text += line;
    text += QStringLiteral("\r\n");
  }
  return StripTrailingLineBreak(text);
}

// True when nothing but spaces and control characters is left.
bool BlankText(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 32) return false;
  return true;
}

const char* AlignmentWord(TrpHAlign a) {
  switch (a) {
    case TrpHAlign::haRight: return "\\qr";
    case TrpHAlign::haCenter: return "\\qc";
    case TrpHAlign::haBlock: return "\\qj";
    default: return "\\ql";
  }
}

// v as little-endian bytes in upper-case hexadecimal.
QByteArray HexLE(quint32 v, int bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  QByteArray out;
  for (int i = 0; i < bytes; ++i) {
    // Low byte first: 300 (0x012C) in two bytes becomes "2C01".
    const unsigned b = (v >> (8 * i)) & 0xFF;
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace

QByteArray BitmapMetafileHead(quint32 fileSize, int bw, int bh) {
  // Metafile sizes count 16-bit words. The stretch-DIB record has 28 bytes of its own and carries
  // the BMP file without its 14-byte file header, so it takes fileSize / 2 + 7 words; the other
  // records, the header and the end record add 36. A 10 x 10 bitmap at 24 bits has a 374-byte
  // file: the record is 194 words and the metafile 230.
  const quint32 k = fileSize / 2 + 7;
  // Metafile records store the vertical value before the horizontal one, hence height first
  // wherever the pair appears.
  const QByteArray h = HexLE(quint32(bh), 2), w = HexLE(quint32(bw), 2);
  return "010009000003" + HexLE(k + 36, 4) + "0000" + HexLE(k, 4) +
         "0000050000000b0200000000050000000c02" + h + w +
         "05000000090200000000050000000102ffffff000400000007010300" + HexLE(k, 4) + "430f2000cc000000" + h + w +
         "00000000" + h + w + "00000000";
}

void RtfCellWriter::RegisterTagColors(const TrpIEMObject& o) {
  const TrpIEMStyle& s = *o.CellStyle;
  TrpHTMLTagsList tags;
  tags.SetDefaults(s.FontSpec.Color, s.FontSpec.Size, s.FontSpec.Style);
  // Must use the same text and tag defaults as AppendTaggedText; otherwise a colour could first
  // turn up there, after the colour table has been written.
  QString text = EscapeText(CellTextOf(o));
  tags.Expand(text);
  for (const auto& line : tags.Lines())
    for (const TrpHTMLTag& item : line) colors_.ColorIndex(item.Color);
}

QByteArray RtfCellWriter::CellBorders(const TrpIEMStyle& s) {
  if (s.FrameSides == 0) return QByteArray();
  // Border widths are in twips, 20 to the point: a line width of 1 gives \brdrw20.
  QByteArray common = "\\brdrs\\brdrw" + RoundedText(double(s.FrameLineWidth) * 20) + "\\brdrcf" +
                      Num(colors_.ColorIndex(s.FrameLineColor));
  // A solid line adds no further word; every style other than solid and double is drawn with small
  // dashes.
  if (s.FrameLineStyle == TrpFrameStyle::fsDouble)
    common += "\\brdrdb";
  else if (s.FrameLineStyle != TrpFrameStyle::fsSolid)
    common += "\\brdrdashsm";
  QByteArray out;
  if (s.FrameSides & ftTop) out += "\\clbrdrt" + common;
  if (s.FrameSides & ftLeft) out += "\\clbrdrl" + common;
  if (s.FrameSides & ftBottom) out += "\\clbrdrb" + common;
  if (s.FrameSides & ftRight) out += "\\clbrdrr" + common;
  return out;
}

void RtfCellWriter::AppendContent(QByteArray& out, const TrpIEMObject& o, double factor) {
  if (o.HasText)
    AppendTextCell(out, o, factor);
  else
    AppendPictureCell(out, o);
}

void RtfCellWriter::AppendTextCell(QByteArray& out, const TrpIEMObject& o, double factor) {
  const TrpIEMStyle& s = *o.CellStyle;
  const TFont& f = s.FontSpec;
  out += AlignmentWord(s.AlignH);
  // This group closes after \cell, so the character formatting ends with the cell.
  out += "{\\f";
  AppendNumber(out, fonts_.FontIndex(f.Name, s.FontCharset));
  out += "\\fs";
  // \fs counts half points: size 10 becomes \fs20.
  AppendNumber(out, f.Size * 2);
  if (f.Style & fsItalic) out += "\\i";
  if (f.Style & fsBold) out += "\\b";
  if (f.Style & fsUnderline) out += "\\ul";
  out += "\\cf";
  AppendNumber(out, colors_.ColorIndex(f.Color));

  const QString plain = CellTextOf(o);
  // The text written for a tagged cell ends with "\\plain", so it is never blank.
  if (o.TaggedText || !BlankText(plain)) {
    // Pixels at 96 per inch to twips, 15 each. \expnd wants quarter points, which are 5 twips, and
    // \expndtw wants twips: a gap of 2 gives 30, written as \expnd6\expndtw30.
    const long long cs = RoundHalfEvenInt(s.LetterGap * 15);
    const double before = s.InsetY + s.LineGap - 1;
    out += "\\sb";
    // A zero or negative distance is written as 0.
    if (before > 0)
      AppendRounded(out, before * factor);
    else
      out += '0';
    out += "\\li";
    AppendRounded(out, s.InsetX / 2 * 15.05);
    out += "\\fi";
    AppendRounded(out, s.IndentFirst * 15.05);
    out += "\\expnd";
    AppendNumber(out, cs / 5);
    out += "\\expndtw";
    AppendNumber(out, cs);
    out += "\\sl-";
    // The minus sign makes the line height exact instead of a minimum. Size 12 is 16 pixels; with
    // a line gap of 2 and a factor of 15 that is 18 * 15 * 0.98 = 264.6, written as \sl-265.
    AppendRounded(out, (f.Size * 96.0 / 72.0 + s.LineGap) * factor * 0.98);
    out += "\\slmult0";
    if (s.BreakWords) out += "\\hyphauto1\\hyphcaps1";
  }
  // Ends the last control word, so that the cell's text is not read as part of it.
  out += ' ';
  if (o.TaggedText)
    AppendTaggedText(out, o);
  else
    AppendEncoded(out, EscapeText(plain));
  out += "\\cell}";
}

// Formatting tags become RTF run words; every visible character is taken from the escaped text at
// the position the tag expansion gives it.
void RtfCellWriter::AppendTaggedText(QByteArray& out, const TrpIEMObject& o) {
  const TrpIEMStyle& s = *o.CellStyle;
  const QString saved = EscapeText(CellTextOf(o));
  TrpHTMLTagsList tags;
  tags.SetDefaults(s.FontSpec.Color, s.FontSpec.Size, s.FontSpec.Style);
  bool bold = false, italic = false, underline = false;
  TColor color = s.FillColor;
  TrpHTMLSubType subsup = TrpHTMLSubType::hsNormal;
  // Expand gets a copy because the item positions, counted from 1, index the escaped text as it
  // was before expansion.
  QString expanded = saved;
  tags.Expand(expanded);
  for (const auto& line : tags.Lines()) {
    for (const TrpHTMLTag& item : line) {
      // Writes a word only where the state changes, so neighbouring characters of equal style
      // share one. The space inside each word ends it before the character that follows.
      auto toggle = [&](bool want, bool& state, const char* on, const char* off) {
        if (want == state) return;
        state = want;
        out += want ? on : off;
      };
      toggle(item.Style & fsBold, bold, "\\b ", "\\b0 ");
      toggle(item.Style & fsItalic, italic, "\\i ", "\\i0 ");
      toggle(item.Style & fsUnderline, underline, "\\ul ", "\\ul0 ");
      if (item.Color != color) {
        color = item.Color;
        out += "\\cf" + Num(colors_.ColorIndex(color)) + " ";
      }
      if (item.SubType != subsup) {
        subsup = item.SubType;
        out += subsup == TrpHTMLSubType::hsSubscript     ? "\\sub "
               : subsup == TrpHTMLSubType::hsSuperscript ? "\\super "
                                                         : "\\nosupersub ";
      }
      // An item whose position falls outside the text still changes the formatting but writes no
      // character.
      if (item.Position >= 1 && item.Position <= saved.size()) AppendEncodedChar(out, saved[item.Position - 1].unicode());
    }
  }
  out += "\\plain";
}

// Even without a picture a bare \cell is written, because the row definition already holds a
// \cellx for this cell and the two must match in number. The BMP setting reads the object's
// bitmap, all others its metafile.
void RtfCellWriter::AppendPictureCell(QByteArray& out, const TrpIEMObject& o) {
  if (!options_.ExportPictures) {
    out += "\\cell";
  } else if (options_.PictureType == TrpPictureType::gpBMP) {
    if (o.PictureBitmap.isNull())
      out += "\\cell";
    else
      AppendBitmapForm(out, o);
  } else if (o.PictureMetafile.Width() == 0 || o.PictureMetafile.Height() == 0) {
    out += "\\cell";
  } else {
    AppendPictureForm(out, o);
  }
}

void RtfCellWriter::AppendPictureForm(QByteArray& out, const TrpIEMObject& o) {
  // PNG also stands in for the picture types without a branch below, such as gpGIF and gpWMF.
  TrpPictureType type = TrpPictureType::gpPNG;
  const char* blip = "pngblip";
  if (options_.PictureType == TrpPictureType::gpEMF) {
    type = TrpPictureType::gpEMF;
    blip = "emfblip";
  } else if (options_.PictureType == TrpPictureType::gpJPG) {
    type = TrpPictureType::gpJPG;
    blip = "jpegblip";
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ConvertPicture(o.PictureMetafile, buffer, type);
  const QRectF box = matrix_.ObjectBox(o);
  out += "{\\sb0\\li0\\sl0\\slmult0 {\\pict\\picw" + RoundedText(box.width() * 25.3) + "\\pich" +
         RoundedText(box.height() * 25.3) +
         "\\picscalex98\\picscaley98\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\" + blip + "\r\n";
  AppendHexLines(out, bytes);
  out += "}\\cell}\r\n";
}

void RtfCellWriter::AppendBitmapForm(QByteArray& out, const TrpIEMObject& o) {
  const QImage& bitmap = o.PictureBitmap;
  const QByteArray file = BitmapFileImage(bitmap);
  // The BMP header holds the file size in bytes 2 to 5, low byte first: 76 01 00 00 is 0x176, or
  // 374. Without the uchar casts a byte from 0x80 up could be sign-extended and spoil the sum.
  const quint32 size = quint32(uchar(file[2])) | quint32(uchar(file[3])) << 8 | quint32(uchar(file[4])) << 16 |
                       quint32(uchar(file[5])) << 24;
  const QRectF box = matrix_.ObjectBox(o);
  // Unlike AppendPictureForm, this rounds the box before scaling: a width of 10.4 counts as 10 and
  // gives \picw253, not 263.
  out += "{\\sb0\\li0\\sl0\\slmult0 {\\pict\\wmetafile8\\picw" +
         RoundedText(double(RoundHalfEvenInt(box.width())) * 25.3) + "\\pich" +
         RoundedText(double(RoundHalfEvenInt(box.height())) * 25.3) + "\\picbmp\\picbpp4\r\n";
  out += BitmapMetafileHead(size, bitmap.width(), bitmap.height()) + "\r\n";
  // Skips the 14-byte BMP file header, since the metafile record holds only the bitmap itself;
  // BitmapMetafileHead's sizes depend on this.
  AppendHexLines(out, file.mid(14));
  // The metafile's end record, three words long and already counted in the head.
  out += "030000000000}\\cell}\r\n";
}

}  // namespace talaba
