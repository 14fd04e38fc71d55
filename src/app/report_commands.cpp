#include "app/report_commands.h"

#include "app/application.h"

namespace talaba {

TReportCommands MakeReportCommands(TTalabaWindows& windows) {
  TReportCommands commands;
  (void)windows;
  // One line each, as the report and the export filters land:
  // commands.ShowReport = [&windows] { windows.Form4->Report().ShowReport(true); };
  // commands.PrintPages = [&windows] { windows.Form4->Report().PrintPages(); };
  // commands.ExportPdf = [&windows] { windows.Form4->Report().ExportPages(*windows.rpPDFExport1); };
  // commands.ExportRtf = [&windows] { windows.Form4->Report().ExportPages(*windows.rpRTFExport1); };
  // commands.ExportXls = [&windows] { windows.Form4->Report().ExportPages(*windows.rpXLSExport1); };
  return commands;
}

}  // namespace talaba
