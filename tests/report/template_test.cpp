// Report templates: the student template holds the report as given, templates survive being
// written and read again, and damaged templates are refused with the file, line and fault.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "paths.h"

#include "core/error.h"
#include "report/template_reader.h"
#include "report/template_writer.h"

namespace talaba {
namespace {

QString TemplatePath(const char* name) {
  return testing::SourceDir() + QStringLiteral("/templates/") + QLatin1String(name);
}

// The template as shipped, and the same template after a write and a read: both must hold
// everything.
std::vector<std::shared_ptr<TrpTemplate>> BothForms(const char* name) {
  std::shared_ptr<TrpTemplate> loaded = LoadTemplate(TemplatePath(name));
  // The rewritten text is parsed straight from memory; the file name is only a label and no such
  // file is written.
  std::shared_ptr<TrpTemplate> again = ReadTemplate(WriteTemplate(*loaded), QStringLiteral("rewritten.xml"));
  return {loaded, again};
}

// Searches depth first, starting with the root itself, and returns null when no object has the
// name. The pointer leads into the given tree, so the template has to be kept alive while it is
// used.
const TrpComponent* Find(const TrpComponent& root, const QString& name) {
  if (root.Name == name) return &root;
  for (const auto& child : root.Objects())
    if (const TrpComponent* found = Find(*child, name)) return found;
  return nullptr;
}

// The same expectations run on the loaded template and then on its rewritten copy. A failure in
// the second round alone therefore points at the writer or at reading its output, not at the
// shipped file.
TEST(Template, TheStudentTemplateHoldsTheReportSettings) {
  for (const auto& t : BothForms("students.xml")) {
    const TrpReportSettings& s = t->Settings;
    EXPECT_EQ(s.Name, QStringLiteral("rpReport1"));
    EXPECT_EQ(s.Version, QStringLiteral("1.0"));
    EXPECT_FALSE(s.DotMatrixReport);
    EXPECT_EQ(s.IniFile, QStringLiteral("\\Software\\Report Engine"));
    EXPECT_EQ(s.Preview, QStringLiteral("rpPreview1"));
    EXPECT_EQ(s.PreviewOptions.Buttons.join(QLatin1Char(',')),
              QStringLiteral("pbPrint,pbLoad,pbSave,pbExport,pbZoom,pbFind,pbOutline,pbPageSetup,pbTools,pbEdit,"
                             "pbNavigator,pbExportQuick"));
    EXPECT_EQ(s.PreviewOptions.Zoom, 1);
    EXPECT_FALSE(s.PreviewOptions.OutlineVisible);
    EXPECT_FALSE(s.PreviewOptions.ThumbnailVisible);
    EXPECT_EQ(s.PrintOptions.Printer, QStringLiteral("Default"));
    EXPECT_EQ(s.PrintOptions.PrintOnSheet, 0);
    // Compared exactly, so the writer has to put out enough digits to bring back the same double.
    EXPECT_EQ(s.ReportOptions.CreateDate, 42397.9525474769);
    EXPECT_EQ(s.ReportOptions.LastChange, 42398.37379041667);
    EXPECT_EQ(s.ScriptLanguage, QStringLiteral("PascalScript"));
    // Blank script lines count: the first and third of the four entries are empty strings and must
    // survive the rewrite.
    EXPECT_EQ(s.ScriptText, (QStringList{QString(), QStringLiteral("begin"), QString(), QStringLiteral("end.")}));
    // The size is asserted first because the next lines index element 0; the same pattern guards
    // the data sets and pages below.
    ASSERT_EQ(s.Datasets.size(), 1u);
    EXPECT_EQ(s.Datasets[0].DataSet, QStringLiteral("rpDBDataset1"));
    EXPECT_EQ(s.Datasets[0].DataSetName, QStringLiteral("rpDBDataset1"));
    EXPECT_TRUE(s.Variables.empty());
    EXPECT_TRUE(s.Style.isEmpty());
    EXPECT_FALSE(s.OldStyleProgress);
    EXPECT_TRUE(s.ShowProgress);
    EXPECT_FALSE(s.DoublePass);
    EXPECT_TRUE(s.PrintIfEmpty);
    EXPECT_EQ(s.SilentMode, TrpSilentMode::simMessageBoxes);

    ASSERT_EQ(t->DBDatasets.size(), 1u);
    const TrpDBDataset& ds = t->DBDatasets[0];
    EXPECT_EQ(ds.UserName, QStringLiteral("rpDBDataset1"));
    EXPECT_EQ(ds.DataSource, QStringLiteral("Form1.DataSource1"));
    EXPECT_FALSE(ds.CloseDataSource);
    EXPECT_FALSE(ds.BCDToCurrency);
    QStringList aliases;
    // Joined into one list, so the order of the fields is checked along with the names, including
    // the one with a slash in it.
    for (const TrpFieldAlias& a : ds.FieldAliases) aliases << a.Alias + QLatin1Char('=') + a.Field;
    EXPECT_EQ(aliases, (QStringList{QStringLiteral("ID=ID"), QStringLiteral("Familiya/Ism=Familiya/Ism"),
                                    QStringLiteral("Kurs=Kurs"), QStringLiteral("Fakultet=Fakultet"),
                                    QStringLiteral("Sana=Sana")}));

    ASSERT_EQ(t->DataPages.size(), 1u);
    EXPECT_EQ(t->DataPages[0]->Name, QStringLiteral("Data"));
    EXPECT_EQ(t->DataPages[0]->Width, 1000);
    EXPECT_EQ(t->DataPages[0]->Height, 1000);
    EXPECT_TRUE(t->DataPages[0]->Objects().empty());

    ASSERT_EQ(t->Pages.size(), 1u);
    const TrpReportPage& page = *t->Pages[0];
    EXPECT_EQ(page.Name, QStringLiteral("Page1"));
    EXPECT_EQ(page.PaperWidth, 210);
    EXPECT_EQ(page.PaperHeight, 297);
    EXPECT_EQ(page.PaperSize, 9);
    EXPECT_EQ(page.Orientation, TPrinterOrientation::poPortrait);
    for (double m : {page.LeftMargin, page.TopMargin, page.RightMargin, page.BottomMargin}) EXPECT_EQ(m, 10);
    // The height follows from the size at 96 dpi: 11 * 96 / 72 is 14.67, rounded to 15, and
    // negative by the Windows convention for character height without leading.
    EXPECT_EQ(page.Font, (TFont{QStringLiteral("Arial"), 11, -15, 0, clBlack, DEFAULT_CHARSET}));
    // 210 - 10 - 10 leaves 190 mm, and 190 * 3.77953 is 718.1107, the width of the bands in the
    // next test.
    EXPECT_NEAR((page.PaperWidth - page.LeftMargin - page.RightMargin) * 3.77953, 718.1107, 1e-9);
  }
}

// Checks the objects in both directions: each row of the table must be found by name, and the
// total must equal the number of rows, so neither a lost object nor an extra one passes.
TEST(Template, TheStudentTemplateHoldsItsObjectsAsGiven) {
  // The measures are whole millimetres times 3.77953: 5 mm gives 18.89765, 6 mm gives 22.67718 and
  // 21 mm gives 79.37013. Bands have no text, hence their nullptr. A new object in the template
  // needs a row here.
  const struct {
    const char* name;
    const char* cls;
    const char* parent;
    double left, top, width, height;
    const char* text;
    bool bold;
  } objects[] = {
      {"ReportTitle1", "TrpReportTitle", "Page1", 0, 18.89765, 718.1107, 22.67718, nullptr, false},
      {"Header1", "TrpHeader", "Page1", 0, 102.04731, 718.1107, 22.67718, nullptr, false},
      {"MasterData1", "TrpMasterData", "Page1", 0, 147.40167, 718.1107, 22.67718, nullptr, false},
      {"Memo3", "TrpMemoView", "Header1", 0, 0, 79.37013, 18.89765, "ID", true},
      {"Memo4", "TrpMemoView", "Header1", 86.92919, 0, 200.31509, 18.89765, "Familiya/Ism", true},
      {"Memo5", "TrpMemoView", "Header1", 294.80334, 0, 120.94496, 18.89765, "Kurs", true},
      {"Memo6", "TrpMemoView", "Header1", 423.30736, 0, 94.48825, 18.89765, "Fakultet", true},
      {"rpDBDataset1ID", "TrpMemoView", "MasterData1", 0, 0, 79.37013, 18.89765, "[rpDBDataset1.\"ID\"]", false},
      {"rpDBDataset1FamiliyaIsm", "TrpMemoView", "MasterData1", 86.92919, 0, 238.11039, 18.89765,
       "[rpDBDataset1.\"Familiya/Ism\"]", false},
      {"rpDBDataset1Kurs", "TrpMemoView", "MasterData1", 294.80334, 0, 120.94496, 18.89765, "[rpDBDataset1.\"Kurs\"]",
       false},
      {"rpDBDataset1Fakultet", "TrpMemoView", "MasterData1", 423.30736, 0, 158.74026, 18.89765,
       "[rpDBDataset1.\"Fakultet\"]", false},
      {"Memo2", "TrpMemoView", "Page1", 181.41744, 0, 94.48825, 18.89765, "Xisobot", false},
      {"SysMemo1", "TrpSysMemoView", "Page1", 238.11039, 0, 94.48825, 18.89765, "[DATE]", false},
  };
  for (const auto& t : BothForms("students.xml")) {
    const TrpReportPage& page = *t->Pages[0];
    std::size_t count = 0;
    // A std::function rather than a plain lambda, because the body has to call itself by name. It
    // counts what lies below the page and not the page itself, which gives 13 for the table above.
    std::function<void(const TrpComponent&)> countAll = [&](const TrpComponent& c) {
      for (const auto& child : c.Objects()) {
        ++count;
        countAll(*child);
      }
    };
    countAll(page);
    EXPECT_EQ(count, std::size(objects));
    for (const auto& o : objects) {
      SCOPED_TRACE(o.name);
      const TrpComponent* c = Find(page, QString::fromLatin1(o.name));
      // Stops the test on a missing object, as the pointer is dereferenced from here on.
      ASSERT_NE(c, nullptr);
      EXPECT_STREQ(c->ClassName(), o.cls);
      // Find searches the whole page, so an object that ended up in the wrong band would still be
      // found; its parent has to be checked separately.
      EXPECT_EQ(c->Parent()->Name, QString::fromLatin1(o.parent));
      EXPECT_EQ(c->Left, o.left);
      EXPECT_EQ(c->Top, o.top);
      EXPECT_EQ(c->Width, o.width);
      EXPECT_EQ(c->Height, o.height);
      // Bands are not memos and skip this block, so their null text is never turned into a string.
      if (const auto* memo = As<TrpCustomMemoView>(c)) {
        EXPECT_EQ(memo->Memo, QStringList{QString::fromUtf8(o.text)});
        // The whole style is compared, so a bold memo that is also italic would fail.
        EXPECT_EQ(memo->Font.Style, o.bold ? fsBold : 0);
        EXPECT_EQ(memo->Font.Name, QStringLiteral("Arial"));
        EXPECT_EQ(memo->Font.Height, -15);
        // The defaults of a text object.
        EXPECT_FALSE(memo->ShowHint);
        EXPECT_EQ(memo->Frame.Typ, 0);
        EXPECT_EQ(memo->Color, clNone);
        EXPECT_EQ(memo->HAlign, TrpHAlign::haLeft);
        EXPECT_EQ(memo->VAlign, TrpVAlign::vaTop);
        EXPECT_EQ(memo->GapX, 2);
        EXPECT_EQ(memo->GapY, 1);
        EXPECT_TRUE(memo->WordWrap);
        // Only the memos inside MasterData1 are bound to the data set; headings and page memos
        // must have both names empty. The wrapping in QLatin1String makes this compare characters
        // instead of pointers.
        const bool data = QLatin1String(o.parent) == QLatin1String("MasterData1");
        EXPECT_EQ(memo->DataSet, data ? QStringLiteral("rpDBDataset1") : QString());
        EXPECT_EQ(memo->DataSetName, data ? QStringLiteral("rpDBDataset1") : QString());
      }
    }
    const auto* master = As<TrpMasterData>(Find(page, QStringLiteral("MasterData1")));
    EXPECT_EQ(master->DataSet, QStringLiteral("rpDBDataset1"));
    EXPECT_EQ(master->DataSetName, QStringLiteral("rpDBDataset1"));
    EXPECT_EQ(master->RowCount, 0);
    EXPECT_FALSE(As<TrpHeader>(Find(page, QStringLiteral("Header1")))->ReprintOnNewPage);
  }
}

// Compares two written texts, not the shipped file, whose layout may differ from the writer's. A
// property the writer left out would be missing from both texts and go unnoticed here, so the
// tests above check the values themselves on the rewritten form.
TEST(Template, WritingAndReadingAgainChangesNothing) {
  for (const char* name : {"students.xml", "showcase.xml"}) {
    SCOPED_TRACE(name);
    const auto first = WriteTemplate(*LoadTemplate(TemplatePath(name)));
    const auto second = WriteTemplate(*ReadTemplate(first, QStringLiteral("again.xml")));
    EXPECT_EQ(first, second);
  }
}

// Each case puts one fault into an otherwise valid template and compares the complete message.
// Rewording a message in the reader therefore means changing the table too.
TEST(Template, DamagedTemplatesAreRefusedWithFileLineAndFault) {
  // Each case is a small template; its fault is on the line given.
  const QByteArray head =
      "<?xml version=\"1.0\"?>\n"                                     // 1
      "<TrpReport Name=\"r\">\n"                                      // 2
      "  <TrpReportPage Name=\"Page1\">\n"                            // 3
      "    <TrpMasterData Name=\"MasterData1\" Height=\"20\">\n";     // 4
  // Still appended when a body closes the master band itself; that case fails on the earlier tag
  // mismatch, so the surplus closing tags are never reached.
  const QByteArray tail =
      "    </TrpMasterData>\n"
      "  </TrpReportPage>\n"
      "</TrpReport>\n";
  const struct {
    QByteArray body;  // line 5 on
    int line;
    // The text after "bad XML:" is worded by Qt's XML reader, not by this program.
    const char* fault;
  } cases[] = {
      {"      <TrpMemoView Name=\"M\" Width=\"abc\"/>\n", 5, "Width of TrpMemoView: \"abc\" is not a number"},
      {"      <TrpFooView Name=\"M\"/>\n", 5, "unknown class \"TrpFooView\""},
      {"      <TrpMemoView Name=\"M\" Wdth=\"3\"/>\n", 5, "unknown property \"Wdth\" of TrpMemoView"},
      {"      <TrpMemoView Name=\"M\" HAlign=\"haMiddle\"/>\n", 5,
       "HAlign of TrpMemoView: \"haMiddle\" is not one of haLeft, haRight, haCenter, haBlock"},
      {"      <TrpMemoView Name=\"M\" Color=\"#12345\"/>\n", 5,
       "Color of TrpMemoView: \"#12345\" is not a colour (a name such as clBlack, #RRGGBB or $XXXXXXXX)"},
      {"      <TrpMemoView Name=\"M\" WordWrap=\"yes\"/>\n", 5, "WordWrap of TrpMemoView: \"yes\" is not True or False"},
      {"      <TrpMemoView Name=\"M\"><Font Style=\"fsHeavy\"/></TrpMemoView>\n", 5,
       "Style of Font: \"fsHeavy\" is not a member of the set"},
      {"      <TrpMemoView Name=\"M\"><Frame><MiddleLine/></Frame></TrpMemoView>\n", 5,
       "<MiddleLine> is not expected in Frame"},
      {"      <TrpHeader Name=\"H\"/>\n", 5, "a TrpHeader cannot be placed in TrpMasterData"},
      {"      <TrpMemoView Name=\"MasterData1\"/>\n", 5, "a second object named \"MasterData1\""},
      {"      <TrpMemoView Name=\"M\" DataSetName=\"nowhere\"/>\n", 5,
       "M reads the data set \"nowhere\", which the template does not declare"},
      {"      <TrpPictureView Name=\"P\"><Picture Format=\"PNG\">aGVsbG8=</Picture></TrpPictureView>\n", 5,
       "Picture is not a readable PNG image"},
      {"      <TrpPictureView Name=\"P\"><Picture>not base64!</Picture></TrpPictureView>\n", 5,
       "Picture holds data that is not base64"},
      {"      <TrpMemoView Name=\"M\">\n        stray words\n      </TrpMemoView>\n", 7, "unexpected text \"stray words\""},
      {"      <TrpMemoView Name=\"M\" Width=\"-4\"/>\n", 5, "M has a negative size"},
      {"      <TrpMemoView Name=\"M\">\n    </TrpMasterData>\n", 6,
       "bad XML: Opening and ending tag mismatch."},
  };
  for (const auto& c : cases) {
    // Names the case in a failure, since the loop runs them all through the same lines.
    SCOPED_TRACE(c.body.toStdString());
    try {
      ReadTemplate(head + c.body + tail, QStringLiteral("damaged.xml"));
      // Reached only if nothing was thrown. It does not end the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), QStringLiteral("damaged.xml, line %1: %2").arg(c.line).arg(QString::fromUtf8(c.fault)));
    }
  }

  // Faults of the whole file.
  const struct {
    QByteArray xml;
    const char* message;
  } files[] = {
      {"", "damaged.xml, line 1: bad XML: Premature end of document."},
      {"<?xml version=\"1.0\"?>\n<Report/>\n", "damaged.xml, line 2: the root element is <Report>, not <TrpReport>"},
      {"<?xml version=\"1.0\"?>\n<TrpReport Name=\"r\">\n  <TrpReportPage Name=\"P\" LeftMargin=\"150\" "
       "RightMargin=\"60\"/>\n</TrpReport>\n",
       "damaged.xml, line 3: the margins of P leave no printable area"},
      {"<?xml version=\"1.0\"?>\n<TrpReport Name=\"r\">\n  <Datasets>\n    <Item DataSet=\"db\" DataSetName=\"db\"/>\n"
       "  </Datasets>\n</TrpReport>\n",
       "damaged.xml, line 4: Datasets names \"db\", which the template does not declare"},
  };
  for (const auto& f : files) {
    try {
      ReadTemplate(f.xml, QStringLiteral("damaged.xml"));
      ADD_FAILURE() << "accepted " << f.xml.toStdString();
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(f.message));
    }
  }

  // A file that is not there is named with the reason.
  try {
    // Opening fails before any parsing, so this message has no line number; its last part is the
    // system's own wording for a missing file.
    LoadTemplate(QStringLiteral("/nonexistent/t.xml"));
    ADD_FAILURE() << "accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Cannot open the report template /nonexistent/t.xml: No such file or directory"));
  }
}

// A picture's File is looked up beside the template name given to ReadTemplate, not in the working
// directory. The template itself is never saved to the directory; only the picture is.
TEST(Template, PicturesMayLieBesideTheTemplate) {
  QTemporaryDir dir;
  // Three pixels by two, so that the width tells this image from a default one; valid x runs from
  // 0 to 2 and y from 0 to 1. PNG is lossless, which allows the colours to be compared exactly.
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("logo.png")), "PNG"));
  const QByteArray xml =
      "<TrpReport><TrpReportPage Name=\"P\"><TrpPictureView Name=\"Pic\" Width=\"30\" Height=\"20\">"
      "<Picture File=\"logo.png\"/></TrpPictureView></TrpReportPage></TrpReport>";
  const auto t = ReadTemplate(xml, dir.filePath(QStringLiteral("t.xml")));
  const auto* pic = As<TrpPictureView>(t->Pages[0]->Objects()[0].get());
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->Picture.Width(), 3);
  EXPECT_EQ(pic->Picture.Bitmap().pixelColor(1, 1), QColor(Qt::red));
  // Written back, the picture is embedded and reads the same.
  const auto again = ReadTemplate(WriteTemplate(*t), QStringLiteral("elsewhere/t.xml"));
  // No logo.png lies beside the second name, so the red pixel can only come from the data embedded
  // by the writer.
  EXPECT_EQ(As<TrpPictureView>(again->Pages[0]->Objects()[0].get())->Picture.Bitmap().pixelColor(2, 1), QColor(Qt::red));
}

}  // namespace
}  // namespace talaba
