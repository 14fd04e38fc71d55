// The report window: the settings it stores on its three filters, and "Xisobot" filling its
// preview from the data source through the report's timer.

#include "report/ui/form4.h"

#include <gtest/gtest.h>

#include <QTest>

#include "core/published.h"
#include "export/excel/xls_export.h"
#include "export/pdf/pdf_export.h"
#include "export/rtf/rtf_export.h"
#include "report/ui/preview.h"

namespace talaba {
namespace {

// The students as the main window's data set hands them to the report.
class Students : public TrpDataSource {
 public:
  explicit Students(int count) : count_(count) {}
  QStringList FieldNames() const override { return {"ID", "Familiya/Ism", "Kurs", "Fakultet", "Sana"}; }
  void First() override { row_ = 0; }
  void Next() override { row_ = std::min(row_ + 1, count_); }
  bool Eof() const override { return row_ >= count_; }
  QVariant FieldValue(const QString& field) const override {
    if (field == "ID") return row_ + 1;
    if (field == "Kurs") return 1 + row_ % 4;
    return QStringLiteral("%1 %2").arg(field).arg(row_ + 1);
  }
  int RecordCount() const override { return count_; }

 private:
  int count_;
  int row_ = 0;
};

TEST(Form4, StoresTheFilterSettingsOfTheReportWindow) {
  Students students(0);
  TForm4 form(&students);
  EXPECT_EQ(form.size(), QSize(979, 563));
  EXPECT_EQ(form.Preview()->objectName(), "rpPreview1");
  EXPECT_TRUE(form.Report().HasPreview);
  struct Setting {
    QObject* filter;
    const char* name;
    const char* value;
  } settings[] = {
      {&form.PDFExport(), "Author", "Talaba"},
      {&form.PDFExport(), "Subject", "Talaba PDF export"},
      {&form.PDFExport(), "Quality", "95"},
      {&form.PDFExport(), "ProtectionFlags", "ePrint,eModify,eCopy,eAnnot"},
      {&form.PDFExport(), "ShowDialog", "True"},
      {&form.RTFExport(), "PictureType", "gpPNG"},
      {&form.RTFExport(), "Creator", "Talaba"},
      {&form.RTFExport(), "HeaderFooterMode", "hfText"},
      {&form.XLSExport(), "EmptyLines", "True"},
      {&form.XLSExport(), "FastExport", "True"},
      {&form.XLSExport(), "Background", "True"},
  };
  for (const Setting& s : settings)
    EXPECT_EQ(GetPublished(*s.filter, s.name), s.value) << s.filter->objectName().toStdString() << "." << s.name;
}

TEST(Form4, ShowReportFillsThePreviewOnTheTimer) {
  Students students(100);
  TForm4 form(&students);
  form.show();
  form.ShowReport();
  EXPECT_EQ(form.Preview()->PageCount(), 0);  // nothing yet: the timer prepares
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.Preview()->PageCount() == 3; }, 5000));
  EXPECT_TRUE(form.Preview()->Find("Familiya/Ism 100"));
  EXPECT_EQ(form.Preview()->FoundPage(), 2);
  form.ShowReport();  // a new run empties what was shown at once
  EXPECT_EQ(form.Preview()->PageCount(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.Preview()->PageCount() == 3; }, 5000));
}

}  // namespace
}  // namespace talaba
