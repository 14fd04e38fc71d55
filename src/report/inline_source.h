/*
 * Walks the rows with one cursor, row_, which First sets to 0 and Next stops at the row count;
 * there Eof is true and reading a field gives an empty QVariant.
 */
#pragma once
// A data source over a data set held in the template itself.

#include "report/dataset.h"
#include "report/template.h"

namespace talaba {

class TrpInlineSource : public TrpDataSource {
 public:
  explicit TrpInlineSource(const TrpInlineDataset& data) : data_(data) {}

  QStringList FieldNames() const override { return data_.FieldNames; }
  void First() override { row_ = 0; }
  void Next() override {
    if (row_ < data_.Rows.size()) ++row_;
  }
  bool Eof() const override { return row_ >= data_.Rows.size(); }
  QVariant FieldValue(const QString& field) const override {
    const qsizetype i = data_.FieldNames.indexOf(field);
    if (i < 0 || Eof()) return QVariant();
    return data_.Rows[row_][static_cast<std::size_t>(i)];
  }
  int RecordCount() const override { return static_cast<int>(data_.Rows.size()); }

 private:
  // Held by reference, so the data set must outlive this source.
  const TrpInlineDataset& data_;
  std::size_t row_ = 0;
};

}  // namespace talaba
