#include "report/ui/form4.h"

#include <QVBoxLayout>

#include "core/form_look.h"

namespace talaba {

TForm4::TForm4(TrpDataSource* report_data, QWidget* parent)
    : QWidget(parent, Qt::Window), rpDBDataset1(report_data) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QStringLiteral("Form4"));
  setFont(FormFont());
  QPalette face = palette();
  face.setColor(QPalette::Window, FormFaceColor());
  setPalette(face);
  setAutoFillBackground(true);
  setGeometry(236, 159, 979, 563);
  rpReport1.Name = QStringLiteral("rpReport1");

  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  rpPreview1 = new QWidget(this);
  rpPreview1->setObjectName(QStringLiteral("rpPreview1"));
  layout_->addWidget(rpPreview1);
}

void TForm4::SetPreview(QWidget* preview) {
  preview->setParent(this);
  preview->setObjectName(QStringLiteral("rpPreview1"));
  layout_->replaceWidget(rpPreview1, preview);
  delete rpPreview1;
  rpPreview1 = preview;
}

}  // namespace talaba
