/*
 * Builds the options window at fixed pixel positions and carries settings between its controls and
 * an export filter. Run is the whole cycle: Load fills the controls, the window runs modally, and
 * only an accepted window goes on to Store and then to the save dialog. Until that point the
 * filter is only read, so a cancel in this window leaves it as it was.
 */
#include "export/rtf/rtf_export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/resources.h"
#include "export/export_dialog.h"
#include "export/rtf/rtf_export.h"

namespace talaba {
namespace {

// The place is relative to the parent: boxes inside GroupQuality are measured from the group's
// corner, OpenCB from the window's.
QCheckBox* CheckBox(QWidget* parent, const char* key, const QRect& place) {
  auto* box = new QCheckBox(ResourceText(QString::fromLatin1(key)), parent);
  box->setGeometry(place);
  return box;
}

}  // namespace

TrpRTFExportDialog::TrpRTFExportDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("rpRTFExportDialog"));
  SetupExportDialogForm(*this, 277, 278, ResourceText(QStringLiteral("8500")));
  OkB = AddDialogButton(*this, 1, QRect(118, 247, 75, 25));
  CancelB = AddDialogButton(*this, 2, QRect(198, 247, 75, 25));

  GroupPageRange = new TrpPageRangeGroup(this);
  GroupPageRange->setGeometry(4, 4, 269, 121);

  GroupQuality = new QGroupBox(ResourceText(QStringLiteral("8")), this);
  GroupQuality->setGeometry(4, 128, 269, 93);
  WCB = CheckBox(GroupQuality, "8502", QRect(140, 20, 121, 17));
  PageBreaksCB = CheckBox(GroupQuality, "6", QRect(12, 40, 121, 17));
  PicturesCB = CheckBox(GroupQuality, "8501", QRect(12, 20, 121, 17));
  ContinuousCB = CheckBox(GroupQuality, "8950", QRect(140, 40, 121, 17));
  HeadFootL = new QLabel(ResourceText(QStringLiteral("8951")), GroupQuality);
  HeadFootL->setGeometry(12, 65, 121, 13);
  PColontitulCB = new QComboBox(GroupQuality);  // not editable: a choice of the three items only
  PColontitulCB->setGeometry(140, 62, 109, 21);
  PColontitulCB->addItems({ResourceText(QStringLiteral("8952")), ResourceText(QStringLiteral("8953")),
                           ResourceText(QStringLiteral("8954"))});
  OpenCB = CheckBox(this, "8503", QRect(12, 225, 257, 17));

  // Tab order: OK, Cancel, page range, export settings (WYSIWYG, page breaks, pictures,
  // continuous, header/footer), open after export.
  setTabOrder(OkB, CancelB);
  // Each call puts its second widget right after its first, so the calls have to run as a chain
  // from front to back.
  setTabOrder(CancelB, GroupPageRange);
  setTabOrder(GroupPageRange, WCB);
  setTabOrder(WCB, PageBreaksCB);
  setTabOrder(PageBreaksCB, PicturesCB);
  setTabOrder(PicturesCB, ContinuousCB);
  setTabOrder(ContinuousCB, PColontitulCB);
  setTabOrder(PColontitulCB, OpenCB);
}

void TrpRTFExportDialog::Load(const TrpRTFExport& filter) {
  ContinuousCB->setChecked(filter.SuppressPageHeadersFooters);
  PicturesCB->setChecked(filter.ExportPictures);
  PageBreaksCB->setChecked(filter.ExportPageBreaks);
  WCB->setChecked(filter.Wysiwyg);
  OpenCB->setChecked(filter.OpenAfterExport);
  GroupPageRange->Load(filter);
  // The mode's numeric value serves as the item index, so it must agree with the positions Store
  // decodes: 0 for hfText, 1 for hfPrint, 2 for hfNone.
  PColontitulCB->setCurrentIndex(static_cast<int>(filter.HeaderFooterMode));
}

void TrpRTFExportDialog::Store(TrpRTFExport& filter) const {
  // The mode is settled first because the suppress flag below reads it back from the filter. With
  // hfPrint the flag is stored as true even when ContinuousCB is clear, so a later Load of that
  // filter shows the box checked.
  const int item = PColontitulCB->currentIndex();
  // Whatever is not one of the first two items, including the -1 of an empty selection, becomes
  // hfNone.
  filter.HeaderFooterMode = item == 0   ? TrpRTFExport::hfText
                            : item == 1 ? TrpRTFExport::hfPrint
                                        : TrpRTFExport::hfNone;
  GroupPageRange->Store(filter);
  // Page headers in the document's header group need one page header in the matrix.
  filter.SuppressPageHeadersFooters = ContinuousCB->isChecked() || filter.HeaderFooterMode == TrpRTFExport::hfPrint;
  filter.ExportPictures = PicturesCB->isChecked();
  filter.ExportPageBreaks = PageBreaksCB->isChecked();
  filter.Wysiwyg = WCB->isChecked();
  filter.OpenAfterExport = OpenCB->isChecked();
}

int TrpRTFExportDialog::Run(TrpRTFExport& filter) {
  TrpRTFExportDialog dialog;
  dialog.Load(filter);
  if (dialog.exec() != 1) return 2;
  // The choices are in the filter before the save dialog opens, and nothing here takes them back
  // if that dialog is cancelled.
  dialog.Store(filter);
  return RunExportSaveDialog(filter, &dialog);
}

}  // namespace talaba
