#pragma once
// The report data set rpDBDataset1 over the main window's data source: the report walks the
// same data set as the grid, so a walk leaves the last student current, and its first move
// posts or discards a pending record as every move does.

#include "db/data_source.h"
#include "report/dataset.h"

namespace talaba {

class TQuerySource : public TrpDataSource {
 public:
  explicit TQuerySource(TDataSource* source) : source_(source) {}

  QStringList FieldNames() const override { return source_->DataSet()->FieldNames(); }
  void First() override { source_->DataSet()->First(); }
  void Next() override { source_->DataSet()->Next(); }
  bool Eof() const override { return source_->DataSet()->Eof(); }
  QVariant FieldValue(const QString& field) const override { return source_->DataSet()->FieldValue(field); }
  int RecordCount() const override { return source_->DataSet()->RecordCount(); }

 private:
  TDataSource* source_;
};

}  // namespace talaba
