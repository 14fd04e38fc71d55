// The application's windows on the offscreen platform, driven through their buttons and menus
// as a user drives them, over a real SQLite database.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "app/application.h"
#include "db/test_database.h"
#include "db/widget_helpers.h"

namespace talaba::testing {
namespace {

template <class T = QWidget>
T* Child(QWidget* window, const char* name) {
  T* child = window->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

QAction* MenuItem(TForm1& form, const char* name) { return form.findChild<QAction*>(QString::fromLatin1(name)); }

class FormsTest : public ::testing::Test {
 protected:
  void Start(const QStringList& names) {
    db_.Create(names);
    windows_ = StartApplication(db_.Url());
    ASSERT_NE(windows_, nullptr) << errors_.Messages().join("; ").toStdString();
    QApplication::processEvents();
  }

  TForm1& Form1() { return *windows_->Form1; }
  TForm2& Form2() { return *windows_->Form2; }
  TForm3& Form3() { return *windows_->Form3; }
  TADOQuery& Query() { return *Form1().ADOQuery1(); }
  void Click(QWidget* window, const char* button) {
    QTest::mouseClick(Child<QPushButton>(window, button), Qt::LeftButton);
    QApplication::processEvents();
  }
  void ClickRow(int row) {
    TDBGrid* grid = Form1().DBGrid1();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 1)).center());
    QApplication::processEvents();
  }
  void Type(QWidget* control, const QString& text) {
    TypeText(control, text);
    QApplication::processEvents();
  }

  TestDatabase db_{Engine::SQLite};
  ShownErrors errors_;
  std::unique_ptr<TTalabaWindows> windows_;
};

TEST_F(FormsTest, StartUpShowsTheMainWindowWithTheStudentsAndHidesTheOthers) {
  Start({"Karimov Jasur", "Rahimova Malika", "Yoʻldoshev Toʻlqin"});
  EXPECT_TRUE(Form1().isVisible());
  EXPECT_FALSE(Form2().isVisible());
  EXPECT_FALSE(Form3().isVisible());
  EXPECT_FALSE(windows_->Form4->isVisible());
  EXPECT_EQ(Form1().DBGrid1()->model()->rowCount(), 3);
  EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Query().RecNo(), 0);
  // The hidden windows are bound already: the editor shows the current student, the report
  // data set reads the same data set.
  EXPECT_EQ(Form2().DBEdit1()->text(), "Karimov Jasur");
  EXPECT_EQ(Form2().DBComboBox1()->currentText(), "1");
  EXPECT_EQ(Form2().DBComboBox2()->currentText(), "Tarix");
  TrpDataSource* report = windows_->Form4->ReportData();
  EXPECT_EQ(report->FieldNames(), TalabaFields());
  QStringList walked;
  for (report->First(); !report->Eof(); report->Next()) walked << report->FieldValue(kFieldName).toString();
  EXPECT_EQ(walked, QStringList({"Karimov Jasur", "Rahimova Malika", "Yoʻldoshev Toʻlqin"}));
  EXPECT_EQ(Query().RecNo(), 2);  // a report walk leaves the last student current
}

TEST_F(FormsTest, WindowsHaveTheirCaptionsGeometryAndFonts) {
  Start({"A"});
  QWidget* form4 = windows_->Form4.get();
  const struct {
    QWidget* window;
    const char* name;  // nullptr: the window itself
    const char* caption;
    QRect geometry;
  } cases[] = {
      {&Form1(), nullptr, "Form1", {572, 235, 612, 417}},
      {&Form1(), "DBGrid1", nullptr, {8, 8, 585, 297}},
      {&Form1(), "BitBtn1", "Qo'shish", {8, 320, 75, 25}},
      {&Form1(), "BitBtn2", "O'zgartirish", {104, 320, 75, 25}},
      {&Form1(), "BitBtn3", "O'chirish", {200, 320, 75, 25}},
      {&Form1(), "BitBtn4", "Chiqish", {504, 320, 75, 25}},
      {&Form2(), nullptr, "Form2", {613, 182, 210, 263}},
      {&Form2(), "StaticText1", "Familiya/Ism", {8, 8, 63, 17}},
      {&Form2(), "DBEdit1", nullptr, {8, 32, 161, 21}},
      {&Form2(), "StaticText2", "Kurs", {8, 64, 25, 17}},
      {&Form2(), "DBComboBox1", nullptr, {8, 88, 49, 21}},
      {&Form2(), "StaticText3", "Fakultet", {8, 120, 43, 17}},
      {&Form2(), "DBComboBox2", nullptr, {8, 144, 161, 21}},
      {&Form2(), "BitBtn1", "Ok", {8, 184, 75, 25}},
      {&Form2(), "BitBtn2", "Bekor qilish", {112, 184, 75, 25}},
      {&Form3(), nullptr, "Form3", {474, 249, 201, 78}},
      {&Form3(), "BitBtn1", "Xa", {8, 8, 75, 25}},
      {&Form3(), "BitBtn2", "Yo'q", {104, 8, 75, 25}},
      {form4, nullptr, "Form4", {236, 159, 979, 563}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : c.caption);
    QWidget* w = c.name ? Child(c.window, c.name) : c.window;
    ASSERT_NE(w, nullptr);
    if (!c.name) {
      EXPECT_EQ(w->windowTitle(), c.caption);
      EXPECT_EQ(w->pos(), c.geometry.topLeft());
      EXPECT_EQ(w->size(), c.geometry.size());
      EXPECT_EQ(w->font().families().value(0), "Tahoma");
      EXPECT_EQ(w->font().pixelSize(), 11);
      const QString face = QFontInfo(w->font()).family();
      EXPECT_TRUE(face == "Tahoma" || face.contains("Sans")) << face.toStdString();
      EXPECT_EQ(w->palette().color(QPalette::Window), ToQColor(clBtnFace));
      continue;
    }
    if (qobject_cast<QLabel*>(w)) {  // a static text is as wide as its caption needs, at least as designed
      EXPECT_EQ(w->pos(), c.geometry.topLeft());
      EXPECT_EQ(w->height(), c.geometry.height());
      EXPECT_GE(w->width(), std::max(c.geometry.width(), w->sizeHint().width()));
    } else {
      EXPECT_EQ(w->geometry(), c.geometry);
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
      EXPECT_EQ(button->text(), c.caption);
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(label->text(), c.caption);
    }
  }

  QStringList menus;
  for (QAction* menu : Form1().menuBar()->actions()) {
    QStringList items;
    for (QAction* item : menu->menu()->actions()) items << item->objectName() + "=" + item->text();
    menus << menu->text() + ": " + items.join(", ");
  }
  EXPECT_EQ(menus, QStringList({"Fayl: Xisobot1=Xisobot, Chiqish1=Chop etish, Chiqish2=Chiqish",
                                "Export: Pdf1=Pdf, Word1=Word, Excell1=Excell"}));

  QStringList kurs, faculties;
  for (int i = 0; i < Form2().DBComboBox1()->count(); ++i) kurs << Form2().DBComboBox1()->itemText(i);
  for (int i = 0; i < Form2().DBComboBox2()->count(); ++i) faculties << Form2().DBComboBox2()->itemText(i);
  EXPECT_EQ(kurs, QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(faculties, QStringList({"Tarix", "Filologiya", "Fizika-Matematika", "Pedogogika", "Texnika",
                                    "Ijtimoiy-iqtisod", "Jismoniy ma'daniyat", "Tabiiy fanlar"}));
  EXPECT_TRUE(Form2().DBComboBox1()->isEditable());
  EXPECT_TRUE(Form2().DBComboBox2()->isEditable());

  // Tab order: each chain in the order the windows list it.
  const struct {
    QWidget* window;
    std::vector<const char*> chain;
  } orders[] = {
      {&Form1(), {"DBGrid1", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"}},
      {&Form2(), {"DBEdit1", "DBComboBox1", "DBComboBox2", "BitBtn1", "BitBtn2"}},
      {&Form3(), {"BitBtn1", "BitBtn2"}},
  };
  for (const auto& order : orders) {
    for (std::size_t i = 0; i + 1 < order.chain.size(); ++i) {
      QWidget* from = Child(order.window, order.chain[i]);
      QWidget* next = from->nextInFocusChain();
      // The inner edit of a combo box and widgets that take no focus are no stops of their own.
      while (next && (next->focusPolicy() == Qt::NoFocus || from->isAncestorOf(next))) {
        next = next->nextInFocusChain();
      }
      EXPECT_EQ(next ? next->objectName() : QString(), order.chain[i + 1]) << order.chain[i];
    }
  }
}

TEST_F(FormsTest, AddEditAndDeleteThroughTheButtons) {
  Start({"Karimov Jasur", "Rahimova Malika", "Sultonov Bobur"});
  ClickRow(1);
  Click(&Form1(), "BitBtn1");  // Qo'shish: a new record at the current position
  EXPECT_TRUE(Form2().isVisible());
  EXPECT_EQ(Query().State(), TDataSetState::dsInsert);
  EXPECT_EQ(Query().RecNo(), 1);
  EXPECT_EQ(Form2().DBEdit1()->text(), "");
  Type(Form2().DBEdit1(), "Yoʻldosheva Gʻuncha");
  Type(Form2().DBComboBox1()->lineEdit(), "3");
  Type(Form2().DBComboBox2()->lineEdit(), "Huquq");  // a faculty typed by hand
  Click(&Form2(), "BitBtn1");                        // Ok
  EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(Form2().isVisible());  // the editor stays open
  EXPECT_EQ(db_.StoredNames(),
            QStringList({"Karimov Jasur", "Rahimova Malika", "Sultonov Bobur", "Yoʻldosheva Gʻuncha"}));
  EXPECT_EQ(Query().FieldText(Query().FieldByName(kFieldFakultet)), "Huquq");
  EXPECT_EQ(Query().FieldText(Query().FieldByName(kFieldKurs)), "3");

  // O'zgartirish: the editor shows the clicked student; a change is saved by Ok.
  ClickRow(0);
  Click(&Form1(), "BitBtn2");
  EXPECT_EQ(Form2().DBEdit1()->text(), "Karimov Jasur");
  EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);  // nothing changed yet
  Click(&Form2(), "BitBtn1");                           // Ok without a change does nothing
  EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
  QTest::keyClick(Form2().DBEdit1(), Qt::Key_End);
  Type(Form2().DBEdit1(), "bek");
  EXPECT_EQ(Query().State(), TDataSetState::dsEdit);
  Click(&Form2(), "BitBtn1");
  EXPECT_EQ(db_.StoredNames().first(), "Karimov Jasurbek");

  // O'chirish: Xa deletes the current record each time it is pressed; Yo'q hides the window.
  Click(&Form1(), "BitBtn3");
  EXPECT_TRUE(Form3().isVisible());
  Click(&Form3(), "BitBtn1");
  Click(&Form3(), "BitBtn1");
  EXPECT_TRUE(Form3().isVisible());
  // Shown were Karimov, Yoʻldosheva (added at the second place), Rahimova, Sultonov.
  EXPECT_EQ(db_.StoredNames(), QStringList({"Rahimova Malika", "Sultonov Bobur"}));
  EXPECT_EQ(Form2().DBEdit1()->text(), "Rahimova Malika");
  Click(&Form3(), "BitBtn2");
  EXPECT_FALSE(Form3().isVisible());
  EXPECT_TRUE(errors_.Messages().isEmpty()) << errors_.Messages().join("; ").toStdString();
}

TEST_F(FormsTest, BekorQilishDiscardsThePendingRecordAndHidesTheEditor) {
  Start({"A", "B"});
  Click(&Form1(), "BitBtn1");
  Type(Form2().DBEdit1(), "C");
  Click(&Form2(), "BitBtn2");
  EXPECT_FALSE(Form2().isVisible());
  EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Query().RecordCount(), 2);
  Click(&Form1(), "BitBtn2");
  Type(Form2().DBEdit1(), "x");
  Click(&Form2(), "BitBtn2");
  EXPECT_EQ(db_.StoredNames(), QStringList({"A", "B"}));
  EXPECT_EQ(Form2().DBEdit1()->text(), "A");
}

TEST_F(FormsTest, TheEditorFollowsAGridClickAndAClickPostsTheEditorsChange) {
  Start({"Karimov Jasur", "Rahimova Malika"});
  Click(&Form1(), "BitBtn2");
  ClickRow(1);
  EXPECT_EQ(Form2().DBEdit1()->text(), "Rahimova Malika");
  Form2().DBComboBox1()->lineEdit()->selectAll();
  Type(Form2().DBComboBox1()->lineEdit(), "4");
  ClickRow(0);  // the move posts the changed course
  EXPECT_EQ(Form2().DBEdit1()->text(), "Karimov Jasur");
  EXPECT_EQ(Form2().DBComboBox1()->currentText(), "1");
  ClickRow(1);
  EXPECT_EQ(Form2().DBComboBox1()->currentText(), "4");
}

TEST_F(FormsTest, ErrorsAreShownAndTheApplicationGoesOn) {
  Start({});
  Click(&Form1(), "BitBtn3");
  Click(&Form3(), "BitBtn1");  // Xa on an empty table
  EXPECT_EQ(errors_.Messages(), QStringList({"Cannot perform this operation on an empty dataset"}));

  Click(&Form1(), "BitBtn1");
  Type(Form2().DBEdit1(), "Sobirov Elyor");
  Type(Form2().DBComboBox1()->lineEdit(), "abc");
  Click(&Form2(), "BitBtn1");  // the database refuses the course
  ASSERT_EQ(errors_.Messages().size(), 2);
  EXPECT_TRUE(errors_.Messages()[1].contains("INTEGER column Talaba.Kurs")) << errors_.Messages()[1].toStdString();
  EXPECT_EQ(Query().State(), TDataSetState::dsInsert);
  Form2().DBComboBox1()->lineEdit()->selectAll();
  Type(Form2().DBComboBox1()->lineEdit(), "2");
  Click(&Form2(), "BitBtn1");
  EXPECT_EQ(Query().State(), TDataSetState::dsBrowse);
  EXPECT_EQ(db_.StoredNames(), QStringList({"Sobirov Elyor"}));
}

TEST_F(FormsTest, MenuCommandsShowTheReportWindowAndRunTheirReportCommands) {
  Start({"A"});
  const struct {
    const char* item;
    const char* calls;
    bool report_window_shown;
  } cases[] = {
      {"Xisobot1", "show(window shown) ", true},  {"Chiqish1", "show(window hidden) print ", false},
      {"Pdf1", "pdf ", false},                     {"Word1", "rtf ", false},
      {"Excell1", "xls ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    windows_->Form4->hide();
    QString calls;
    TForm4* form4 = windows_->Form4.get();
    Form1().Commands.ShowReport = [&] {
      calls += form4->isVisible() ? "show(window shown) " : "show(window hidden) ";
    };
    Form1().Commands.PrintPages = [&] { calls += "print "; };
    Form1().Commands.ExportPdf = [&] { calls += "pdf "; };
    Form1().Commands.ExportRtf = [&] { calls += "rtf "; };
    Form1().Commands.ExportXls = [&] { calls += "xls "; };
    MenuItem(Form1(), c.item)->trigger();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(form4->isVisible(), c.report_window_shown);
  }
}

TEST_F(FormsTest, BothChiqishCloseEveryWindow) {
  for (const char* command : {"BitBtn4", "Chiqish2"}) {
    SCOPED_TRACE(command);
    windows_.reset();
    TestDatabase db(Engine::SQLite);
    db.Create({"A"});
    windows_ = StartApplication(db.Url());
    ASSERT_NE(windows_, nullptr);
    Click(&Form1(), "BitBtn1");
    Click(&Form1(), "BitBtn3");
    if (QAction* item = MenuItem(Form1(), command)) {
      item->trigger();
    } else {
      Click(&Form1(), command);
    }
    QApplication::processEvents();
    EXPECT_FALSE(Form1().isVisible());
    EXPECT_FALSE(Form2().isVisible());
    EXPECT_FALSE(Form3().isVisible());
    windows_.reset();
  }
}

TEST_F(FormsTest, MissingDatabaseEndsTheStartUpBeforeAnyWindow) {
  const QString missing = QDir::temp().filePath("talaba-missing-%1/Talaba.db").arg(QCoreApplication::applicationPid());
  int shown = 0;
  class ShowCounter : public QObject {
   public:
    explicit ShowCounter(int* count) : count_(count) {}
    bool eventFilter(QObject* object, QEvent* event) override {
      if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow()) {
        ++*count_;
      }
      return false;
    }

   private:
    int* count_;
  } counter(&shown);
  qApp->installEventFilter(&counter);
  windows_ = StartApplication(missing);
  qApp->removeEventFilter(&counter);
  EXPECT_EQ(windows_, nullptr);
  EXPECT_EQ(errors_.Messages(), QStringList({QString("Could not find file '%1'.").arg(missing)}));
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(QFile::exists(missing));

  // The program itself: the message, exit status 1, no event loop.
  QProcess talaba;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  talaba.setProcessEnvironment(env);
  talaba.start(qEnvironmentVariable("TALABA_BINARY"), {"--db", missing});
  ASSERT_TRUE(talaba.waitForFinished(20000)) << talaba.errorString().toStdString() << " state " << int(talaba.state()) << " error " << int(talaba.error()) << " " << talaba.program().toStdString();
  EXPECT_EQ(talaba.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(talaba.exitCode(), 1);
  EXPECT_TRUE(QString::fromLocal8Bit(talaba.readAllStandardError())
                  .contains(QString("error: Could not find file '%1'.").arg(missing)));
  EXPECT_FALSE(QFile::exists(missing));
}

}  // namespace
}  // namespace talaba::testing
