#pragma once
// The "Find text" dialog of the preview: the text to look for in the prepared pages.

#include <QDialog>

class QLineEdit;

namespace talaba {

class TrpFindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TrpFindDialog(QWidget* parent, const QString& text);
  QString Text() const;

  QLineEdit* TextE;
};

}  // namespace talaba
