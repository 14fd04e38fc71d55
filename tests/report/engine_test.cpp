// The engine over the student template and a real SQLite table: pages, bands, positions, texts.

#include <QLocale>
#include <gtest/gtest.h>

#include "paths.h"

#include "core/error.h"
#include "core/units.h"
#include "report/engine.h"
#include "report/template_reader.h"
#include "sqlite_source.h"

namespace talaba {
namespace {

using testing::SqlSource;
using testing::StudentDb;

// A fixed moment makes the text of [DATE] predictable.
const QDateTime kRunTime(QDate(2024, 5, 17), QTime(9, 30));

std::shared_ptr<const TrpTemplate> Students() {
  return LoadTemplate(testing::SourceDir() + QStringLiteral("/templates/students.xml"));
}

// Runs the whole engine and returns the finished pages. A test passes its own source when it wants
// to inspect it afterwards; otherwise a local one serves for this run only. The pages are read
// after the engine and the local source are gone, so their texts must already be filled in.
std::unique_ptr<TrpCompactPages> Prepare(StudentDb& db, std::shared_ptr<const TrpTemplate> tpl = Students(),
                                         SqlSource* sourceOut = nullptr) {
  SqlSource local(db.Db());
  SqlSource* source = sourceOut ? sourceOut : &local;
  // The key has to equal the data set name used in the template, or Run throws.
  TrpEngine engine(std::move(tpl), {{QStringLiteral("rpDBDataset1"), source}});
  engine.SetRunTime(kRunTime);
  auto pages = std::make_unique<TrpCompactPages>();
  engine.Run(*pages);
  return pages;
}

int DataBands(const TrpReportPage& page) {
  int n = 0;
  for (const auto& band : page.Objects()) n += IsDataBand(band.get());
  return n;
}

// The child at this index must be a memo view, because the result of the cast is dereferenced
// directly. The index follows the order of the objects in the band.
const TrpCustomMemoView& Memo(const TrpComponent& band, int i) {
  return *As<TrpCustomMemoView>(band.Objects().at(i).get());
}

TEST(Engine, StudentCountsGiveThePagesOfTheGeometry) {
  // Printable height 1123 - 20 mm = 1047.4094 px, bands 6 mm = 22.67718 px: the first page
  // holds title and header and 44 students, every further page 46.
  const struct {
    // 46 bands take 1043.15 px and a 47th would need 1065.83, more than the printable height.
    // Title and header use two places on the first page, so 137 students split into 44 + 46 + 46 +
    // 1. The cases sit on both sides of the first page break, and no students still give one page.
    int students;
    std::vector<int> perPage;
  } cases[] = {{0, {0}}, {1, {1}}, {44, {44}}, {45, {44, 1}}, {90, {44, 46}}, {100, {44, 46, 10}}, {137, {44, 46, 46, 1}}};
  for (const auto& c : cases) {
    StudentDb db;
    db.Add(c.students);
    const auto pages = Prepare(db);
    std::vector<int> counts;
    for (int i = 0; i < pages->PageCount(); ++i) counts.push_back(DataBands(*pages->PageAt(i)));
    // Comparing whole vectors checks the number of pages along with the count on each.
    EXPECT_EQ(counts, c.perPage) << c.students << " students";
  }
}

TEST(Engine, BandsStackFromTheTopOfThePrintableArea) {
  StudentDb db;
  db.Add(100);
  const auto pages = Prepare(db);
  ASSERT_EQ(pages->PageCount(), 3);
  const double band = 22.67718;
  const double printable = 1123 - 20 * kPixelsPerMm;

  const auto first = pages->PageAt(0);
  EXPECT_EQ(first->Width, 794);
  EXPECT_EQ(first->Height, 1123);
  const auto& bands = first->Objects();
  // One null band, the title, the header and 44 data bands.
  ASSERT_EQ(bands.size(), 1u + 1 + 1 + 44);
  const struct {
    const char* cls;
    const char* name;
    // The null band and the title share top 0: the null band takes no height from the flow, so the
    // title starts where it does.
    double top;
  } expected[] = {{"TrpNullBand", "", 0},
                  {"TrpReportTitle", "ReportTitle1", 0},
                  {"TrpHeader", "Header1", band},
                  {"TrpMasterData", "MasterData1", 2 * band},
                  {"TrpMasterData", "MasterData1", 3 * band}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(bands[i]->ClassName(), expected[i].cls);
    EXPECT_EQ(bands[i]->Name, QString::fromLatin1(expected[i].name));
    EXPECT_NEAR(bands[i]->Top, expected[i].top, 1e-9);
    EXPECT_EQ(bands[i]->Left, 0);
  }
  // The title, the header and 44 records are 46 bands, ending at 1043.15 px against a printable
  // height of 1047.41.
  EXPECT_NEAR(bands.back()->Top + band, 46 * band, 1e-9);
  EXPECT_LE(bands.back()->Top + band, printable);

  // Later pages: data bands only, from the top, the header not repeated.
  const auto second = pages->PageAt(1);
  ASSERT_EQ(second->Objects().size(), 46u);
  EXPECT_STREQ(second->Objects()[0]->ClassName(), "TrpMasterData");
  EXPECT_EQ(second->Objects()[0]->Top, 0);
  EXPECT_NEAR(second->Objects()[45]->Top, 45 * band, 1e-9);
  EXPECT_GT(second->Objects()[45]->Top + 2 * band, printable);  // one more would not fit

  // Each record fills its band's four texts; the walk goes in table order.
  const TrpComponent& row1 = *bands[3];
  ASSERT_EQ(row1.Objects().size(), 4u);
  EXPECT_EQ(Memo(row1, 0).Memo, QStringList{QStringLiteral("1")});
  EXPECT_EQ(Memo(row1, 1).Memo, QStringList{QStringLiteral("Talaba 0")});
  EXPECT_EQ(Memo(row1, 2).Memo, QStringList{QStringLiteral("1")});
  EXPECT_EQ(Memo(row1, 3).Memo, QStringList{QStringLiteral("Fakultet 0")});
  // The 100th record is the last of the ten on page three, after 44 and 46 on the pages before it.
  const auto third = pages->PageAt(2);
  EXPECT_EQ(Memo(*third->Objects().back(), 0).Memo, QStringList{QStringLiteral("100")});
}

TEST(Engine, PageObjectsComeInANullBandOnTheFirstPageOnly) {
  StudentDb db;
  // 60 records fill the first page and put 16 on a second one, which the final check needs.
  db.Add(60);
  const auto pages = Prepare(db);
  auto first = pages->PageAt(0);
  // As the export loop places the page: at its margins.
  first->Left = first->LeftMargin * kPixelsPerMm;
  first->Top = first->TopMargin * kPixelsPerMm;
  const TrpComponent& nullBand = *first->Objects().front();
  ASSERT_STREQ(nullBand.ClassName(), "TrpNullBand");
  EXPECT_EQ(nullBand.Left, 0);
  EXPECT_EQ(nullBand.Top, 0);
  ASSERT_EQ(nullBand.Objects().size(), 2u);
  const auto& xisobot = Memo(nullBand, 0);
  const auto& date = Memo(nullBand, 1);
  EXPECT_STREQ(xisobot.ClassName(), "TrpMemoView");
  EXPECT_STREQ(date.ClassName(), "TrpSysMemoView");
  EXPECT_EQ(xisobot.Memo, QStringList{QStringLiteral("Xisobot")});
  // The expected date is built with the system locale, as the engine does it, so the test doesn't
  // depend on the machine's settings.
  EXPECT_EQ(date.Memo, QStringList{QLocale::system().toString(kRunTime.date(), QLocale::ShortFormat)});
  // The absolute position adds up the chain of parents: 37.7953 px for the 10 mm page margin, 0
  // for the null band, then the memo's own offset.
  EXPECT_NEAR(xisobot.AbsLeft(), 37.7953 + 181.41744, 1e-9);
  EXPECT_NEAR(xisobot.AbsTop(), 37.7953, 1e-9);
  EXPECT_NEAR(date.AbsLeft(), 37.7953 + 238.11039, 1e-9);
  EXPECT_DOUBLE_EQ(date.Width, 94.48825);
  EXPECT_DOUBLE_EQ(date.Height, 18.89765);
  // Their look is the template's: the page font, no frame.
  EXPECT_EQ(xisobot.Font.Name, QStringLiteral("Arial"));
  EXPECT_EQ(xisobot.Font.Height, -15);
  EXPECT_EQ(xisobot.Font.Style, 0);
  EXPECT_FALSE(xisobot.ShowHint);

  const auto second = pages->PageAt(1);
  for (const auto& band : second->Objects()) EXPECT_STRNE(band->ClassName(), "TrpNullBand");
}

// Without records the column header is left out too, not only the data bands; the page keeps its
// null band and the title band.
TEST(Engine, AnEmptyTableGivesOnePageWithTheTitleLine) {
  StudentDb db;
  const auto pages = Prepare(db);
  ASSERT_EQ(pages->PageCount(), 1);
  const auto page = pages->PageAt(0);
  QStringList classes, texts;
  for (const auto& band : page->Objects()) {
    classes << QString::fromLatin1(band->ClassName());
    // The separator would make an unexpected second line visible in the comparison.
    for (const auto& obj : band->Objects()) texts << As<TrpCustomMemoView>(obj.get())->Memo.join(QLatin1Char('|'));
  }
  EXPECT_EQ(classes, (QStringList{QStringLiteral("TrpNullBand"), QStringLiteral("TrpReportTitle")}));
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Xisobot"), QLocale::system().toString(kRunTime.date(), QLocale::ShortFormat)}));
}

TEST(Engine, CaptionsAreBoldAndTheHeaderComesOnce) {
  StudentDb db;
  db.Add(3);
  // The collection of pages is a temporary that ends with this statement, so the test relies on
  // the page from PageAt living on without it.
  const auto page = Prepare(db)->PageAt(0);
  // The header is the third object, behind the null band and the title.
  const TrpComponent& header = *page->Objects()[2];
  ASSERT_STREQ(header.ClassName(), "TrpHeader");
  QStringList captions;
  for (const auto& obj : header.Objects()) {
    const auto* memo = As<TrpCustomMemoView>(obj.get());
    captions << memo->Memo.join(QString());
    EXPECT_EQ(memo->Font.Style, fsBold);
    EXPECT_EQ(memo->Font.Height, -15);
    EXPECT_EQ(memo->Font.Color, clBlack);
  }
  EXPECT_EQ(captions, (QStringList{QStringLiteral("ID"), QStringLiteral("Familiya/Ism"), QStringLiteral("Kurs"),
                                   QStringLiteral("Fakultet")}));
}

TEST(Engine, ALongNameKeepsItsBox) {
  StudentDb db;
  const QString name = QStringLiteral("Abdurahmonov Abdulazizxon Abdurashidovich Toshkentlik Samarqandiy");
  db.Add(1, name);
  const auto page = Prepare(db)->PageAt(0);
  // With a single record, the last band on the page is its data band.
  const TrpComponent& row = *page->Objects().back();
  ASSERT_TRUE(IsDataBand(&row));
  const auto& memo = Memo(row, 1);
  EXPECT_EQ(memo.Memo, QStringList{name});
  EXPECT_DOUBLE_EQ(memo.Width, 238.11039);
  EXPECT_DOUBLE_EQ(memo.Height, 18.89765);
  EXPECT_DOUBLE_EQ(row.Height, 22.67718);
  EXPECT_TRUE(memo.WordWrap);
  EXPECT_EQ(memo.StretchMode, TrpStretchMode::smDontStretch);
  // The shared text layout breaks it inside the box; the box does not grow for the lines.
  const QStringList lines = memo.WrappedText(true).split(QStringLiteral("\r\n"));
  EXPECT_GE(lines.size(), 2);
  // Joining the lines with spaces must give back the name, which shows that it was broken at
  // spaces only and lost no character.
  EXPECT_EQ(lines.join(QLatin1Char(' ')).simplified(), name);
  EXPECT_DOUBLE_EQ(memo.Height, 18.89765);
}

// The source belongs to the test here so that its state can be read after the run. One call of
// First means that the engine made no second pass, and Eof shows that it didn't stop early.
TEST(Engine, TheDataSetIsWalkedOnceFromItsFirstRecordToItsEnd) {
  StudentDb db;
  db.Add(5);
  SqlSource source(db.Db());
  Prepare(db, Students(), &source);
  EXPECT_EQ(source.firstCalls, 1);
  EXPECT_TRUE(source.Eof());
}

TEST(Engine, TemplatesThatCannotRunAreRefusedWithTheObjectNamed) {
  StudentDb db;
  SqlSource source(db.Db());
  // No data source for the report's data set.
  TrpEngine missing(Students(), {});
  TrpCompactPages pages;
  try {
    missing.Run(pages);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("The data set \"rpDBDataset1\" does not exist"));
  }

  // The cases are text replacements in the real template, and the expected message starts with the
  // name of the faulty object. The third one also removes the DataSet and DataField attributes, so
  // that the expression alone names the field.
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"Text=\"[DATE]\"", "Text=\"[DATUM]\"", "SysMemo1: unknown expression \"[DATUM]\""},
      {"Text=\"[DATE]\"", "Text=\"[DATE\"", "SysMemo1: the expression \"[DATE\" is not closed by ]"},
      {"Text=\"[rpDBDataset1.&quot;Kurs&quot;]\" DataSet=\"rpDBDataset1\" DataSetName=\"rpDBDataset1\" DataField=\"Kurs\"",
       "Text=\"[rpDBDataset1.&quot;Course&quot;]\"",
       "rpDBDataset1Kurs: the data set \"rpDBDataset1\" has no field \"Course\""},
  };
  QFile file(testing::SourceDir() + QStringLiteral("/templates/students.xml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray original = file.readAll();
  for (const auto& c : cases) {
    QByteArray xml = original;
    // If the template's wording changes, the replacement would do nothing; this stops the test
    // with the text it was looking for.
    ASSERT_TRUE(xml.contains(c.from)) << c.from;
    xml.replace(c.from, c.to);
    // Reading the changed template stays outside the try block: a faulty expression must still
    // load, and only Run may refuse it.
    TrpEngine engine(ReadTemplate(xml, QStringLiteral("t.xml")), {{QStringLiteral("rpDBDataset1"), &source}});
    TrpCompactPages out;
    try {
      engine.Run(out);
      ADD_FAILURE() << "no error for " << c.to;
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
    }
  }
}

}  // namespace
}  // namespace talaba
