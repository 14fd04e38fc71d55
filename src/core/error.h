#pragma once
// The one error type of the program. It carries the message a user is shown: the GUI puts it
// in a message box and goes on, the command line prints "error: MESSAGE" and exits with 1.

#include <QString>
#include <stdexcept>

namespace talaba {

class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// The message of any exception: Error's own, else the library's text.
inline QString ErrorMessageOf(const std::exception& e) {
  if (const auto* error = dynamic_cast<const Error*>(&e)) return error->message();
  return QString::fromLocal8Bit(e.what());
}

// Raised to stop an export that the user cancelled; never shown as an error.
class ExportCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "export cancelled"; }
};

}  // namespace talaba
