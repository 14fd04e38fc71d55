// Pictures in their box: stretched, with kept proportions, centred, at their own size, with a
// transparent colour; bitmaps and recorded vector pictures alike.

#include <gtest/gtest.h>

#include <QPicture>

#include "core/units.h"
#include "paint_fixture.h"

namespace talaba::test {
namespace {

QImage RedBitmap(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::red);
  return img;
}

// The recording is complete only after end(), so the painter is closed before the picture is
// handed on. The size is passed along explicitly, which lets bitmap and vector cases share the
// same 20 x 10 expectations.
TPicture RedMetafile(int w, int h) {
  QPicture pic;
  QPainter p(&pic);
  p.fillRect(QRect(0, 0, w, h), Qt::red);
  p.end();
  return TPicture(pic, w, h);
}

TEST(PaintPicture, ModesPlaceThePictureInTheBox) {
  struct Case {
    const char* name;
    bool metafile, stretched, keep, center;
    double scale, width, height;  // the box at (10, 10)
    QRect expected;               // where the 20 x 10 picture lands
  };
  // Kept proportions use the smaller of the two ratios: in a 60 x 40 box that is min(60/20, 40/10)
  // = 3, giving 60 x 30, and centring adds (40 - 30) / 2 = 5 to the top. In the 60 x 10 box the
  // ratio is 1, so the left edge moves by (60 - 20) / 2 = 20. Without stretching, the keep flag
  // changes nothing and whatever overhangs the box is cut off. Scale 2 doubles the position as
  // well as the size.
  const Case cases[] = {
      {"stretched", false, true, false, false, 1, 60, 40, QRect(10, 10, 60, 40)},
      {"proportions kept", false, true, true, false, 1, 60, 40, QRect(10, 10, 60, 30)},
      {"proportions kept, centred", false, true, true, true, 1, 60, 40, QRect(10, 15, 60, 30)},
      {"proportions kept in a wide box", false, true, true, true, 1, 60, 10, QRect(30, 10, 20, 10)},
      {"own size", false, false, false, false, 1, 60, 40, QRect(10, 10, 20, 10)},
      {"own size, centred", false, false, false, true, 1, 60, 40, QRect(30, 25, 20, 10)},
      {"own size, cut by the box", false, false, false, false, 1, 12, 6, QRect(10, 10, 12, 6)},
      {"own size, centred, cut", false, false, true, true, 1, 10, 4, QRect(10, 10, 10, 4)},
      {"scaled, kept", false, true, true, false, 2, 60, 40, QRect(20, 20, 120, 60)},
      {"scaled, own size", false, false, false, false, 2, 60, 40, QRect(20, 20, 40, 20)},
      {"vector, stretched", true, true, false, false, 1, 60, 40, QRect(10, 10, 60, 40)},
      {"vector, kept, centred", true, true, true, true, 1, 60, 40, QRect(10, 15, 60, 30)},
      {"vector, own size, cut", true, false, false, false, 1, 12, 6, QRect(10, 10, 12, 6)},
      {"vector, scaled", true, true, true, false, 2, 60, 40, QRect(20, 20, 120, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = Placed<TrpPictureView>(10, 10, c.width, c.height);
    v.Picture = c.metafile ? RedMetafile(20, 10) : TPicture(RedBitmap(20, 10));
    v.Stretched = c.stretched;
    v.KeepAspectRatio = c.keep;
    v.Center = c.center;
    v.Color = clYellow;
    const QImage img = Paint(v, 160, 110, c.scale);
    EXPECT_EQ(Extent(img, clRed), c.expected);
    // Together with the extent, this count proves a solid rectangle: a gap or a blended edge pixel
    // would lower it while the extent stayed the same.
    EXPECT_EQ(CountAll(img, clRed), c.expected.width() * c.expected.height());
    // The rest of the box keeps its fill.
    const int s = int(c.scale);
    // The fill covers one pixel more than the box in each direction. For the stretched case that
    // is 61 * 41 = 2501 pixels less 2400 red ones, which leaves 101 yellow.
    EXPECT_EQ(CountAll(img, clYellow),
              (RoundToInt(c.width * s) + 1) * (RoundToInt(c.height * s) + 1) - CountAll(img, clRed));
  }
}

TEST(PaintPicture, TransparentColourShowsTheFillThrough) {
  QImage bitmap = RedBitmap(20, 10);
  // Ten green pixels in row 4 leave 190 of the 200 red. The box has the picture's own size, so the
  // scale alone decides how large a pixel becomes.
  for (int x = 5; x < 15; ++x) bitmap.setPixelColor(x, 4, Qt::green);
  for (bool transparent : {false, true}) {
    for (double scale : {1.0, 2.0}) {
      SCOPED_TRACE(testing::Message() << "transparent " << transparent << " scale " << scale);
      auto v = Placed<TrpPictureView>(10, 10, 20, 10);
      v.Picture = TPicture(bitmap);
      v.Color = clYellow;
      v.Transparent = transparent;
      v.TransparentColor = 0x00FF00;
      const QImage img = Paint(v, 80, 50, scale);
      const int s = int(scale);
      const int shown = 10 * s * s;  // the green pixels, scaled
      EXPECT_EQ(CountAll(img, 0x00FF00), transparent ? 0 : shown);
      EXPECT_EQ(CountAll(img, clRed), 190 * s * s);
      // This point is picture pixel (10, 4), inside the green strip, at both scales: at scale 2 it
      // is (40, 28), less the box corner (20, 20), divided by 2.
      EXPECT_EQ(At(img, 20 * s, 14 * s), transparent ? clYellow : TColor(0x00FF00));
    }
  }
  // The same picture with another transparent colour: the red goes, the green stays.
  auto v = Placed<TrpPictureView>(10, 10, 20, 10);
  v.Picture = TPicture(bitmap);
  v.Transparent = true;
  v.TransparentColor = clRed;
  v.Color = clNone;
  const QImage img = Paint(v, 80, 50);
  EXPECT_EQ(CountAll(img, clRed), 0);
  EXPECT_EQ(CountAll(img, 0x00FF00), 10);
}

TEST(PaintPicture, EmptyPictureLeavesTheFillAndFrame) {
  auto v = Placed<TrpPictureView>(10, 10, 20, 10);  // white by default
  v.Color = clYellow;
  v.Frame.Typ = ftAll;
  const QImage img = Paint(v, 40, 30);
  EXPECT_EQ(At(img, 20, 15), clYellow);
  EXPECT_EQ(At(img, 10, 10), clBlack);
  // A 20 x 10 box has its frame on 21 columns and 11 rows. The two side lines count only the 9
  // rows between the horizontal ones, so no corner is counted twice: 42 + 18 = 60.
  EXPECT_EQ(CountAll(img, clBlack), 2 * 21 + 2 * 9);
}

}  // namespace
}  // namespace talaba::test
