#pragma once
// Printing the prepared pages: with the print dialog (printer, range, copies) from the report
// window and "Chop etish", or straight on a named printer from the command line. Each page is
// painted with the view painter at the printer's resolution on paper of the page's own size.

#include <QString>

class QPrinter;
class QWidget;

namespace talaba {

class TrpReport;

// The dialog path. Without any printer: "No printers installed on your system" in an error box
// and nothing printed; a printer that cannot print: "Printer selected is not valid". Returns
// whether pages were sent to the printer (False also when the dialog was cancelled).
bool PrintPages(TrpReport& report, QWidget* parent = nullptr);

// Without a dialog, on the named printer (the default printer when empty); raises Error with
// the same messages.
void PrintPagesOn(TrpReport& report, const QString& printerName, int copies = 1);

// Prints the pages fromPage..toPage (one-based, inclusive; 0, 0 for all) on a set-up printer;
// raises Error "Printer selected is not valid" when the printer does not start.
void PrintPreparedPages(const TrpReport& report, QPrinter& printer, int fromPage = 0, int toPage = 0);

}  // namespace talaba
