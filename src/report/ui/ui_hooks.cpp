/*
 * Connects the engine's progress and error hooks to widgets; the active window is looked up when
 * an error is shown, not at installation.
 */
#include "report/ui/ui_hooks.h"

#include <QApplication>
#include <QMessageBox>

#include "export/export_loop.h"
#include "report/progress.h"
#include "report/ui/progress_window.h"

namespace talaba {

void InstallReportUiHooks() {
  SetProgressFactory([] { return std::make_unique<TrpProgressWindow>(); });
  SetErrorBox([](const QString& caption, const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), caption, text);
  });
}

}  // namespace talaba
