#pragma once
// Installs what the windowed application shows of long work and of errors: the progress
// window as the progress of the engine and the export loop, and message boxes for the errors of
// an export. The command line does not call it.

namespace talaba {

void InstallReportUiHooks();

}  // namespace talaba
