#include "core/exception_handler.h"

#include <cstdio>

namespace talaba {
namespace {

void WriteToStderr(const QString& message) {
  std::fprintf(stderr, "error: %s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
}

ExceptionHandler& Installed() {
  static ExceptionHandler handler;
  return handler;
}

}  // namespace

ExceptionHandler SetExceptionHandler(ExceptionHandler handler) {
  ExceptionHandler previous = std::move(Installed());
  Installed() = std::move(handler);
  return previous;
}

void ShowException(const QString& message) {
  // Copied so that a handler may replace itself while it runs.
  const ExceptionHandler handler = Installed();
  if (handler) {
    handler(message);
  } else {
    WriteToStderr(message);
  }
}

}  // namespace talaba
