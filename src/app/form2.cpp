/*
 * Lays out an editor whose three fields are bound to a data source shared with the main window, so
 * the editor keeps no copy of the record. Its buttons act on the data set behind that source: one
 * posts, the other cancels and hides.
 */
#include "app/form2.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/form1.h"
#include "core/exception_handler.h"
#include "db/schema.h"

namespace talaba {
namespace {

// The given width is a minimum: with 63, a caption needing 70 pixels gets 70, and one needing 50
// still gets 63.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& caption, int top, int width) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  // A static text sizes itself to its caption: a sans face standing in for Tahoma is wider.
  label->setGeometry(8, top, std::max(width, label->sizeHint().width()), 17);
  return label;
}

}  // namespace

// The Qt::Window flag makes this a separate top-level window even when a parent is given. The data
// source is not owned and must outlive the editor.
TForm2::TForm2(TDataSource* source, QWidget* parent) : QWidget(parent, Qt::Window), source_(source) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Form2"));
  ApplyFormLook(this);
  setGeometry(613, 182, 210, 263);

  AddLabel(this, "StaticText1", QStringLiteral("Familiya/Ism"), 8, 63);
  edit_ = new TDBEdit(source, QString::fromLatin1(kFieldName), this);
  edit_->setObjectName(QStringLiteral("DBEdit1"));
  edit_->setGeometry(8, 32, 161, 21);
  AddLabel(this, "StaticText2", QStringLiteral("Kurs"), 64, 25);
  // The list offers the fixed courses 1 to 4, while the faculties below come from FacultyNames().
  // Both boxes write to the field named in their second argument.
  kurs_ = new TDBComboBox(source, QString::fromLatin1(kFieldKurs), {"1", "2", "3", "4"}, this);
  kurs_->setObjectName(QStringLiteral("DBComboBox1"));
  kurs_->setGeometry(8, 88, 49, 21);
  kurs_->SetItemHeight(13);
  AddLabel(this, "StaticText3", QStringLiteral("Fakultet"), 120, 43);
  fakultet_ = new TDBComboBox(source, QString::fromLatin1(kFieldFakultet), FacultyNames(), this);
  fakultet_->setObjectName(QStringLiteral("DBComboBox2"));
  fakultet_->setGeometry(8, 144, 161, 21);
  fakultet_->SetItemHeight(13);

  auto* ok = new QPushButton(QStringLiteral("Ok"), this);
  ok->setObjectName(QStringLiteral("BitBtn1"));
  ok->setGeometry(8, 184, 75, 25);
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
  auto* cancel = new QPushButton(QStringLiteral("Bekor qilish"), this);
  cancel->setObjectName(QStringLiteral("BitBtn2"));
  cancel->setGeometry(112, 184, 75, 25);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));

  // Tab follows the fields from top to bottom and then the two buttons.
  setTabOrder(edit_, kurs_);
  setTabOrder(kurs_, fakultet_);
  setTabOrder(fakultet_, ok);
  setTabOrder(ok, cancel);
}

// The window stays open after a post. The data set is fetched from the source at each click rather
// than stored.
void TForm2::BitBtn1Click() { source_->DataSet()->Post(); }

void TForm2::BitBtn2Click() {
  // Cancel comes before hide(), so if it raises an error the editor stays visible with the record.
  source_->DataSet()->Cancel();
  hide();
}

}  // namespace talaba
