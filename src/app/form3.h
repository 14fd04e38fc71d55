#pragma once
// The delete confirmation Form3: "Xa" deletes the current student and stays open, "Yo'q" hides
// the window.

#include <QWidget>

#include "db/data_source.h"

namespace talaba {

class TForm3 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm3(TDataSource* source, QWidget* parent = nullptr);

  void BitBtn1Click();  // "Xa"
  void BitBtn2Click();  // "Yo'q"

 private:
  TDataSource* source_;
};

}  // namespace talaba
