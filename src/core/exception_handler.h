#pragma once
// The application-wide exception handler. Every command of every window runs through Guard, so an
// error raised by a command is shown to the user in one way and the program goes on. The GUI
// installs a handler that shows a message box; the default one writes "error: MESSAGE" on stderr;
// tests install one that records the messages.

#include <QString>
#include <exception>
#include <functional>
#include <new>

#include "core/error.h"

namespace talaba {

using ExceptionHandler = std::function<void(const QString& message)>;

// Installs a handler and returns the one it replaces; an empty handler restores the default.
ExceptionHandler SetExceptionHandler(ExceptionHandler handler);

// Shows the message through the installed handler.
void ShowException(const QString& message);

// Runs a command and shows whatever error it raises; never lets an exception escape into the
// window system's code. Returns whether the command completed.
template <class F>
bool Guard(F&& command) noexcept {
  try {
    command();
    return true;
  } catch (const ExportCancelled&) {
    return false;  // a cancel is not an error and shows nothing
  } catch (const Error& e) {
    ShowException(e.message());
  } catch (const std::bad_alloc&) {
    ShowException(QStringLiteral("Out of memory"));
  } catch (const std::exception& e) {
    ShowException(QString::fromLocal8Bit(e.what()));
  }
  return false;
}

// A slot for a signal without arguments that runs the command under Guard.
template <class F>
auto Guarded(F command) {
  return [command = std::move(command)]() mutable { Guard(command); };
}

}  // namespace talaba
