#pragma once
// TrpExcel: the connection to the spreadsheet program that the Excel export drives, here the
// workbook model. It holds the references to the application, the workbook, its first
// worksheet and the current range, and offers the operations the export repeats: selecting,
// merging and framing cells, column widths, row heights, page setup, and applying styles,
// borders, merges and number formats to grouped addresses in as few calls as the 255-character
// limit of a reference allows. Which failures an operation ignores and which it passes on is
// part of its contract: the export relies on both.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "export/excel/xl_application.h"
#include "export/excel/xl_range.h"
#include "export/excel/xl_worksheet.h"
#include "report/objects.h"

namespace talaba {

class TrpProgress;

// One group: an address text and its value (a height index, a style number, frame sides or 0).
struct TrpAddressGroup {
  QString Address;
  int Value = 0;
};
using TrpAddressGroups = std::vector<TrpAddressGroup>;

class TrpExcel {
 public:
  TrpExcel();
  ~TrpExcel();
  TrpExcel(const TrpExcel&) = delete;
  TrpExcel& operator=(const TrpExcel&) = delete;

  void StartWorkbook();
  void ShowApplication(bool visible);
  static QString ColumnLetters(int column);
  static QString CellName(int column, int row);
  void SelectCells(int column, int row, int columnCount, int rowCount);
  void MergeSelection();
  void FrameSelection(TrpFrameTypes sides);
  void SetColumnWidthAt(int column, double width);
  void SetRowHeightAt(int row, double height);
  void SetupPage(TPrinterOrientation orientation, double left, double right, double top, double bottom);
  void SetRowHeightGroups(const TrpAddressGroups& groups, const std::vector<double>& heights,
                          TrpProgress* progress, int rowCount, int defaultIndex);
  enum GroupKind { gkStyles = 0, gkBorders = 1, gkMerges = 2 };
  void ApplyAddressGroups(const TrpAddressGroups& groups, int kind, TrpProgress* progress);
  void AssignCellStyle(const QString& address, int styleNo);
  void FrameAddresses(const QString& address, TrpFrameTypes sides);
  // Entries "format=address".
  void ApplyFormatGroups(const QStringList& list, TrpProgress* progress);
  void AssignNumberFormat(const QString& address, const QString& format);

  // The user's list separator, which joins the areas of one reference: ";" where the decimal
  // separator is a comma, else ",".
  static QChar ListSeparator();

  // Set before StartWorkbook: the application keeps a log of every call (for tests).
  bool LogCalls = false;

  bool ExcelStarted = false;
  XlApplication* AppRef = nullptr;
  XlWorkbook* BookRef = nullptr;
  XlWorksheet* SheetRef = nullptr;
  std::optional<XlRange> RangeRef;

  // Ends the connection: the references are dropped and the application is gone.
  void Release();

 private:
  XlRange& Selection();
  std::unique_ptr<XlApplication> app_;
};

}  // namespace talaba
