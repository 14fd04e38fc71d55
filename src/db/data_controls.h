#pragma once
// Data-aware controls: an edit and an editable combo box bound to one field of a data source.
// They show the field of the current record and follow it when the record moves; what the user
// types or chooses goes into the record at once, putting it into edit state (or insert state
// when the data set is empty), and is saved by the next post or move.

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <functional>

#include "db/data_source.h"

namespace talaba {

// The link of one control to its field.
class TFieldDataLink : public QObject {
 public:
  TFieldDataLink(TDataSource* source, QString field, QObject* control, std::function<void(const QString&)> show);
  const QString& FieldName() const { return field_; }
  TDataSource* Source() const { return source_; }
  // The user changed the control's text.
  void Edited(const QString& text);
  void Reload();

 private:
  int FieldIndex() const;

  TDataSource* source_;
  QString field_;
  std::function<void(const QString&)> show_;
  bool writing_ = false;
};

class TDBEdit : public QLineEdit {
  Q_OBJECT

 public:
  TDBEdit(TDataSource* source, const QString& field, QWidget* parent = nullptr);
  const TFieldDataLink& DataLink() const { return *link_; }

 private:
  TFieldDataLink* link_;
};

class TDBComboBox : public QComboBox {
  Q_OBJECT

 public:
  TDBComboBox(TDataSource* source, const QString& field, const QStringList& items, QWidget* parent = nullptr);
  const TFieldDataLink& DataLink() const { return *link_; }
  void SetItemHeight(int pixels);

 private:
  TFieldDataLink* link_;
};

}  // namespace talaba
