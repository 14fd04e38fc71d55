// The progress window: its geometry in both layouts, the bar, cancel, the disabled window
// behind it and dragging.

#include "report/ui/progress_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace talaba {
namespace {

// One window is started twice, so the second half also checks that Start replaces the layout,
// message and bar value left by the first. The two flags choose the bar and the Cancel button, in
// that order.
TEST(ProgressWindow, LayoutWithAndWithoutTheBar) {
  TrpProgressWindow progress;
  progress.Start(3, "Setting up rows", true, false);
  EXPECT_TRUE(progress.isVisible());
  EXPECT_EQ(progress.size(), QSize(271, 101));
  EXPECT_TRUE(progress.windowFlags() & Qt::FramelessWindowHint);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Integer centres of odd and even sizes can differ by a pixel on each axis, hence the tolerance
  // of 2.
  EXPECT_LE((progress.geometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_EQ(progress.MessageL->y(), 15);
  EXPECT_EQ(progress.MessageL->text(), "Setting up rows");
  EXPECT_TRUE(progress.Bar->isVisible());
  EXPECT_FALSE(progress.CancelB->isVisible());
  // Five steps against a maximum of 3.
  for (int i = 0; i < 5; ++i) progress.Step();
  EXPECT_EQ(progress.Bar->value(), 3);  // never beyond the maximum

  progress.Start(0, "Exporting page 1", false, true);
  EXPECT_EQ(progress.MessageL->y(), 35);
  EXPECT_FALSE(progress.Bar->isVisible());
  EXPECT_TRUE(progress.CancelB->isVisible());
  EXPECT_EQ(progress.CancelB->text(), "Cancel");
  // The bar is hidden here, yet its value must drop from 3 back to 0.
  EXPECT_EQ(progress.Bar->value(), 0);
  progress.SetMessage("Exporting page 2");
  EXPECT_EQ(progress.MessageL->text(), "Exporting page 2");
}

TEST(ProgressWindow, DisablesTheActiveWindowUntilCancelledOrGone) {
  QWidget main;
  main.resize(300, 200);
  main.show();
  QApplication::setActiveWindow(&main);
  // Activation arrives through the event loop, so the test waits for it; without an active window
  // Start would have nothing to disable.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  {
    // The inner scope destroys the progress window before the last check on main.
    TrpProgressWindow progress;
    progress.Start(0, "Exporting page 1", false, true);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(progress.Cancelled());
    // One click must set the cancelled state, hide the window and enable main again.
    QTest::mouseClick(progress.CancelB, Qt::LeftButton);
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(main.isEnabled());
    progress.Start(0, "again", false, true);  // a new start clears the cancel
    EXPECT_FALSE(progress.Cancelled());
    EXPECT_FALSE(main.isEnabled());
  }
  EXPECT_TRUE(main.isEnabled());  // destroyed while shown
}

TEST(ProgressWindow, DraggingTheBodyMovesIt) {
  TrpProgressWindow progress;
  progress.Start(0, "Exporting page 1", false, true);
  const QPoint before = progress.pos();
  const QPoint grab(20, 10);
  // Sends the event straight to the window, with the global position worked out from where the
  // window stands at that moment.
  auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    const QPointF global = progress.mapToGlobal(local);
    QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&progress, &event);
  };
  send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
  // The pointer goes from (20, 10) to (50, 35) inside the window, so the window must move by the
  // difference, (30, 25), and not jump to the pointer.
  send(QEvent::MouseMove, grab + QPoint(30, 25), Qt::LeftButton);
  EXPECT_EQ(progress.pos(), before + QPoint(30, 25));
}

}  // namespace
}  // namespace talaba
