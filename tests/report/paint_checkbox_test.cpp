// Check boxes: each check and uncheck style has its own mark, in the check colour, in the box.

#include <gtest/gtest.h>

#include <vector>

#include "paint_fixture.h"

namespace talaba::test {
namespace {

struct Style {
  const char* name;
  bool checked;
  TrpCheckStyle check;
  TrpUncheckStyle uncheck;
};

const Style kStyles[] = {
    {"cross", true, TrpCheckStyle::csCross, TrpUncheckStyle::usEmpty},
    {"check", true, TrpCheckStyle::csCheck, TrpUncheckStyle::usEmpty},
    {"line cross", true, TrpCheckStyle::csLineCross, TrpUncheckStyle::usEmpty},
    {"plus", true, TrpCheckStyle::csPlus, TrpUncheckStyle::usEmpty},
    {"unchecked empty", false, TrpCheckStyle::csCheck, TrpUncheckStyle::usEmpty},
    {"unchecked cross", false, TrpCheckStyle::csCheck, TrpUncheckStyle::usCross},
    {"unchecked line cross", false, TrpCheckStyle::csCheck, TrpUncheckStyle::usLineCross},
    {"unchecked minus", false, TrpCheckStyle::csCheck, TrpUncheckStyle::usMinus},
};

QImage PaintCheck(const Style& s, double scale) {
  auto v = Placed<TrpCheckBoxView>(4, 4, 16, 16);
  v.Checked = s.checked;
  v.CheckStyle = s.check;
  v.UncheckStyle = s.uncheck;
  v.CheckColor = clRed;
  v.Color = clYellow;
  v.Frame.Typ = ftAll;
  return Paint(v, 50, 50, scale);
}

TEST(PaintCheckBox, EveryStyleHasItsOwnMarkInsideTheBox) {
  for (double scale : {1.0, 2.0}) {
    std::vector<QImage> marks;
    for (const Style& s : kStyles) {
      SCOPED_TRACE(testing::Message() << s.name << " at scale " << scale);
      const QImage img = PaintCheck(s, scale);
      const int k = int(scale);
      const bool empty = !s.checked && s.uncheck == TrpUncheckStyle::usEmpty;
      EXPECT_EQ(CountAll(img, clRed) == 0, empty);
      // The mark stays inside the frame, which is drawn over the fill as for any view.
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
          if (At(img, x, y) == clRed) {
            EXPECT_TRUE(x >= 4 * k && x <= 20 * k && y >= 4 * k && y <= 20 * k) << x << "," << y;
          }
      EXPECT_EQ(At(img, 4 * k, 12 * k), clBlack);
      EXPECT_EQ(At(img, 5 * k + 1, 9 * k), clYellow);
      marks.push_back(img);
    }
    // The checked marks differ from each other, and so do the unchecked ones; an unchecked
    // cross is the checked cross and an unchecked line cross the checked one.
    for (std::size_t i = 0; i < 4; ++i)
      for (std::size_t j = i + 1; j < 4; ++j) {
        EXPECT_NE(marks[i], marks[j]) << kStyles[i].name << " / " << kStyles[j].name;
        EXPECT_NE(marks[4 + i], marks[4 + j]) << kStyles[4 + i].name << " / " << kStyles[4 + j].name;
      }
    EXPECT_EQ(marks[5], marks[0]);
    EXPECT_EQ(marks[6], marks[2]);
  }
}

TEST(PaintCheckBox, MarksGrowWithTheScale) {
  for (const Style& s : kStyles) {
    if (!s.checked && s.uncheck == TrpUncheckStyle::usEmpty) continue;
    SCOPED_TRACE(s.name);
    const QRect one = Extent(PaintCheck(s, 1), clRed), two = Extent(PaintCheck(s, 2), clRed);
    EXPECT_NEAR(two.left(), 2 * one.left(), 2);
    EXPECT_NEAR(two.top(), 2 * one.top(), 2);
    EXPECT_NEAR(two.width(), 2 * one.width(), 2);
    EXPECT_NEAR(two.height(), 2 * one.height(), 2);
  }
}

}  // namespace
}  // namespace talaba::test
