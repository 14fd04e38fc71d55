// Every picture form is read back by a decoder we did not write: libpng and libjpeg here, Qt's
// BMP reader, and LibreOffice for the metafiles.

#include "export/picture/convert_picture.h"

#include <gtest/gtest.h>
// clang-format off
#include <cstdio>  // jpeglib.h needs size_t and FILE declared first
#include <jpeglib.h>
// clang-format on
#include <png.h>
#include <zlib.h>

#include <QBuffer>
#include <QPainter>
#include <QPicture>
#include <csetjmp>

#include "core/error.h"
#include "export/picture/bitmap_file.h"
#include "export/picture/office_pictures.h"

namespace talaba {
namespace {

// A graphic of w x h pixels that paints only the red rectangle.
struct Graphic {
  int w, h;
  // An empty rectangle paints nothing. QRect(2, 1, 4, 3) covers columns 2 to 5 and rows 1 to 3.
  QRect painted;
};

// A QPicture keeps drawing commands rather than pixels, so the conversion decides what the
// untouched area looks like.
TPicture Recorded(const Graphic& g) {
  QPicture picture;
  QPainter painter(&picture);
  if (!g.painted.isEmpty()) painter.fillRect(g.painted, QColor(255, 0, 0));
  // The recording has to be finished before the picture is copied out.
  painter.end();
  return TPicture(picture, g.w, g.h);
}

// The buffer writes straight into the byte array, so the result is complete without closing it. An
// error from the conversion passes through to the caller.
QByteArray Converted(const TPicture& picture, TrpPictureType type) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ConvertPicture(picture, buffer, type);
  return bytes;
}

// The widths cover different row paddings: at three bytes per pixel, 1, 10 and 300 pixels take 3,
// 30 and 900 bytes, which need 1, 2 and 0 more to reach a multiple of four. A width of 300 also
// needs more than one byte in a header, which tests the byte order.
const Graphic kGraphics[] = {
    {1, 1, QRect()},
    {1, 1, QRect(0, 0, 1, 1)},
    {10, 6, QRect(2, 1, 4, 3)},
    {300, 2, QRect(0, 0, 150, 2)},
};

// Each byte goes through uchar first, because a signed char holding 0xFF would spread its sign
// over the higher bits. The caller has to make sure that four bytes exist at the position.
quint32 Be32(const QByteArray& b, int at) {
  return quint32(uchar(b[at])) << 24 | quint32(uchar(b[at + 1])) << 16 | quint32(uchar(b[at + 2])) << 8 |
         quint32(uchar(b[at + 3]));
}
// Low byte first: 4a 00 00 00 gives 74.
quint32 Le32(const QByteArray& b, int at) {
  return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16 |
         quint32(uchar(b[at + 3])) << 24;
}

// Walks the chunks as a PNG checker does: signature, lengths, CRCs, chunk order.
struct PngChunks {
  QStringList names;
  QByteArray ihdr, trns;
};
PngChunks CheckChunks(const QByteArray& png) {
  PngChunks out;
  EXPECT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
  int at = 8;
  // The smallest chunk is 12 bytes: length, type and checksum of four bytes each, with no data.
  while (at + 12 <= png.size()) {
    const quint32 length = Be32(png, at);
    // The checksum covers the type and the data but not the length, hence the 4 extra bytes.
    const QByteArray typeAndData = png.mid(at + 4, int(length) + 4);
    const quint32 crc =
        crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size()));
    EXPECT_EQ(crc, Be32(png, at + 8 + int(length))) << typeAndData.left(4).constData();
    const QString name = QString::fromLatin1(typeAndData.left(4));
    out.names << name;
    if (name == "IHDR") out.ihdr = typeAndData.mid(4);
    if (name == "tRNS") out.trns = typeAndData.mid(4);
    at += 12 + int(length);
  }
  // Equal only if the chunks fill the file with no bytes left over.
  EXPECT_EQ(at, png.size());
  return out;
}

TEST(ConvertPicture, PngIsTruecolourWithTheTransparentColourWhereNothingIsPainted) {
  for (const Graphic& g : kGraphics) {
    SCOPED_TRACE(::testing::Message() << g.w << "x" << g.h);
    const QByteArray png = Converted(Recorded(g), TrpPictureType::gpPNG);

    const PngChunks chunks = CheckChunks(png);
    ASSERT_GE(chunks.names.size(), 4);
    EXPECT_EQ(chunks.names.first(), "IHDR");
    EXPECT_EQ(chunks.names.last(), "IEND");
    // A PNG reader has to know the transparent colour before the pixel data. Without a tRNS chunk
    // the index would be -1, and the byte comparison below would fail instead.
    EXPECT_LT(chunks.names.indexOf("tRNS"), chunks.names.indexOf("IDAT"));
    ASSERT_EQ(chunks.ihdr.size(), 13);
    EXPECT_EQ(Be32(chunks.ihdr, 0), quint32(g.w));
    EXPECT_EQ(Be32(chunks.ihdr, 4), quint32(g.h));
    EXPECT_EQ(int(chunks.ihdr[8]), 8);  // bit depth
    EXPECT_EQ(int(chunks.ihdr[9]), 2);  // truecolour
    // Three 16-bit samples, high byte first: red 0x56, green 0x34, blue 0x12.
    EXPECT_EQ(chunks.trns, QByteArray("\x00\x56\x00\x34\x00\x12", 6));

    // libpng itself applies the tRNS chunk: unpainted pixels come out with alpha 0.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.constData(), size_t(png.size())))
        << image.message;
    // The output format has to be chosen between the two libpng calls, as the buffer size and the
    // final read both depend on it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        // Four bytes per pixel: in the graphic 10 pixels wide, column 2 of row 1 starts at 4 * 12
        // = 48.
        const png_byte* p = &pixels[size_t(4 * (y * g.w + x))];
        if (g.painted.contains(x, y)) {
          EXPECT_EQ(p[0], 255);
          EXPECT_EQ(p[1], 0);
          EXPECT_EQ(p[3], 255);
        } else {
          EXPECT_EQ(p[3], 0) << x << "," << y;
        }
      }
  }
}

struct JpegRead {
  int width = 0, height = 0, components = 0;
  // Starts as true so that a header which was not read cannot pass for baseline.
  bool progressive = true;
  std::vector<unsigned char> rgb;
  char message[JMSG_LENGTH_MAX] = {};
};
struct JpegReadErrors {
  // Has to stay the first member: libjpeg hands back a pointer to it, which JpegReadError casts to
  // the whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  JpegRead* read;
};
// libjpeg requires that this handler not return, and its default one ends the process. The message
// goes into the caller's JpegRead, which outlives the jump.
void JpegReadError(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegReadErrors*>(info->err);
  (*info->err->format_message)(info, e->read->message);
  std::longjmp(e->jump, 1);
}
bool DecodeJpeg(const QByteArray& bytes, JpegRead& out) {
  jpeg_decompress_struct info;
  JpegReadErrors errors;
  errors.read = &out;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegReadError;
  // Set before the first decoder call that can fail. After a jump, control comes back here with a
  // nonzero value and the decoder is released.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
  jpeg_read_header(&info, TRUE);
  // Counted as stored in the file, before the conversion to RGB asked for below.
  out.components = info.num_components;
  out.progressive = info.progressive_mode;
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The output size is read after the start call, which is what settles it.
  out.width = int(info.output_width);
  out.height = int(info.output_height);
  out.rgb.resize(size_t(out.width) * out.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &out.rgb[size_t(info.output_scanline) * out.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// The first value of the first quantisation table: 3 for libjpeg's luminance table at quality 90.
int FirstQuantValue(const QByteArray& jpeg) {
  // Two marker bytes, two of length and one for precision and table number come before the first
  // value, hence offset 5. Quality 90 scales the base value 16 to 20 percent: (16 * 20 + 50) / 100
  // = 3 in whole numbers.
  const int at = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
  return at < 0 ? -1 : uchar(jpeg[at + 5]);
}

TEST(ConvertPicture, JpegIsBaselineQuality90WithWhereNothingIsPaintedANewBitmapsWhite) {
  for (const Graphic& g : kGraphics) {
    SCOPED_TRACE(::testing::Message() << g.w << "x" << g.h);
    const QByteArray jpeg = Converted(Recorded(g), TrpPictureType::gpJPG);
    JpegRead read;
    ASSERT_TRUE(DecodeJpeg(jpeg, read)) << read.message;
    EXPECT_EQ(read.width, g.w);
    EXPECT_EQ(read.height, g.h);
    EXPECT_EQ(read.components, 3);
    EXPECT_FALSE(read.progressive);
    EXPECT_GE(jpeg.indexOf(QByteArray("\xFF\xC0", 2)), 0) << "baseline frame marker";
    EXPECT_EQ(FirstQuantValue(jpeg), 3);
    // Lossy coding shifts colours, so each channel may be off by up to 47.
    auto near = [](const unsigned char* p, int r, int gg, int b) {
      return std::abs(p[0] - r) < 48 && std::abs(p[1] - gg) < 48 && std::abs(p[2] - b) < 48;
    };
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        const unsigned char* p = &read.rgb[size_t(3 * (y * g.w + x))];
        // Chroma is subsampled and smoothed: judge only pixels whose neighbourhood is uniform.
        const QRect block(x - 2, y - 2, 5, 5);
        // Clipping the block lets pixels at the image's edge count. In the 300 x 2 graphic,
        // columns 0 to 147 are judged as red and 152 onwards as white; the four between have both
        // colours nearby and are skipped.
        if (g.painted.contains(block.intersected(QRect(0, 0, g.w, g.h)))) {
          EXPECT_TRUE(near(p, 255, 0, 0)) << x << "," << y;
        } else if (!g.painted.intersects(block)) {
          EXPECT_TRUE(near(p, 255, 255, 255)) << x << "," << y;
        }
      }
  }
}

TEST(ConvertPicture, BitmapFileImageIsRead24BitWithPaddedRows) {
  for (const Graphic& g : kGraphics) {
    SCOPED_TRACE(::testing::Message() << g.w << "x" << g.h);
    QImage image(g.w, g.h, QImage::Format_RGB888);
    image.fill(QColor(0, 0, 255));
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        if (g.painted.contains(x, y)) image.setPixelColor(x, y, QColor(255, 0, 0));
    image.setPixelColor(0, 0, QColor(1, 2, 3));  // tells top from bottom and red from blue

    const QByteArray bmp = BitmapFileImage(image);
    // Rounds a row up to a multiple of four bytes: 10 pixels take 30 and are stored in 32.
    const int stride = (g.w * 3 + 3) / 4 * 4;
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(Le32(bmp, 2), quint32(bmp.size()));
    // The 54 bytes are the file header of 14 and the information header of 40.
    EXPECT_EQ(bmp.size(), 54 + stride * g.h);
    EXPECT_EQ(Le32(bmp, 10), 54u);
    EXPECT_EQ(uchar(bmp[28]), 24);

    const QImage back = QImage::fromData(bmp, "BMP");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB888), image);
  }
}

TEST(ConvertPicture, MetafilesAreReadByLibreOfficeAtTheirOwnSize) {
  // One office run reads every case: the enhanced metafile of each graphic, then the Windows
  // metafile of its bitmap form.
  std::vector<office_test::OfficePicture> pictures;
  std::vector<QImage> expected;
  for (const Graphic& g : kGraphics) {
    const TPicture picture = Recorded(g);
    pictures.push_back({"\\emfblip", Converted(picture, TrpPictureType::gpEMF), g.w, g.h});
    QImage bitmap(g.w, g.h, QImage::Format_RGB888);
    // White stands for whatever the picture leaves unpainted, since a new QImage holds undefined
    // pixels.
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    picture.Draw(painter, QRectF(0, 0, g.w, g.h));
    painter.end();
    expected.push_back(bitmap.convertToFormat(QImage::Format_RGB32));
  }
  for (size_t i = 0; i < std::size(kGraphics); ++i) {
    const Graphic& g = kGraphics[i];
    pictures.push_back({"\\wmetafile8", WindowsMetafileOfBitmap(expected[i]).File(), g.w, g.h});
  }
  QString log;
  const std::vector<QImage> back = office_test::ReadBackThroughOffice(pictures, &log);
  ASSERT_EQ(back.size(), pictures.size()) << log.toStdString();
  for (size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "picture " << i);
    // The list holds the graphics twice, first enhanced and then Windows metafiles, so picture 5
    // is compared with image 1.
    EXPECT_EQ(back[i], expected[i % expected.size()]);
  }
}

TEST(ConvertPicture, WindowsMetafileOfABitmapIsHeaderSetupStretchDibAndEnd) {
  // 2 x 1 pixels: a BMP file of 14 + 40 + 8 bytes, so the stretch-DIB record is 62 / 2 + 7 words.
  QImage image(2, 1, QImage::Format_RGB888);
  image.fill(Qt::white);
  const TrpWindowsMetafile wmf = WindowsMetafileOfBitmap(image);
  // Numbers are stored low byte first, so 26000000 is 0x26 = 38 words. It appears twice: as the
  // largest record in the header and as the size of the stretch record itself.
  EXPECT_EQ(wmf.Head.toHex(),
            "010009000003"
            "4a000000"
            "0000"
            "26000000"
            "0000"
            "050000000b0200000000"
            "050000000c02"
            "0100"
            "0200"
            "05000000090200000000"
            "050000000102ffffff00"
            "0400000007010300"
            "26000000"
            "430f"
            "2000cc00"
            "0000"
            "0100"
            "0200"
            "00000000"
            "0100"
            "0200"
            "00000000");
  // The metafile carries the bitmap without its 14-byte file header, here 62 - 14 = 48 bytes.
  EXPECT_EQ(wmf.Dib, BitmapFileImage(image).mid(14));
  EXPECT_EQ(wmf.Tail.toHex(), "030000000000");
  // In words, the header is 9, the setup records 5 + 5 + 5 + 5 + 4, the stretch record 38 and the
  // end record 3, which makes 74.
  EXPECT_EQ(wmf.File().size(), 2 * (0x4a));  // the header's total size in words
}

TEST(ConvertPicture, EnhancedMetafileRecordsAddUp) {
  const QByteArray emf = Converted(Recorded({10, 6, QRect(2, 1, 4, 3)}), TrpPictureType::gpEMF);
  EXPECT_EQ(Le32(emf, 0), 1u);
  // The signature is a space followed by EMF, read low byte first.
  EXPECT_EQ(Le32(emf, 40), 0x464D4520u);
  EXPECT_EQ(Le32(emf, 48), quint32(emf.size()));
  EXPECT_EQ(Le32(emf, 8 + 8), 9u);  // bounds: right, bottom inclusive
  EXPECT_EQ(Le32(emf, 8 + 12), 5u);
  int at = 0, records = 0;
  quint32 last = 0;
  // Each record starts with its type and its size in bytes, so adding up the sizes leads from one
  // to the next.
  while (at < emf.size()) {
    last = Le32(emf, at);
    const quint32 size = Le32(emf, at + 4);
    // Ends the test on a size of 0, with which the loop would never finish.
    ASSERT_TRUE(size >= 8 && size % 4 == 0) << size;
    at += int(size);
    ++records;
  }
  EXPECT_EQ(at, emf.size());
  EXPECT_EQ(records, int(Le32(emf, 52)));
  EXPECT_EQ(last, 14u);  // end of file
}

TEST(ConvertPicture, EmptyPictureIsAnErrorNotACrash) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Each form has to throw Error itself; another exception type, or none, fails the test.
  for (TrpPictureType type : {TrpPictureType::gpPNG, TrpPictureType::gpJPG, TrpPictureType::gpEMF})
    EXPECT_THROW(ConvertPicture(TPicture(), buffer, type), Error);
}

}  // namespace
}  // namespace talaba
