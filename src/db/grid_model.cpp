/*
 * Presents a live data set to a Qt table view without keeping a copy of its records. The
 * constructor turns the data set's signals into the model notifications that Qt expects, and
 * data() and headerData() read straight from the data set whenever the view asks. Edits return
 * through setData(), which works on the current record and so may have to move it first.
 * marked_row_ remembers which row header was last marked, so that MarkCurrent() can repaint both
 * the old and the new one.
 */
#include "db/grid_model.h"

#include <QTimer>

#include "core/exception_handler.h"

namespace talaba {

TDBGridModel::TDBGridModel(TDataSource* source, QObject* parent)
    : QAbstractTableModel(parent), source_(source), dataset_(source->DataSet()) {
  // Qt needs the begin call before the row count changes and the end call after it, hence a pair
  // of signals for each insert, removal and reset.
  connect(dataset_, &TADOQuery::RowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
  connect(dataset_, &TADOQuery::RowInserted, this, [this](int) { endInsertRows(); });
  connect(dataset_, &TADOQuery::RowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
  connect(dataset_, &TADOQuery::RowRemoved, this, [this](int) {
    endRemoveRows();
    MarkCurrent();
  });
  connect(dataset_, &TADOQuery::AboutToReset, this, [this] { beginResetModel(); });
  connect(dataset_, &TADOQuery::DataReset, this, [this] {
    // The old row number means nothing after a reset. Both fields are cleared before
    // endResetModel(), because that lets the views read again and a new read failure may then be
    // reported.
    marked_row_ = -1;
    read_error_shown_ = false;
    endResetModel();
  });
  connect(dataset_, &TADOQuery::RowChanged, this, [this](int row, int field) {
    if (row < 0 || row >= rowCount()) return;
    // A negative field stands for the whole row: with five fields, columns 0 to 4 are announced.
    const int first = field < 0 ? 0 : field;
    const int last = field < 0 ? columnCount() - 1 : field;
    emit dataChanged(index(row, first), index(row, last), {Qt::DisplayRole, Qt::EditRole});
  });
  connect(source_, &TDataSource::RecordMoved, this, &TDBGridModel::MarkCurrent);
  connect(source_, &TDataSource::StateChanged, this, &TDBGridModel::MarkCurrent);
}

int TDBGridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent gives 0 because a table has no child rows, and a closed data set shows none
  // either.
  return parent.isValid() || !dataset_->Active() ? 0 : dataset_->RecordCount();
}

int TDBGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : dataset_->FieldCount();
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // The error is caught here, since an exception must not pass through Qt's painting code; the
      // cell stays empty.
      try {
        return dataset_->Text(index.row(), index.column());
      } catch (const Error& e) {
        ReportReadError(e.message());
        return {};
      }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter |
                                 (dataset_->FieldNumeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default:
      return {};
  }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    return section >= 0 && section < columnCount() ? QVariant(dataset_->FieldNames().at(section)) : QVariant();
  }
  if (section != dataset_->RecNo()) return {};
  switch (dataset_->State()) {
    case TDataSetState::dsInsert:
      return QStringLiteral("*");
    case TDataSetState::dsEdit:
      return QStringLiteral("I");
    default:
      return QString::fromUtf8("\u25B6");
  }
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && !dataset_->FieldReadOnly(index.column())) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  return Guard([&] {
    // SetFieldText() and FieldText() take only a column and work on the current record, so the
    // move must come before both the comparison and the write.
    if (index.row() != dataset_->RecNo()) dataset_->MoveTo(index.row());
    const QString text = value.toString();
    // Leaving a cell unchanged does not put the record into edit state.
    if (dataset_->State() == TDataSetState::dsBrowse && text == dataset_->FieldText(index.column())) return;
    dataset_->SetFieldText(index.column(), text);
  });
}

void TDBGridModel::MarkCurrent() {
  const int row = dataset_->RecNo();
  const int rows = rowCount();
  // The old row may be gone after a removal, so it is checked against the present count. Going
  // from row 3 to row 5 repaints both headers; staying on a row still repaints it, as its sign may
  // change with the state.
  if (marked_row_ >= 0 && marked_row_ < rows && marked_row_ != row) {
    emit headerDataChanged(Qt::Vertical, marked_row_, marked_row_);
  }
  if (row >= 0 && row < rows) emit headerDataChanged(Qt::Vertical, row, row);
  marked_row_ = row;
}

void TDBGridModel::ReportReadError(const QString& message) const {
  // Painting cannot show a message box: it is shown once, after the paint.
  if (read_error_shown_) return;
  // Set before the call is queued, so further failing cells of the same paint queue nothing more.
  // The message is captured by copy because the reference is gone by the time the timer fires.
  read_error_shown_ = true;
  QTimer::singleShot(0, this, [message] { ShowException(message); });
}

}  // namespace talaba
