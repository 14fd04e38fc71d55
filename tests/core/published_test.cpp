#include "core/published.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/units.h"

namespace talaba {

class Sample : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool Compressed MEMBER Compressed)
  Q_PROPERTY(int Quality MEMBER Quality)
  Q_PROPERTY(QString Title MEMBER Title)
  Q_PROPERTY(Kind PictureType MEMBER PictureType)
  Q_PROPERTY(talaba::Sample::Bits Flags MEMBER Flags)

 public:
  enum Kind { gpPNG, gpBMP, gpEMF };
  Q_ENUM(Kind)
  enum Bit { ePrint = 1, eModify = 2, eCopy = 4 };
  Q_DECLARE_FLAGS(Bits, Bit)
  Q_FLAG(Bits)

  bool Compressed = true;
  int Quality = 95;
  QString Title;
  Kind PictureType = gpPNG;
  Bits Flags = ePrint;
};

namespace {

TEST(Published, SetsEachKindByItsText) {
  Sample s;
  SetPublished(s, "Compressed", "false");
  SetPublished(s, "Quality", "80");
  SetPublished(s, "Title", "Oʻquvchilar");
  SetPublished(s, "PictureType", "gpEMF");
  SetPublished(s, "Flags", "ePrint,eCopy");
  EXPECT_FALSE(s.Compressed);
  EXPECT_EQ(s.Quality, 80);
  EXPECT_EQ(s.Title, QString::fromUtf8("Oʻquvchilar"));
  EXPECT_EQ(s.PictureType, Sample::gpEMF);
  EXPECT_EQ(int(s.Flags), Sample::ePrint | Sample::eCopy);
  EXPECT_EQ(GetPublished(s, "Flags"), "ePrint,eCopy");
  EXPECT_EQ(GetPublished(s, "Compressed"), "False");
  EXPECT_TRUE(PublishedNames(s).contains("Quality"));
}

TEST(Published, RefusesUnknownNamesAndBadValues) {
  Sample s;
  EXPECT_THROW(SetPublished(s, "NoSuch", "1"), Error);
  EXPECT_THROW(SetPublished(s, "Quality", "high"), Error);
  EXPECT_THROW(SetPublished(s, "Compressed", "maybe"), Error);
  EXPECT_THROW(SetPublished(s, "PictureType", "gpXYZ"), Error);
  EXPECT_EQ(s.Quality, 95);
}

TEST(Units, MulDivRoundsHalvesAwayFromZero) {
  EXPECT_EQ(MulDiv(11, 96, 72), 15);   // 14.67
  EXPECT_EQ(MulDiv(8, 96, 72), 11);    // 10.67
  EXPECT_EQ(MulDiv(15, 72, 96), 11);   // 11.25
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(RoundToInt(2.5), 2);
  EXPECT_EQ(RoundToInt(3.5), 4);
}

}  // namespace
}  // namespace talaba

#include "published_test.moc"
