#pragma once
// The progress window of long work: a borderless 271 x 101 window centred on the screen with a
// message line, a bar and "Cancel". While it is shown the window that was active is disabled.

#include <QPointer>
#include <QWidget>

#include "report/progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace talaba {

class TrpProgressWindow : public QWidget, public TrpProgress {
  Q_OBJECT
 public:
  TrpProgressWindow();
  ~TrpProgressWindow() override;

  void Start(int maximum, const QString& message, bool showBar, bool showCancel) override;
  void Step() override;
  void SetMessage(const QString& message) override;
  bool Cancelled() const override { return cancelled_; }

  QLabel* MessageL;
  QProgressBar* Bar;
  QPushButton* CancelB;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void EnableDisabled();

  QPointer<QWidget> disabled_;  // the window that was active, disabled while this one shows
  QPointer<QWidget> previouslyActive_;
  QPoint dragOffset_;
  bool cancelled_ = false;
};

}  // namespace talaba
