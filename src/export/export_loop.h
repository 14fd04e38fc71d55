#pragma once
// The export loop: runs a filter over the report's prepared pages. It asks the filter for its
// options, picks the pages of the page range, feeds the filter page by page and object by
// object, shows progress, handles a cancel and reports errors through the report's silent mode.

#include <QString>
#include <functional>

namespace talaba {

class TrpCustomExportFilter;
class TrpReport;

// False when the options or save dialog was cancelled or an error stopped the export; True
// otherwise, also when BeginExport refused or the user cancelled the progress. A bad page range
// and errors of the options dialog are raised to the caller before anything is exported.
bool ExportPages(TrpReport& report, TrpCustomExportFilter& filter);

// Shows an error box (caption, text) for the silent mode simMessageBoxes. The report window
// installs one with a message box; the default writes to stderr, so the loop needs no windows.
using TrpErrorBox = std::function<void(const QString& caption, const QString& text)>;
void SetErrorBox(TrpErrorBox box);
void ShowErrorBox(const QString& caption, const QString& text);

}  // namespace talaba
