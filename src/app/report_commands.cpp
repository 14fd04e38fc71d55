/*
 * Binds the menu's commands to Form4, so the main window needs no knowledge of the export filters.
 */
#include "app/report_commands.h"

#include "app/application.h"
#include "export/excel/xls_export.h"
#include "export/pdf/pdf_export.h"
#include "export/rtf/rtf_export.h"

namespace talaba {

TReportCommands MakeReportCommands(TTalabaWindows& windows) {
  TReportCommands commands;
  // The lambdas capture this plain pointer, not windows. Form4 must therefore exist before this
  // call and outlive the commands.
  TForm4* form4 = windows.Form4.get();
  commands.ShowReport = [form4] { form4->ShowReport(); };
  commands.PrintPages = [form4] { form4->PrintPages(); };
  commands.ExportPdf = [form4] { form4->ExportPages(form4->PDFExport()); };
  commands.ExportRtf = [form4] { form4->ExportPages(form4->RTFExport()); };
  commands.ExportXls = [form4] { form4->ExportPages(form4->XLSExport()); };
  return commands;
}

}  // namespace talaba
