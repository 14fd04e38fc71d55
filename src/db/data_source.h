#pragma once
// The data source DataSource1: what the grid and the data-aware controls of every window bind
// to. It passes on the data set's changes of state and of the current record's fields, and tells
// of moves of the current record once per turn of the event loop: a report walking 100,000
// records does not repaint the grid and the editor 100,000 times.

#include <QObject>

#include "db/dataset.h"

namespace talaba {

class TDataSource : public QObject {
  Q_OBJECT

 public:
  explicit TDataSource(TADOQuery* dataset, QObject* parent = nullptr);
  TADOQuery* DataSet() const { return dataset_; }

 signals:
  void RecordMoved();             // the current record is another one (coalesced)
  void FieldChanged(int field);   // a field of the current record changed; -1: all of them
  void StateChanged();
  void UpdateRecord();            // controls write their pending text into the record

 private:
  void ScheduleMove();

  TADOQuery* dataset_;
  bool move_pending_ = false;
};

}  // namespace talaba
