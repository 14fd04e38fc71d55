#pragma once
// The main window Form1: the database connection and the query over the students, the grid of
// students, the buttons to add, edit and delete a student and to quit, and the menu of the report
// and its exports.

#include <QMainWindow>
#include <memory>

#include "app/report_commands.h"
#include "db/connection.h"
#include "db/data_source.h"
#include "db/dataset.h"
#include "db/db_grid.h"

class QAction;
class QMenu;
class QPushButton;

namespace talaba {

class TForm2;
class TForm3;
class TForm4;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Opens the connection and the query; a database that cannot be opened raises Error before
  // any window exists.
  explicit TForm1(const TDatabaseAddress& database);
  ~TForm1() override;

  void SetWindows(TForm2* form2, TForm3* form3, TForm4* form4);
  TReportCommands Commands;

  TADOConnection& ADOConnection1() { return *connection_; }
  TADOQuery* ADOQuery1() const { return query_; }
  TDataSource* DataSource1() const { return source_; }
  TDBGrid* DBGrid1() const { return grid_; }

  void BitBtn1Click();  // "Qo'shish"
  void BitBtn2Click();  // "O'zgartirish"
  void BitBtn3Click();  // "O'chirish"
  void BitBtn4Click();  // "Chiqish"
  void Xisobot1Click();
  void Chiqish1Click();  // "Chop etish"
  void Chiqish2Click();  // "Chiqish"
  void Pdf1Click();
  void Word1Click();
  void Excell1Click();

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPushButton* AddButton(const char* name, const QString& caption, int left, void (TForm1::*handler)());
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)());

  std::unique_ptr<TADOConnection> connection_;
  TADOQuery* query_ = nullptr;
  TDataSource* source_ = nullptr;
  TDBGrid* grid_ = nullptr;
  TForm2* form2_ = nullptr;
  TForm3* form3_ = nullptr;
  TForm4* form4_ = nullptr;
};

// Shows a window without waiting for it, in front of the others.
void ShowWindow(QWidget* window);
// Gives a window the look all windows share: the form font and the button face colour.
void ApplyFormLook(QWidget* window);

}  // namespace talaba
