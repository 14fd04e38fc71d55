/*
 * Builds the main window around one query, which the grid shows through a data source, and routes
 * buttons and menu items to handlers. The handlers show the other windows, change the query or
 * call a report command. SetWindows must run before a handler that shows another window, since
 * those pointers start as null. Commands may stay empty, as each is tested before its call.
 */
#include "app/form1.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPushButton>

#include "app/form2.h"
#include "app/form3.h"
#include "core/exception_handler.h"
#include "core/form_look.h"
#include "report/ui/form4.h"

namespace talaba {

// Also serves a window that is already visible but covered: show() alone would leave it behind the
// others, so it is raised and given the focus too.
void ShowWindow(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

void ApplyFormLook(QWidget* window) {
  window->setFont(FormFont());
  // Works on a copy of the window's own palette, so only the Window colour changes and the other
  // roles stay as they were.
  QPalette face = window->palette();
  face.setColor(QPalette::Window, FormFaceColor());
  window->setPalette(face);
  window->setAutoFillBackground(true);
}

TForm1::TForm1(const TDatabaseAddress& database)
    : connection_(std::make_unique<TADOConnection>(database, TADOConnection::TOpenMode::omExisting)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  ApplyFormLook(this);
  move(572, 235);
  resize(612, 417);

  query_ = new TADOQuery(*connection_, this);
  query_->setObjectName(QStringLiteral("ADOQuery1"));
  // The query is opened before the data source and the grid are attached, so they start on an open
  // data set.
  query_->Open();
  source_ = new TDataSource(query_, this);
  source_->setObjectName(QStringLiteral("DataSource1"));

  auto* client = new QWidget(this);
  // Must come before the AddButton calls, which take centralWidget() as the parent of each button.
  setCentralWidget(client);
  grid_ = new TDBGrid(source_, client);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setGeometry(8, 8, 585, 297);
  QPushButton* add = AddButton("BitBtn1", QStringLiteral("Qo'shish"), 8, &TForm1::BitBtn1Click);
  QPushButton* edit = AddButton("BitBtn2", QStringLiteral("O'zgartirish"), 104, &TForm1::BitBtn2Click);
  QPushButton* del = AddButton("BitBtn3", QStringLiteral("O'chirish"), 200, &TForm1::BitBtn3Click);
  QPushButton* quit = AddButton("BitBtn4", QStringLiteral("Chiqish"), 504, &TForm1::BitBtn4Click);
  // Each call links one pair, so the chain has to be built in order: grid, add, edit, delete,
  // quit.
  setTabOrder(grid_, add);
  setTabOrder(add, edit);
  setTabOrder(edit, del);
  setTabOrder(del, quit);

  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* fayl = bar->addMenu(QStringLiteral("Fayl"));
  fayl->setObjectName(QStringLiteral("Fayl1"));
  AddItem(fayl, "Xisobot1", QStringLiteral("Xisobot"), &TForm1::Xisobot1Click);
  AddItem(fayl, "Chiqish1", QStringLiteral("Chop etish"), &TForm1::Chiqish1Click);
  AddItem(fayl, "Chiqish2", QStringLiteral("Chiqish"), &TForm1::Chiqish2Click);
  QMenu* exports = bar->addMenu(QStringLiteral("Export"));
  exports->setObjectName(QStringLiteral("Export1"));
  AddItem(exports, "Pdf1", QStringLiteral("Pdf"), &TForm1::Pdf1Click);
  AddItem(exports, "Word1", QStringLiteral("Word"), &TForm1::Word1Click);
  AddItem(exports, "Excell1", QStringLiteral("Excell"), &TForm1::Excell1Click);
  grid_->setFocus();
}

TForm1::~TForm1() {
  // The data set and its users go before the connection they read from.
  delete takeCentralWidget();
  // Both are children of this window, but Qt deletes children only in the base destructor, after
  // the member connection_ is already gone. Deleting them here, grid first, then source, then
  // query, keeps the connection alive until its last user is gone. A deleted child leaves its
  // parent's list, so nothing is deleted twice.
  delete source_;
  delete query_;
}

QPushButton* TForm1::AddButton(const char* name, const QString& caption, int left, void (TForm1::*handler)()) {
  auto* button = new QPushButton(caption, centralWidget());
  button->setObjectName(QString::fromLatin1(name));
  // The buttons share one row: the grid ends at 8 + 297 = 305, and the row starts 15 pixels below
  // it. Only the left edge differs.
  button->setGeometry(left, 320, 75, 25);
  button->setAutoDefault(false);
  // The member pointer is called on this window inside Guarded, because an exception must not
  // escape from a slot into Qt's event loop.
  connect(button, &QPushButton::clicked, this, Guarded([this, handler] { (this->*handler)(); }));
  return button;
}

QAction* TForm1::AddItem(QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)()) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  connect(item, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
  return item;
}

// Keeps plain pointers without taking ownership; the windows must outlive their use by the
// handlers.
void TForm1::SetWindows(TForm2* form2, TForm3* form3, TForm4* form4) {
  form2_ = form2;
  form3_ = form3;
  form4_ = form4;
}

void TForm1::BitBtn1Click() {
  ShowWindow(form2_);
  // Insert comes after the editor is shown, so the editor is already on screen if the insert
  // raises an error.
  query_->Insert();
}

// Starts no edit itself; the editor simply opens on the current record of the shared data source.
void TForm1::BitBtn2Click() { ShowWindow(form2_); }

void TForm1::BitBtn3Click() { ShowWindow(form3_); }

void TForm1::BitBtn4Click() { close(); }

void TForm1::Xisobot1Click() {
  ShowWindow(form4_);
  if (Commands.ShowReport) Commands.ShowReport();
}

// ShowReport runs before PrintPages, and an error raised by it skips the printing. Unlike
// Xisobot1Click, this handler does not bring form4_ to the front itself.
void TForm1::Chiqish1Click() {
  if (Commands.ShowReport) Commands.ShowReport();
  if (Commands.PrintPages) Commands.PrintPages();
}

void TForm1::Chiqish2Click() { close(); }

void TForm1::Pdf1Click() {
  if (Commands.ExportPdf) Commands.ExportPdf();
}

void TForm1::Word1Click() {
  if (Commands.ExportRtf) Commands.ExportRtf();
}

void TForm1::Excell1Click() {
  if (Commands.ExportXls) Commands.ExportXls();
}

void TForm1::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // The base class decides first, and Closed is emitted only for a close that was accepted. The
  // quit button and the quit menu item both call close(), so they arrive here as well.
  if (event->isAccepted()) emit Closed();
}

}  // namespace talaba
