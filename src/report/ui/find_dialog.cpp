/*
 * Asks for a search text: the line edit starts with the given text selected, so typing replaces
 * it, and the preview searches only if the dialog closes with result 1.
 */
#include "report/ui/find_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/resources.h"
#include "export/export_dialog.h"

namespace talaba {

TrpFindDialog::TrpFindDialog(QWidget* parent, const QString& text) : QDialog(parent) {
  SetupExportDialogForm(*this, 300, 78, ResourceText(QStringLiteral("FindText")));
  TextE = new QLineEdit(text, this);
  TextE->setGeometry(8, 12, 284, 21);
  TextE->selectAll();
  AddDialogButton(*this, 1, QRect(136, 45, 75, 25));
  AddDialogButton(*this, 2, QRect(217, 45, 75, 25));
}

QString TrpFindDialog::Text() const { return TextE->text(); }

}  // namespace talaba
