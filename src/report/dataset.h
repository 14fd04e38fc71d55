#pragma once
// The data a report reads: the report data set walks an underlying data set (the main window's
// query, through its data source) without knowing the database. The application supplies the
// adapter.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace talaba {

class TrpDataSource {
 public:
  virtual ~TrpDataSource() = default;
  virtual QStringList FieldNames() const = 0;
  // Moving first posts a changed pending record and discards an unchanged one.
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  virtual QVariant FieldValue(const QString& field) const = 0;
  virtual int RecordCount() const = 0;  // for progress; -1 when unknown
};

}  // namespace talaba
