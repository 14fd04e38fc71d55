#pragma once
// The record editor Form2: the name, course and faculty of the current student, bound to the
// main window's data source. "Ok" posts the record; "Bekor qilish" discards the pending insert or
// edit and hides the editor. Shown without waiting; its close button only hides it.

#include <QWidget>

#include "db/data_controls.h"

class QLabel;
class QPushButton;

namespace talaba {

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(TDataSource* source, QWidget* parent = nullptr);

  TDBEdit* DBEdit1() const { return edit_; }
  TDBComboBox* DBComboBox1() const { return kurs_; }
  TDBComboBox* DBComboBox2() const { return fakultet_; }

  void BitBtn1Click();  // "Ok"
  void BitBtn2Click();  // "Bekor qilish"

 private:
  TDataSource* source_;
  TDBEdit* edit_;
  TDBComboBox* kurs_;
  TDBComboBox* fakultet_;
};

}  // namespace talaba
