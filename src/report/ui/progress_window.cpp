/*
 * Shows the progress of long work and blocks the window that was active before it. Showing the
 * window disables that other one; hiding or destroying it enables it again. The work runs on the
 * same thread, so events are processed while starting and after each advance of the bar, which
 * lets the window repaint and take clicks. Cancelling only sets a flag, which the work has to ask
 * for.
 */
#include "report/ui/progress_window.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "core/resources.h"

namespace talaba {
namespace {

constexpr int kWidth = 271;
constexpr int kHeight = 101;
constexpr int kMessageTopWithBar = 15;
constexpr int kMessageTopAlone = 35;

}  // namespace

TrpProgressWindow::TrpProgressWindow()
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint), previouslyActive_(QApplication::activeWindow()) {
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  setFixedSize(kWidth, kHeight);
  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(0, 0, kWidth, kHeight);
  panel->setAttribute(Qt::WA_TransparentForMouseEvents);
  MessageL = new QLabel(this);
  MessageL->setAlignment(Qt::AlignCenter);
  MessageL->setGeometry(8, kMessageTopAlone, kWidth - 16, 16);
  MessageL->setAttribute(Qt::WA_TransparentForMouseEvents);
  Bar = new QProgressBar(this);
  Bar->setGeometry(16, 38, kWidth - 32, 16);
  Bar->setTextVisible(false);
  Bar->hide();
  CancelB = new QPushButton(ResourceText(QStringLiteral("Cancel")), this);
  CancelB->setGeometry((kWidth - 75) / 2, 66, 75, 25);
  // Hiding enables the blocked window through hideEvent, even though the work goes on until it
  // reads the flag.
  connect(CancelB, &QPushButton::clicked, this, [this] {
    cancelled_ = true;
    hide();
  });
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2));
}

// When the QWidget destructor runs, hideEvent no longer reaches this class, so the blocked window
// is enabled here.
TrpProgressWindow::~TrpProgressWindow() { EnableDisabled(); }

void TrpProgressWindow::Start(int maximum, const QString& message, bool showBar, bool showCancel) {
  cancelled_ = false;
  // A negative maximum becomes 0, and the range 0 to 0 makes Qt show a busy bar without a
  // position.
  Bar->setRange(0, std::max(maximum, 0));
  Bar->setValue(0);
  MessageL->setText(message);
  MessageL->move(MessageL->x(), showBar ? kMessageTopWithBar : kMessageTopAlone);
  Bar->setVisible(showBar);
  CancelB->setVisible(showCancel);
  show();
  QCoreApplication::processEvents();
}

void TrpProgressWindow::Step() {
  // With a maximum of 3, three calls advance the bar; further ones return here without processing
  // events.
  if (Bar->value() < 0 || Bar->value() >= Bar->maximum()) return;
  Bar->setValue(Bar->value() + 1);
  raise();
  QCoreApplication::processEvents();
}

void TrpProgressWindow::SetMessage(const QString& message) { MessageL->setText(message); }

void TrpProgressWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window that is already disabled is left alone, since hiding would otherwise enable what
  // someone else had disabled.
  if (previouslyActive_ && previouslyActive_ != this && !disabled_ && previouslyActive_->isEnabled()) {
    disabled_ = previouslyActive_;
    disabled_->setEnabled(false);
  }
}

void TrpProgressWindow::hideEvent(QHideEvent* event) {
  EnableDisabled();
  QWidget::hideEvent(event);
}

void TrpProgressWindow::EnableDisabled() {
  if (disabled_) disabled_->setEnabled(true);
  disabled_ = nullptr;
}

void TrpProgressWindow::mousePressEvent(QMouseEvent* event) {
  // The offset is the cursor's distance from the window's corner: a press at (500, 400) on a
  // window at (460, 380) keeps (40, 20), and a move to (510, 400) then places it at (470, 380).
  if (event->button() == Qt::LeftButton) dragOffset_ = event->globalPosition().toPoint() - pos();
}

void TrpProgressWindow::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - dragOffset_);
}

}  // namespace talaba
