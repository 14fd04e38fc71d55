/*
 * Builds the options window of the Excel export at fixed positions and moves the settings between
 * its controls and the filter. ShowOptionsDialog, a method of the filter itself, runs the
 * exchange: Load fills the controls, exec waits for the user, and Store writes back only after OK.
 * Until then the pending choices live in the controls alone, so a dismissed window leaves the
 * filter as it was.
 */
#include "export/excel/xls_export_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/resources.h"
#include "export/excel/xls_export.h"
#include "export/export_dialog.h"

namespace talaba {
namespace {

// The caption is looked up by its resource key. The place is relative to the parent, which also
// owns the box, so nothing here has to delete it.
QCheckBox* AddCheckBox(QWidget* parent, const char* key, const QRect& place) {
  auto* box = new QCheckBox(ResourceText(QString::fromLatin1(key)), parent);
  box->setGeometry(place);
  return box;
}

}  // namespace

TrpXLSExportDialog::TrpXLSExportDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("rpXLSExportDialog"));
  SetupExportDialogForm(*this, 277, 320, ResourceText(QStringLiteral("8000")));
  OkB = AddDialogButton(*this, 1, QRect(118, 287, 75, 25));
  CancelB = AddDialogButton(*this, 2, QRect(198, 287, 75, 25));
  GroupPageRange = new TrpPageRangeGroup(this);
  GroupPageRange->setGeometry(4, 4, 269, 121);
  GroupQuality = new QGroupBox(ResourceText(QStringLiteral("8")), this);
  GroupQuality->setGeometry(4, 128, 269, 129);
  MergeCB = AddCheckBox(GroupQuality, "8003", QRect(140, 20, 121, 17));
  WCB = AddCheckBox(GroupQuality, "8005", QRect(140, 40, 121, 17));
  ContinuousCB = AddCheckBox(GroupQuality, "8950", QRect(12, 20, 121, 17));
  PicturesCB = AddCheckBox(GroupQuality, "8002", QRect(12, 40, 121, 17));
  AsTextCB = AddCheckBox(GroupQuality, "8006", QRect(12, 60, 121, 17));
  BackgrCB = AddCheckBox(GroupQuality, "8007", QRect(140, 60, 121, 17));
  FastExpCB = AddCheckBox(GroupQuality, "8004", QRect(12, 80, 121, 17));
  PageBreaksCB = AddCheckBox(GroupQuality, "6", QRect(140, 80, 121, 17));
  cbGrid = AddCheckBox(GroupQuality, "9155", QRect(12, 101, 121, 17));
  // The parent is the window and not GroupQuality, so the position counts from the window's top:
  // the group ends at 128 + 129 = 257, this box starts at 263 and the buttons at 287.
  OpenExcelCB = AddCheckBox(this, "8008", QRect(12, 263, 257, 17));

  // Tab order: the buttons, the page range, the settings in their own order, then the last box.
  QWidget* order[] = {OkB,
                      CancelB,
                      GroupPageRange,
                      GroupPageRange->AllRB,
                      GroupPageRange->CurPageRB,
                      GroupPageRange->PageNumbersRB,
                      GroupPageRange->PageNumbersE,
                      MergeCB,
                      WCB,
                      ContinuousCB,
                      PicturesCB,
                      AsTextCB,
                      BackgrCB,
                      FastExpCB,
                      PageBreaksCB,
                      cbGrid,
                      OpenExcelCB};
  // Each call puts one widget right behind its predecessor, so the pairs are linked from front to
  // back, once all the widgets exist.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  if (QApplication::isRightToLeft()) setLayoutDirection(Qt::RightToLeft);
}

void TrpXLSExportDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  OkB->setFocus();  // the window opens with OK focused
}

void TrpXLSExportDialog::keyPressEvent(QKeyEvent* event) {
  // Accepting the event keeps F1 from travelling on to a parent. Other keys must reach QDialog,
  // which handles Enter and Escape.
  if (event->key() == Qt::Key_F1) {  // the platform's help: there is none to show here
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TrpXLSExportDialog::Load(const TrpXLSExport& f) {
  // One box stands for two settings, so either of them checks it. A filter with EmptyLines and
  // SuppressPageHeadersFooters both true comes up checked, and OK then makes EmptyLines false,
  // because Store derives both from the box.
  ContinuousCB->setChecked(!f.EmptyLines || f.SuppressPageHeadersFooters);
  PicturesCB->setChecked(f.ExportPictures);
  MergeCB->setChecked(f.MergeCells);
  WCB->setChecked(f.Wysiwyg);
  OpenExcelCB->setChecked(f.OpenExcelAfterExport);
  AsTextCB->setChecked(f.AsText);
  BackgrCB->setChecked(f.Background);
  FastExpCB->setChecked(f.FastExport);
  PageBreaksCB->setChecked(f.PageBreaks);
  cbGrid->setChecked(f.GridLines);
  GroupPageRange->Load(f);
}

int TrpXLSExportDialog::Store(TrpXLSExport& f) {
  GroupPageRange->Store(f);
  f.MergeCells = MergeCB->isChecked();
  f.PageBreaks = PageBreaksCB->isChecked();
  f.ExportPictures = PicturesCB->isChecked();
  // "Continuous" both drops the empty rows and keeps the page header only on the first page
  // and the page footer only on the last.
  f.EmptyLines = !ContinuousCB->isChecked();
  f.SuppressPageHeadersFooters = ContinuousCB->isChecked();
  f.Wysiwyg = WCB->isChecked();
  f.OpenExcelAfterExport = OpenExcelCB->isChecked();
  f.AsText = AsTextCB->isChecked();
  f.Background = BackgrCB->isChecked();
  f.FastExport = FastExpCB->isChecked();
  f.GridLines = cbGrid->isChecked();
  // Runs last, so the filter already holds the new choices when the save dialog starts.
  return RunExportSaveDialog(f, this);
}

int TrpXLSExport::ShowOptionsDialog() {
  TrpXLSExportDialog dialog;
  dialog.Load(*this);
  int result = dialog.exec();
  // 1 is QDialog's accepted code. Any other result is returned as it is, with the filter
  // untouched.
  if (result == 1) result = dialog.Store(*this);
  return result;
}

}  // namespace talaba
