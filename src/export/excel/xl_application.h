#pragma once
// The workbook model: the in-process stand-in for the spreadsheet program that the Excel export
// drives. It takes the same calls, by the same names and with the same values, and gives them
// the meaning the spreadsheet program gives them: invalid addresses, indexes and values raise
// Error. SaveAs writes an Office Open XML workbook. A call log records every call for tests.

#include <QString>
#include <memory>
#include <vector>

#include "export/excel/xl_style.h"

namespace talaba {

class XlApplication;
class XlWorksheet;

class XlWindow {
 public:
  explicit XlWindow(XlApplication& app) : app_(app) {}
  void SetDisplayGridlines(bool on);
  bool DisplayGridlines() const { return gridlines_; }

 private:
  XlApplication& app_;
  bool gridlines_ = true;
};

class XlWorkbook {
 public:
  explicit XlWorkbook(XlApplication& app);
  ~XlWorkbook();

  XlStyles& Styles() { return styles_; }
  const XlStyles& Styles() const { return styles_; }
  // Worksheets(index), 1-based; a new workbook has one worksheet.
  XlWorksheet& Worksheets(int index);
  const XlWorksheet& Sheet() const { return *sheet_; }
  XlWindow& Window() { return window_; }
  const XlWindow& Window() const { return window_; }

  // Writes the workbook. Formats -4143 (the normal workbook) and 51 write Office Open XML; the
  // access mode must be 1 ... 3. With alerts on, an existing file is not replaced (there is no
  // one to confirm it) and the call fails.
  void SaveAs(const QString& fileName, int fileFormat, int accessMode);

 private:
  XlApplication& app_;
  XlStyles styles_;
  std::unique_ptr<XlWorksheet> sheet_;
  XlWindow window_;
};

class XlApplication;

class XlWorkbooks {
 public:
  explicit XlWorkbooks(XlApplication& app) : app_(app) {}
  XlWorkbook& Add();

 private:
  XlApplication& app_;
};

class XlApplication {
 public:
  XlApplication();
  ~XlApplication();
  XlApplication(const XlApplication&) = delete;
  XlApplication& operator=(const XlApplication&) = delete;

  XlApplication& Application() { return *this; }
  void SetVisible(bool on);
  void SetScreenUpdating(bool on);
  void SetDisplayAlerts(bool on);
  bool Visible() const { return visible_; }
  bool ScreenUpdating() const { return screenUpdating_; }
  bool DisplayAlerts() const { return displayAlerts_; }

  XlWorkbooks Workbooks() { return XlWorkbooks(*this); }
  XlWorkbook& ActiveWorkbook();
  XlWorksheet& ActiveSheet();
  XlWindow& ActiveWindow();
  void Quit();
  bool HasQuit() const { return quit_; }

  // The call log: one entry per call, "Target.Member = value", with " -> error" appended to a
  // call that failed. Off by default; large exports make hundreds of thousands of calls.
  bool logging = false;
  std::vector<QString> log;

  // Every call of the model passes here: it fails once the application has quit, and it logs
  // the entry that describe() makes only when logging is on.
  template <class Describe>
  void Call(Describe&& describe) {
    CheckRunning();
    if (logging) log.push_back(describe());
  }
  // Marks the last logged call as failed and raises Error with the message.
  [[noreturn]] void Fail(const QString& message);
  void CheckRunning() const;

 private:
  friend class XlWorkbooks;
  std::vector<std::unique_ptr<XlWorkbook>> books_;
  bool visible_ = false, screenUpdating_ = true, displayAlerts_ = true, quit_ = false;
};

// "True" or "False", the way the log writes Booleans.
inline QString XlBool(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace talaba
