#include "export/excel/xl_application.h"

#include <QFileInfo>

#include "core/error.h"
#include "export/excel/xl_codes.h"
#include "export/excel/xl_save.h"
#include "export/excel/xl_worksheet.h"

namespace talaba {

XlApplication::XlApplication() = default;
XlApplication::~XlApplication() = default;

void XlApplication::CheckRunning() const {
  if (quit_) throw Error(QStringLiteral("The spreadsheet application is no longer running"));
}

void XlApplication::Fail(const QString& message) {
  if (logging && !log.empty()) log.back() += QStringLiteral(" -> error");
  throw Error(message);
}

void XlApplication::SetVisible(bool on) {
  Call([&] { return QStringLiteral("Visible = ") + XlBool(on); });
  visible_ = on;
}

void XlApplication::SetScreenUpdating(bool on) {
  Call([&] { return QStringLiteral("Application.ScreenUpdating = ") + XlBool(on); });
  screenUpdating_ = on;
}

void XlApplication::SetDisplayAlerts(bool on) {
  Call([&] { return QStringLiteral("Application.DisplayAlerts = ") + XlBool(on); });
  displayAlerts_ = on;
}

XlWorkbook& XlWorkbooks::Add() {
  app_.Call([] { return QStringLiteral("WorkBooks.Add"); });
  return *app_.books_.emplace_back(std::make_unique<XlWorkbook>(app_));
}

XlWorkbook& XlApplication::ActiveWorkbook() {
  CheckRunning();
  if (books_.empty()) Fail(QStringLiteral("There is no active workbook"));
  return *books_.back();
}

XlWorksheet& XlApplication::ActiveSheet() { return ActiveWorkbook().Worksheets(1); }
XlWindow& XlApplication::ActiveWindow() { return ActiveWorkbook().Window(); }

void XlApplication::Quit() {
  Call([] { return QStringLiteral("Quit"); });
  quit_ = true;
}

void XlWindow::SetDisplayGridlines(bool on) {
  app_.Call([&] { return QStringLiteral("ActiveWindow.DisplayGridlines = ") + XlBool(on); });
  gridlines_ = on;
}

XlWorkbook::XlWorkbook(XlApplication& app)
    : app_(app), styles_(app), sheet_(std::make_unique<XlWorksheet>(app, styles_)), window_(app) {}
XlWorkbook::~XlWorkbook() = default;

XlWorksheet& XlWorkbook::Worksheets(int index) {
  app_.Call([&] { return QStringLiteral("WorkSheets(%1)").arg(index); });
  if (index != 1) app_.Fail(QStringLiteral("Subscript out of range"));
  return *sheet_;
}

void XlWorkbook::SaveAs(const QString& fileName, int fileFormat, int accessMode) {
  app_.Call(
      [&] { return QStringLiteral("SaveAs(\"%1\", %2, %3)").arg(fileName).arg(fileFormat).arg(accessMode); });
  if (fileFormat != xl::xlWorkbookNormal && fileFormat != xl::xlOpenXMLWorkbook)
    app_.Fail(QStringLiteral("SaveAs method of Workbook class failed: file format %1 is not supported")
                  .arg(fileFormat));
  if (accessMode < xl::xlNoChange || accessMode > xl::xlExclusive)
    app_.Fail(QStringLiteral("SaveAs method of Workbook class failed: access mode %1").arg(accessMode));
  if (app_.DisplayAlerts() && QFileInfo::exists(fileName))
    app_.Fail(QStringLiteral("A file named '%1' already exists and was not replaced").arg(fileName));
  try {
    SaveXlWorkbook(*this, fileName);
  } catch (const Error& e) {
    app_.Fail(e.message());
  }
}

}  // namespace talaba
