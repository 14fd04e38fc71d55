/*
 * Asks for confirmation in a small window with two buttons. The delete goes to the data set shared
 * with the main window, so it acts on whichever record is current at the click, not when the
 * window was opened.
 */
#include "app/form3.h"

#include <QPushButton>

#include "app/form1.h"
#include "core/exception_handler.h"

namespace talaba {

TForm3::TForm3(TDataSource* source, QWidget* parent) : QWidget(parent, Qt::Window), source_(source) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("Form3"));
  ApplyFormLook(this);
  setGeometry(474, 249, 201, 78);

  auto* yes = new QPushButton(QStringLiteral("Xa"), this);
  yes->setObjectName(QStringLiteral("BitBtn1"));
  yes->setGeometry(8, 8, 75, 25);
  yes->setAutoDefault(false);
  connect(yes, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
  auto* no = new QPushButton(QStringLiteral("Yo'q"), this);
  no->setObjectName(QStringLiteral("BitBtn2"));
  no->setGeometry(104, 8, 75, 25);
  no->setAutoDefault(false);
  connect(no, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
  setTabOrder(yes, no);
}

void TForm3::BitBtn1Click() { source_->DataSet()->Delete(); }

// Only hides the window, so the same object can be shown again by the main window.
void TForm3::BitBtn2Click() { hide(); }

}  // namespace talaba
