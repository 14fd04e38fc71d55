/*
 * Ties an edit and a combo box to a field of the current record through a shared link object. A
 * move or a field change makes the link read the text again and hand it to the control's show
 * callback; text from the user goes the other way, through Edited into the data set. The writing_
 * flag keeps a control's own change from coming straight back to it.
 */
#include "db/data_controls.h"

#include <QStyledItemDelegate>

#include "core/exception_handler.h"

namespace talaba {

TFieldDataLink::TFieldDataLink(TDataSource* source, QString field, QObject* control,
                               std::function<void(const QString&)> show)
    : QObject(control), source_(source), field_(std::move(field)), show_(std::move(show)) {
  connect(source_, &TDataSource::RecordMoved, this, &TFieldDataLink::Reload);
  connect(source_, &TDataSource::FieldChanged, this, [this](int field) {
    if (!writing_ && (field < 0 || field == FieldIndex())) Reload();
  });
  Reload();
}

int TFieldDataLink::FieldIndex() const { return source_->DataSet()->FieldIndex(field_); }

void TFieldDataLink::Reload() {
  const TADOQuery* dataset = source_->DataSet();
  const int field = FieldIndex();
  QString text;
  // A closed data set, an unknown field, no current record or a failed read all leave the text
  // empty, which clears the control.
  if (dataset->Active() && field >= 0 && dataset->RecNo() >= 0) {
    Guard([&] { text = dataset->FieldText(field); });
  }
  show_(text);
}

void TFieldDataLink::Edited(const QString& text) {
  writing_ = true;
  const bool done = Guard([&] {
    TADOQuery* dataset = source_->DataSet();
    dataset->SetFieldText(dataset->FieldByName(field_), text);
  });
  writing_ = false;
  if (!done) Reload();  // the record refused the text: show what it holds
}

TDBEdit::TDBEdit(TDataSource* source, const QString& field, QWidget* parent) : QLineEdit(parent) {
  link_ = new TFieldDataLink(source, field, this, [this](const QString& text) {
    // setText moves the cursor to the end, so equal text is left alone. It does not emit
    // textEdited, so showing a value writes nothing back.
    if (text != this->text()) setText(text);
  });
  connect(this, &QLineEdit::textEdited, link_, &TFieldDataLink::Edited);
}

TDBComboBox::TDBComboBox(TDataSource* source, const QString& field, const QStringList& items, QWidget* parent)
    : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  addItems(items);
  link_ = new TFieldDataLink(source, field, this, [this](const QString& text) {
    if (text != currentText()) setEditText(text);
  });
  connect(lineEdit(), &QLineEdit::textEdited, link_, &TFieldDataLink::Edited);
  // Choosing from the list does not emit textEdited, so a choice needs its own way into Edited.
  connect(this, &QComboBox::activated, this, [this](int index) { link_->Edited(itemText(index)); });
}

void TDBComboBox::SetItemHeight(int pixels) {
  // The drop-down list draws its items at a fixed height.
  class FixedHeight : public QStyledItemDelegate {
   public:
    FixedHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
      return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

   private:
    int height_;
  };
  setItemDelegate(new FixedHeight(pixels, this));
}

}  // namespace talaba
