/*
 * Relays the data set's signals to bound controls, merging moves and resets into one queued
 * RecordMoved while field and state changes pass straight through.
 */
#include "db/data_source.h"

#include <QMetaObject>

namespace talaba {

TDataSource::TDataSource(TADOQuery* dataset, QObject* parent) : QObject(parent), dataset_(dataset) {
  connect(dataset, &TADOQuery::CurrentChanged, this, &TDataSource::ScheduleMove);
  connect(dataset, &TADOQuery::DataReset, this, &TDataSource::ScheduleMove);
  connect(dataset, &TADOQuery::StateChanged, this, &TDataSource::StateChanged);
  connect(dataset, &TADOQuery::UpdateRecordRequested, this, &TDataSource::UpdateRecord);
  connect(dataset, &TADOQuery::RowChanged, this, [this](int row, int field) {
    if (row == dataset_->RecNo()) emit FieldChanged(field);
  });
}

void TDataSource::ScheduleMove() {
  if (move_pending_) return;
  move_pending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the emit, so a move made by a slot of RecordMoved schedules another
        // round.
        move_pending_ = false;
        emit RecordMoved();
      },
      Qt::QueuedConnection);
}

}  // namespace talaba
