/*
 * Drives the workbook model for the export: StartWorkbook() creates the application and fills the
 * references that the other operations work through, so it must run first. Single cells are
 * handled by selecting a range and then merging or framing it. Large amounts of formatting arrive
 * as address lists, where neighbouring entries with the same value are joined into one reference
 * until the length limit or a new value forces a call. Many operations swallow an Error so that
 * one refused range does not end the export, while others let it through.
 */
#include "export/excel/excel_wrapper.h"

#include <QLocale>

#include "core/error.h"
#include "core/resources.h"
#include "export/excel/xl_codes.h"
#include "report/progress.h"

namespace talaba {
namespace {

// Before each further item of a loop: stop when cancelled, else one step.
bool Advance(TrpProgress* progress) {
  // Without a progress object the loop runs to its end and cannot be cancelled.
  if (!progress) return true;
  if (progress->Cancelled()) return false;
  progress->Step();
  return true;
}

}  // namespace

TrpExcel::TrpExcel() = default;  // the model needs no automation layer to be initialised
TrpExcel::~TrpExcel() = default;

void TrpExcel::Release() {
  // The references go first and app_ last, because app_ owns the application they belong to.
  RangeRef.reset();
  SheetRef = nullptr;
  BookRef = nullptr;
  AppRef = nullptr;
  app_.reset();
}

QChar TrpExcel::ListSeparator() { return QLocale().decimalPoint() == QLatin1String(",") ? u';' : u','; }

void TrpExcel::StartWorkbook() {
  try {
    app_ = std::make_unique<XlApplication>();
    AppRef = app_.get();
    // Set before the first call on the application, so that the setup calls below are logged too.
    AppRef->logging = LogCalls;
    AppRef->Application().SetScreenUpdating(false);
    AppRef->Application().SetDisplayAlerts(false);
    BookRef = &AppRef->Workbooks().Add();
    SheetRef = &BookRef->Worksheets(1);
    ExcelStarted = true;
  } catch (...) {
    // The caller still gets the exception; the flag keeps ShowApplication() from using a
    // half-started application.
    ExcelStarted = false;
    throw;
  }
}

void TrpExcel::ShowApplication(bool visible) {
  if (ExcelStarted) AppRef->SetVisible(visible);
}

// Works for columns 1 to 702, at most two letters. A remainder of 0 means the second letter is Z
// and the first is one lower: 28 gives q = 1, m = 2 and "AB", while 52 gives q = 2, m = 0 and
// "AZ".
QString TrpExcel::ColumnLetters(int n) {
  if (n <= 26) return QString(QChar(64 + n));
  const int q = n / 26, m = n % 26;
  QString s;
  s += QChar(m != 0 ? 64 + q : 63 + q);
  s += QChar(m != 0 ? 64 + m : u'Z');
  return s;
}

QString TrpExcel::CellName(int column, int row) { return ColumnLetters(column) + QString::number(row); }

void TrpExcel::SelectCells(int column, int row, int columnCount, int rowCount) {
  // The block is cut at the right: column 250 with 10 columns becomes 5 columns, 250 to 254. When
  // nothing remains, or the range is refused, RangeRef keeps its earlier value.
  if (column > 255) column = 255;
  if (column + columnCount > 255) columnCount = 255 - column;
  if (columnCount <= 0 || rowCount <= 0) return;
  try {
    RangeRef = SheetRef->Range(CellName(column, row), CellName(column + columnCount - 1, row + rowCount - 1));
  } catch (const Error&) {
  }
}

XlRange& TrpExcel::Selection() {
  // Merging and framing need an earlier successful SelectCells(); without one this error reaches
  // the caller.
  if (!RangeRef) throw Error(QStringLiteral("There is no selected range"));
  return *RangeRef;
}

void TrpExcel::MergeSelection() { Selection().SetMergeCells(true); }

void TrpExcel::FrameSelection(TrpFrameTypes sides) {
  // The sides are bits and may be combined; edges whose bit is not set are left as they are.
  if (sides & ftLeft) Selection().Cells().Borders().Item(xl::xlEdgeLeft).SetLineStyle(xl::xlContinuous);
  if (sides & ftRight) Selection().Cells().Borders().Item(xl::xlEdgeRight).SetLineStyle(xl::xlContinuous);
  if (sides & ftTop) Selection().Borders().Item(xl::xlEdgeTop).SetLineStyle(xl::xlContinuous);
  if (sides & ftBottom) Selection().Borders().Item(xl::xlEdgeBottom).SetLineStyle(xl::xlContinuous);
}

void TrpExcel::SetColumnWidthAt(int column, double width) {
  // Written as a negated condition so that a NaN width is refused as well.
  if (!(width > 0 && width < 256 && column < 256)) return;
  try {
    SheetRef->Columns().Columns(column).SetColumnWidth(width);
  } catch (const Error&) {
  }
}

void TrpExcel::SetRowHeightAt(int row, double height) {
  if (!(height > 0)) return;
  // Heights above 409 are lowered to it, so 500 becomes 409. Unlike the column width, a failure
  // here is passed on.
  SheetRef->Rows().Rows(row).SetRowHeight(height > 409 ? 409 : height);
}

void TrpExcel::SetupPage(TPrinterOrientation orientation, double left, double right, double top,
                         double bottom) {
  // One try block covers all five settings, so the first failure skips the ones after it, the
  // orientation being last.
  try {
    AppRef->ActiveSheet().PageSetup().SetLeftMargin(left);
    AppRef->ActiveSheet().PageSetup().SetRightMargin(right);
    AppRef->ActiveSheet().PageSetup().SetTopMargin(top);
    AppRef->ActiveSheet().PageSetup().SetBottomMargin(bottom);
    SheetRef->PageSetup().SetOrientation(orientation == TPrinterOrientation::poLandscape ? xl::xlLandscape
                                                                                         : xl::xlPortrait);
  } catch (const Error&) {
  }
}

void TrpExcel::SetRowHeightGroups(const TrpAddressGroups& groups, const std::vector<double>& heights,
                                  TrpProgress* progress, int rowCount, int defaultIndex) {
  // Every group value and defaultIndex must be a valid index into heights; nothing checks them
  // here.
  if (groups.empty()) return;
  if (progress && !progress->Cancelled())
    progress->Start(static_cast<int>(groups.size()),
                    ResourceText(QStringLiteral("ProgressRows")) + QStringLiteral(" - 2"), true, true);
  // All rows get the default height first, which is why groups with that height can be skipped
  // below. It has to come before the groups, or it would overwrite them, and its failure is passed
  // on.
  SheetRef->Range(QStringLiteral("A1:A") + QString::number(rowCount)).SetRowHeight(heights[defaultIndex]);
  auto apply = [&](const QString& text, int index) {
    try {
      SheetRef->Range(text).SetRowHeight(heights[index]);
    } catch (const Error&) {
    }
  };
  QString text = groups.front().Address;
  int current = groups.front().Value;
  for (std::size_t i = 1; i < groups.size(); ++i) {
    // Cancelling stops the collecting, but the run gathered so far is still applied after the
    // loop.
    if (!Advance(progress)) break;
    const TrpAddressGroup& g = groups[i];
    // Skipping here does not end the current run, so two groups of equal height separated by a
    // default one still share a call.
    if (g.Value == defaultIndex) continue;
    if (g.Value == current) {
      // The 1 counts the separator: 249 characters plus 5 make 255 and are joined, 250 plus 5 make
      // 256 and start a new reference.
      if (g.Address.size() + text.size() + 1 > 255) {
        apply(text, current);
        text = g.Address;
      } else {
        text += u';' + g.Address;
      }
    } else {
      // Only the first group can bring the default value into current, as the loop skips the
      // others; its rows already have that height.
      if (current != defaultIndex) apply(text, current);
      current = g.Value;
      text = g.Address;
    }
  }
  // The last run has no following group to trigger its call, so it is applied here.
  if (!text.isEmpty()) {
    try {
      SheetRef->Range(text).Rows().SetRowHeight(heights[current]);
    } catch (const Error&) {
    }
  }
}

void TrpExcel::ApplyAddressGroups(const TrpAddressGroups& groups, int kind, TrpProgress* progress) {
  // Only neighbours with equal values are joined, so groups sorted by value need the fewest calls.
  // Merge groups must all carry one value, because a change of value applies the pending run only
  // for styles and borders.
  if (groups.empty()) return;
  if (progress && !progress->Cancelled())
    progress->Start(
        static_cast<int>(groups.size()),
        ResourceText(QStringLiteral("ProgressStyles")) + QStringLiteral(" - ") + QString::number(kind + 1),
        true, true);
  const QChar separator = ListSeparator();
  QString text = groups.front().Address;
  int current = groups.front().Value;
  auto apply = [&] {
    switch (kind) {
      case gkStyles:
        AssignCellStyle(text, current);
        break;
      case gkBorders:
        FrameAddresses(text, TrpFrameTypes(current));
        break;
      case gkMerges:
        try {
          SheetRef->Range(text).SetMergeCells(true);
        } catch (const Error&) {
        }
        break;
    }
  };
  for (std::size_t i = 1; i < groups.size(); ++i) {
    if (!Advance(progress)) break;
    const TrpAddressGroup& g = groups[i];
    if (g.Value == current) {
      if (g.Address.size() + text.size() + 1 > 255) {
        apply();
        text = g.Address;
      } else {
        text += separator + g.Address;
      }
    } else {
      if (kind == gkStyles || kind == gkBorders) apply();
      current = g.Value;
      text = g.Address;
    }
  }
  // Applies the last run, also after a cancel.
  apply();
}

void TrpExcel::AssignCellStyle(const QString& address, int styleNo) {
  if (address.isEmpty()) return;
  try {
    // Styles are addressed by name: number 3 becomes "S3".
    SheetRef->Range(address).SetStyle(QStringLiteral("S") + QString::number(styleNo));
  } catch (const Error&) {
  }
}

void TrpExcel::FrameAddresses(const QString& address, TrpFrameTypes sides) {
  if (sides == 0 || address.isEmpty()) return;
  try {
    // The borders are fetched once for all four sides. A failure on one edge skips the remaining
    // ones.
    const XlBorders b = SheetRef->Range(address).Cells().Borders();
    if (sides & ftLeft) b.Item(xl::xlEdgeLeft).SetLineStyle(xl::xlContinuous);
    if (sides & ftRight) b.Item(xl::xlEdgeRight).SetLineStyle(xl::xlContinuous);
    if (sides & ftTop) b.Item(xl::xlEdgeTop).SetLineStyle(xl::xlContinuous);
    if (sides & ftBottom) b.Item(xl::xlEdgeBottom).SetLineStyle(xl::xlContinuous);
  } catch (const Error&) {
  }
}

void TrpExcel::ApplyFormatGroups(const QStringList& list, TrpProgress* progress) {
  if (list.isEmpty()) return;
  if (progress) progress->Start(static_cast<int>(list.size()), QStringLiteral("Data formats"), true, true);
  const QChar separator = ListSeparator();
  auto split = [](const QString& entry, QString& format, QString& address) {
    // The entry is cut at the first "=", so "0.00=A1:A9" gives the format "0.00" and the address
    // "A1:A9". A format must therefore not contain "=" itself. An entry without one has an empty
    // address, which AssignNumberFormat() ignores.
    const qsizetype eq = entry.indexOf(u'=');
    format = eq < 0 ? entry : entry.left(eq);
    address = eq < 0 ? QString() : entry.mid(eq + 1);
  };
  QString format, text;
  split(list.front(), format, text);
  for (qsizetype i = 1; i < list.size(); ++i) {
    if (!Advance(progress)) break;
    QString f, address;
    split(list[i], f, address);
    // The pending address must be written with the old format before both are replaced.
    if (f != format) {
      AssignNumberFormat(text, format);
      format = f;
      text = address;
    } else if (address.size() + text.size() + 1 > 255) {
      AssignNumberFormat(text, format);
      text = address;
    } else {
      text += separator + address;
    }
  }
  AssignNumberFormat(text, format);
}

void TrpExcel::AssignNumberFormat(const QString& address, const QString& format) {
  if (address.isEmpty()) return;
  try {
    SheetRef->Range(address).SetNumberFormat(format);
  } catch (const Error&) {
  }
}

}  // namespace talaba
