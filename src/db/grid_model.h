#pragma once
// The table model of the grid DBGrid1: every field of the data set as a column titled by its
// name, every record as a row, read from the data set as the view paints it. The row header
// marks the current record: "▶" in browse state, "I" while it is edited, "*" for a new record.

#include <QAbstractTableModel>

#include "db/data_source.h"

namespace talaba {

class TDBGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TDBGridModel(TDataSource* source, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Writes an edited cell into the current record (moving to its row first).
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  TDataSource* Source() const { return source_; }

 private:
  void MarkCurrent();
  void ReportReadError(const QString& message) const;

  TDataSource* source_;
  TADOQuery* dataset_;
  int marked_row_ = -1;  // the row whose header shows the indicator
  mutable bool read_error_shown_ = false;
};

}  // namespace talaba
