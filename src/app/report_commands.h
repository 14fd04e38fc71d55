#pragma once
// The report commands of the main window's menu. The main window calls them; the start-up
// fills them in (see MakeReportCommands). An empty command does nothing.

#include <functional>

namespace talaba {

struct TTalabaWindows;

struct TReportCommands {
  std::function<void()> ShowReport;  // rpReport1.ShowReport with clear-first
  std::function<void()> PrintPages;  // rpReport1.PrintPages
  std::function<void()> ExportPdf;   // rpReport1.ExportPages(rpPDFExport1)
  std::function<void()> ExportRtf;   // rpReport1.ExportPages(rpRTFExport1)
  std::function<void()> ExportXls;   // rpReport1.ExportPages(rpXLSExport1)
};

TReportCommands MakeReportCommands(TTalabaWindows& windows);

}  // namespace talaba
