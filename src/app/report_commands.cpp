#include "app/report_commands.h"

#include "app/application.h"
#include "export/export_loop.h"
#include "export/pdf/pdf_export.h"
#include "report/ui/form4.h"

#include <memory>

namespace talaba {

TReportCommands MakeReportCommands(TTalabaWindows& windows) {
  TReportCommands commands;
  (void)windows;
  // One line each, as the report and the export filters land:
  // commands.ShowReport = [&windows] { windows.Form4->Report().ShowReport(true); };
  // commands.PrintPages = [&windows] { windows.Form4->Report().PrintPages(); };
  // commands.ExportRtf = [&windows] { windows.Form4->Report().ExportPages(*windows.rpRTFExport1); };
  // commands.ExportXls = [&windows] { windows.Form4->Report().ExportPages(*windows.rpXLSExport1); };
  // rpPDFExport1 lives with the commands, so its settings stay for the next export of the run.
  auto rpPDFExport1 = std::make_shared<TrpPDFExport>();
  commands.ExportPdf = [&windows, rpPDFExport1] { ExportPages(windows.Form4->Report(), *rpPDFExport1); };
  return commands;
}

}  // namespace talaba
