#pragma once
// Helpers for tests of windows on the offscreen platform: answering the next message box, and
// collecting what the application-wide handler would show.

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "core/exception_handler.h"

namespace talaba::testing {

// Answers the next modal message box with a button and notes its text.
inline void AnswerNextBox(QMessageBox::StandardButton button, QString* text) {
  QTimer::singleShot(0, [button, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (text) *text = box->text();
    box->button(button)->click();
  });
}

// Types text into a control key by key, as a user does; any letters, not only ASCII.
inline void TypeText(QWidget* control, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(control, &press);
    QApplication::sendEvent(control, &release);
  }
}

// Collects the messages of the application-wide handler while it lives.
class ShownErrors {
 public:
  ShownErrors() {
    previous_ = SetExceptionHandler([this](const QString& message) { messages_ << message; });
  }
  ~ShownErrors() { SetExceptionHandler(previous_); }
  const QStringList& Messages() const { return messages_; }

 private:
  ExceptionHandler previous_;
  QStringList messages_;
};

}  // namespace talaba::testing
