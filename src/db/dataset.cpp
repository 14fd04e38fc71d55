/*
 * Holds a query's rows as a list of keys plus a cache filled on demand, and writes changes of the
 * current row back to the table. Value reads the row being inserted or edited from buffer_ and
 * other rows through StoredRow, which fetches a block when the cache lacks the key. SetFieldValue
 * fills buffer_ and marks assigned_; Post turns the marked fields into one insert or update, and
 * Store caches the row the database returns. A pending change is settled before current_ goes to
 * another row. Views follow keys_ through paired signals, so the order of signals and assignments
 * matters.
 */
#include "db/dataset.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

#include "core/error.h"
#include "core/resources.h"
#include "db/schema.h"

namespace talaba {
namespace {

bool IsNumericType(const QMetaType& type) {
  switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

// Raises a flag for the time of a change of the rows.
class ChangingRows {
 public:
  explicit ChangingRows(bool& flag) : flag_(flag) { flag_ = true; }
  // Lowered on every way out of the scope, so in Insert, Cancel and Delete the flag stays up until
  // the last signal of the change has been delivered.
  ~ChangingRows() { flag_ = false; }
  ChangingRows(const ChangingRows&) = delete;
  ChangingRows& operator=(const ChangingRows&) = delete;

 private:
  bool& flag_;
};

[[noreturn]] void RaiseDatabaseError(const QSqlQuery& query) { throw Error(DatabaseMessage(query.lastError())); }

void Prepare(QSqlQuery& query, const QString& sql) {
  if (!query.prepare(sql)) RaiseDatabaseError(query);
}

void Execute(QSqlQuery& query) {
  if (!query.exec()) RaiseDatabaseError(query);
}

// A failed statement ends its transaction before the statement is freed: PostgreSQL refuses
// every command, freeing included, inside a failed transaction.
void Execute(QSqlQuery& query, TTransaction& transaction) {
  if (!query.exec()) {
    transaction.Rollback();
    RaiseDatabaseError(query);
  }
}

}  // namespace

TADOQuery::TADOQuery(TADOConnection& connection, QObject* parent) : QObject(parent), connection_(connection) {}

TADOQuery::~TADOQuery() = default;

void TADOQuery::SetSQL(const QString& sql) {
  // Later block reads build their statement from sql_ through Source, so changing it while open
  // would mix keys of one query with rows of another.
  if (Active()) throw Error(QStringLiteral("Cannot change the query text of an open dataset"));
  sql_ = sql;
}

QString TADOQuery::Source() const {
  // The query text is read as a derived table, so that its rows can be counted, keyed and read
  // in blocks without changing the text.
  return QLatin1Char('(') + sql_ + QLatin1String(") q");
}

void TADOQuery::Open() {
  if (Active()) return;
  QSqlQuery query(connection_.Database());
  query.setForwardOnly(true);
  // The condition matches no row: this run only delivers the column names and types.
  if (!query.exec(QLatin1String("select * from ") + Source() + QLatin1String(" where 1 = 0"))) {
    RaiseDatabaseError(query);
  }
  const QSqlRecord record = query.record();
  QStringList fields;
  QHash<QString, int> index;
  std::vector<bool> numeric;
  for (int i = 0; i < record.count(); ++i) {
    fields << record.fieldName(i);
    index.insert(record.fieldName(i), i);
    numeric.push_back(IsNumericType(record.field(i).metaType()));
  }
  // Rows are found, cached and updated by this field, so a query without it cannot be opened. The
  // check comes before the members change, and a failure leaves the data set closed.
  const int key = index.value(QString::fromLatin1(kFieldID), -1);
  if (key < 0) throw Error(ResourceText(QStringLiteral("SFieldNotFound")).arg(QString::fromLatin1(kFieldID)));

  const QString id = QuoteName(QString::fromLatin1(kFieldID));
  if (!query.exec(QLatin1String("select ") + id + QLatin1String(" from ") + Source() +
                  QLatin1String(" order by ") + id)) {
    RaiseDatabaseError(query);
  }
  std::vector<qint64> keys;
  const int size = query.size();
  // size() is -1 when the driver cannot tell the number of rows; the keys are then collected
  // without a reservation.
  if (size > 0) keys.reserve(size);
  while (query.next()) keys.push_back(query.value(0).toLongLong());
  if (query.lastError().isValid()) RaiseDatabaseError(query);

  // Everything that can fail in the database is done by now. The members are replaced between
  // AboutToReset and DataReset, so views never see new keys with old fields.
  emit AboutToReset();
  fields_ = fields;
  field_index_ = index;
  numeric_ = numeric;
  key_field_ = key;
  keys_ = std::move(keys);
  cache_.clear();
  // The prepared block statement contains the old query text, so it must not outlive it;
  // FetchBlock prepares a new one at the first read.
  block_query_.reset();
  block_reads_ = 0;
  ClearBuffer();
  state_ = TDataSetState::dsBrowse;
  // An empty result has no current record: current_ is -1, and both bof_ and eof_ are true.
  current_ = keys_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = keys_.empty();
  emit DataReset();
  emit StateChanged();
  emit CurrentChanged();
}

void TADOQuery::Close() {
  if (!Active()) return;
  emit AboutToReset();
  fields_.clear();
  field_index_.clear();
  numeric_.clear();
  key_field_ = -1;
  keys_.clear();
  cache_.clear();
  block_query_.reset();
  ClearBuffer();
  state_ = TDataSetState::dsInactive;
  current_ = -1;
  bof_ = eof_ = true;
  emit DataReset();
  emit StateChanged();
  emit CurrentChanged();
}

int TADOQuery::FieldByName(const QString& name) const {
  const int field = FieldIndex(name);
  if (field < 0) throw Error(ResourceText(QStringLiteral("SFieldNotFound")).arg(name));
  return field;
}

void TADOQuery::RequireActive() const {
  if (!Active()) throw Error(ResourceText(QStringLiteral("SDataSetClosed")));
}

void TADOQuery::RequireField(int field) const {
  if (field < 0 || field >= FieldCount()) throw Error(QStringLiteral("Field index %1 out of range").arg(field));
}

QVariant TADOQuery::FieldValue(int field) const {
  if (current_ < 0) return {};
  return Value(current_, field);
}

QVariant TADOQuery::Value(int row, int field) const {
  RequireActive();
  RequireField(field);
  if (row < 0 || row >= RecordCount()) return {};
  // Outside browse state the current row lives in buffer_. A new record has no cached row at all,
  // so StoredRow must not be asked for it.
  if (row == current_ && state_ != TDataSetState::dsBrowse) return buffer_.at(field);
  return StoredRow(row).at(field);
}

QString TADOQuery::Text(int row, int field) const { return DisplayText(Value(row, field)); }

QString TADOQuery::DisplayText(const QVariant& value) {
  if (value.isNull()) return {};
  switch (value.typeId()) {
    case QMetaType::QDate:
      return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
      return value.toDateTime().toString(Qt::ISODate);
    default:
      return value.toString();
  }
}

// Finds the row by key, not by position, so inserting or removing a row leaves the cached ones
// valid. FetchBlock leaves an entry for each stored key of the block or throws, so the second
// lookup succeeds. The reference points into cache_ and holds only until the cache next changes.
const TADOQuery::Row& TADOQuery::StoredRow(int row) const {
  const qint64 key = keys_[row];
  auto it = cache_.constFind(key);
  if (it == cache_.constEnd()) {
    FetchBlock(row);
    it = cache_.constFind(key);
  }
  return *it;
}

void TADOQuery::FetchBlock(int row) const {
  // Blocks start at multiples of kBlockRows: with 700 records, row 600 gives 600 / 256 = 2, so
  // first is 512 and last is min(768, 700) = 700.
  const int first = row / kBlockRows * kBlockRows;
  const int last = std::min(first + kBlockRows, RecordCount());
  // The limit is 64 * 256 = 16384 rows, so the cache is emptied once it holds more than 16128.
  // This comes before the wanted keys are gathered, so that rows just dropped are read again.
  if (cache_.size() + kBlockRows > kCacheRows) cache_.clear();  // rows are read again when needed
  std::vector<qint64> wanted;
  wanted.reserve(kBlockRows);
  for (int i = first; i < last; ++i) {
    // The record being inserted has no row in the table yet, and rows already cached need no
    // second read.
    if (keys_[i] != kNewRecord && !cache_.contains(keys_[i])) wanted.push_back(keys_[i]);
  }
  if (wanted.empty()) return;

  if (!block_query_) {
    auto query = std::make_unique<QSqlQuery>(connection_.Database());
    query->setForwardOnly(true);
    QString marks = QStringLiteral("?");
    // The number of marks is fixed at kBlockRows, so a single prepared statement serves blocks of
    // any size.
    for (int i = 1; i < kBlockRows; ++i) marks += QLatin1String(", ?");
    Prepare(*query, QLatin1String("select * from ") + Source() + QLatin1String(" where ") +
                        QuoteName(QString::fromLatin1(kFieldID)) + QLatin1String(" in (") + marks +
                        QLatin1Char(')'));
    block_query_ = std::move(query);
  }
  QSqlQuery& query = *block_query_;
  for (int i = 0; i < kBlockRows; ++i) {
    // A short list is padded with its last key: with 3 wanted keys, marks 0 to 2 get one each and
    // marks 3 to 255 repeat the third. Repeats inside "in" do not return a row twice.
    query.bindValue(i, wanted[std::min<std::size_t>(i, wanted.size() - 1)]);
  }
  Execute(query);
  ++block_reads_;
  const std::vector<int> columns = ColumnsOf(query);
  while (query.next()) {
    Row values = RowFromColumns(query, columns);
    cache_.insert(values.at(key_field_).toLongLong(), std::move(values));
  }
  const bool failed = query.lastError().isValid();
  // The message is copied before finish, so the statement can be released for its next use even
  // when reading failed.
  const QString message = failed ? DatabaseMessage(query.lastError()) : QString();
  query.finish();
  if (failed) throw Error(message);
  // A row that another user deleted since the opening shows as an empty record.
  for (qint64 key : wanted) {
    if (!cache_.contains(key)) {
      Row empty(FieldCount());
      empty[key_field_] = key;
      // The key is kept in the empty record, and caching it saves asking the database again each
      // time the row is shown.
      cache_.insert(key, std::move(empty));
    }
  }
}

TADOQuery::Row TADOQuery::RowFromRecord(const QSqlQuery& query) const {
  return RowFromColumns(query, ColumnsOf(query));
}

std::vector<int> TADOQuery::ColumnsOf(const QSqlQuery& query) const {
  const QSqlRecord record = query.record();
  std::vector<int> columns(static_cast<size_t>(FieldCount()));
  // Fields are matched by name because "returning *" gives the columns of the table, whose order
  // and number can differ from those of the query.
  for (int f = 0; f < FieldCount(); ++f) columns[static_cast<size_t>(f)] = record.indexOf(fields_[f]);
  return columns;
}

TADOQuery::Row TADOQuery::RowFromColumns(const QSqlQuery& query, const std::vector<int>& columns) const {
  Row values(FieldCount());
  for (int f = 0; f < FieldCount(); ++f)
    if (const int column = columns[static_cast<size_t>(f)]; column >= 0) values[f] = query.value(column);
  return values;
}

void TADOQuery::SetFieldValue(int field, const QVariant& value) {
  RequireActive();
  RequireField(field);
  if (FieldReadOnly(field)) throw Error(ResourceText(QStringLiteral("SFieldReadOnly")).arg(fields_[field]));
  // On an empty data set Edit inserts a record, so current_ and buffer_ are valid below in either
  // case.
  if (state_ == TDataSetState::dsBrowse) Edit();
  buffer_[field] = value;
  // Marks the field for the next post even if the value equals the old one; unmarked fields are
  // left out of the statement.
  assigned_[field] = true;
  modified_ = true;
  emit RowChanged(current_, field);
}

void TADOQuery::SetFieldText(int field, const QString& text) {
  SetFieldValue(field, text.isEmpty() ? QVariant() : QVariant(text));
}

void TADOQuery::SetCurrent(int row) {
  if (row == current_) return;
  current_ = row;
  emit CurrentChanged();
}

void TADOQuery::SetState(TDataSetState state) {
  if (state == state_) return;
  state_ = state;
  emit StateChanged();
}

void TADOQuery::ClearBuffer() {
  buffer_.clear();
  assigned_.clear();
  modified_ = false;
}

void TADOQuery::CheckBrowseMode() {
  if (!Active()) return;
  // Asked for before the state is looked at: a control writing its pending text can itself turn
  // browse into edit state, and that change must be posted too.
  emit UpdateRecordRequested();
  if (state_ == TDataSetState::dsInsert || state_ == TDataSetState::dsEdit) {
    if (modified_) {
      Post();
    } else {
      Cancel();
    }
  }
}

void TADOQuery::First() {
  RequireActive();
  // A failing post throws here, before current_, bof_ or eof_ are touched. Next relies on the same
  // order.
  CheckBrowseMode();
  SetCurrent(keys_.empty() ? -1 : 0);
  bof_ = true;
  eof_ = keys_.empty();
}

void TADOQuery::Next() {
  RequireActive();
  CheckBrowseMode();
  if (current_ + 1 < RecordCount()) {
    SetCurrent(current_ + 1);
    eof_ = false;
  } else {
    // Eof is set only by a step past the last record, not by arriving on it, so a loop that runs
    // until Eof handles the last record as well.
    eof_ = true;
  }
  bof_ = false;
}

void TADOQuery::MoveTo(int row) {
  RequireActive();
  if (changing_rows_) return;
  if (row < 0 || row >= RecordCount()) throw Error(QStringLiteral("Record %1 does not exist").arg(row + 1));
  if (row != current_) {
    // Discarding a new record above the target moves the target up by one.
    const bool above = state_ == TDataSetState::dsInsert && row > current_;
    const int before = RecordCount();
    CheckBrowseMode();
    // With an unchanged new record at row 5 and a target of 8, the discard makes the target row 7.
    // A changed record is posted and keeps its place, so the count and the target stay the same.
    if (above && RecordCount() < before) --row;
    SetCurrent(std::clamp(row, 0, RecordCount() - 1));
  }
  bof_ = eof_ = false;
}

void TADOQuery::Insert() {
  RequireActive();
  CheckBrowseMode();
  // The new record takes the current position and pushes the current one down; in an empty data
  // set it becomes row 0.
  const int row = current_ < 0 ? 0 : current_;
  const ChangingRows changing(changing_rows_);
  emit RowAboutToBeInserted(row);
  keys_.insert(keys_.begin() + row, kNewRecord);
  buffer_ = Row(FieldCount());
  assigned_.assign(FieldCount(), false);
  modified_ = false;
  // Assigned directly instead of through SetState, so that StateChanged goes out only after
  // RowInserted, when views already know the row.
  state_ = TDataSetState::dsInsert;
  current_ = row;
  bof_ = eof_ = false;
  emit RowInserted(row);
  emit StateChanged();
  emit CurrentChanged();
}

void TADOQuery::Edit() {
  RequireActive();
  if (state_ != TDataSetState::dsBrowse) return;
  if (keys_.empty()) {  // an edit of an empty data set is an insert
    Insert();
    return;
  }
  // Works on a copy, so Cancel only has to drop buffer_ to bring the stored values back.
  buffer_ = StoredRow(current_);
  assigned_.assign(FieldCount(), false);
  modified_ = false;
  SetState(TDataSetState::dsEdit);
}

void TADOQuery::Post() {
  RequireActive();
  // Comes before the check of the state, because text written by a control now can start the edit
  // that is to be posted.
  emit UpdateRecordRequested();
  if (state_ == TDataSetState::dsInsert) {
    PostInsert();
  } else if (state_ == TDataSetState::dsEdit) {
    PostEdit();
  }
}

// Builds the statement from the assigned fields only: with two of them set it reads "(a, b) values
// (?, ?)". State, buffer_ and keys_ stay untouched until Store, so after an error the record is
// still being inserted with its values.
void TADOQuery::PostInsert() {
  QStringList columns;
  QStringList marks;
  QList<QVariant> values;
  for (int f = 0; f < FieldCount(); ++f) {
    if (!assigned_[f]) continue;
    columns << QuoteName(fields_[f]);
    marks << QStringLiteral("?");
    values << buffer_[f];
  }
  // Fields left unset get the table's defaults: the counter and the date of insertion.
  const QString sql = columns.isEmpty()
                          ? QLatin1String("insert into ") + UpdateTable + QLatin1String(" default values returning *")
                          : QLatin1String("insert into ") + UpdateTable + QLatin1String(" (") +
                                columns.join(QLatin1String(", ")) + QLatin1String(") values (") +
                                marks.join(QLatin1String(", ")) + QLatin1String(") returning *");
  TTransaction transaction(connection_);
  Row stored;
  {
    QSqlQuery query(connection_.Database());
    query.setForwardOnly(true);
    Prepare(query, sql);
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
    Execute(query, transaction);
    if (!query.next()) RaiseDatabaseError(query);
    // The returned row carries what the database filled in, including the key that replaces
    // kNewRecord.
    stored = RowFromRecord(query);
    query.finish();
  }
  transaction.Commit();
  Store(current_, std::move(stored));
}

void TADOQuery::PostEdit() {
  QStringList assignments;
  QList<QVariant> values;
  for (int f = 0; f < FieldCount(); ++f) {
    if (!assigned_[f]) continue;
    assignments << QuoteName(fields_[f]) + QLatin1String(" = ?");
    values << buffer_[f];
  }
  if (assignments.isEmpty()) {  // nothing was changed: nothing to write
    ClearBuffer();
    SetState(TDataSetState::dsBrowse);
    emit RowChanged(current_, -1);
    return;
  }
  const QString sql = QLatin1String("update ") + UpdateTable + QLatin1String(" set ") +
                      assignments.join(QLatin1String(", ")) + QLatin1String(" where ") +
                      QuoteName(QString::fromLatin1(kFieldID)) + QLatin1String(" = ? returning *");
  TTransaction transaction(connection_);
  Row stored;
  {
    QSqlQuery query(connection_.Database());
    query.setForwardOnly(true);
    Prepare(query, sql);
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
    // The key follows the assigned values: with two changed fields they take marks 0 and 1, and
    // the key takes mark 2.
    query.bindValue(values.size(), keys_[current_]);
    Execute(query, transaction);
    // No returned row without an error means that no row has this key any more.
    if (!query.next()) {
      if (query.lastError().isValid()) RaiseDatabaseError(query);
      throw Error(ResourceText(QStringLiteral("SRecordNotFound")));
    }
    stored = RowFromRecord(query);
    query.finish();
  }
  transaction.Commit();
  Store(current_, std::move(stored));
}

// The key and the cached row are set before the state returns to browse, because from then on
// Value reads this row through StoredRow. The row keeps its position even if its key would sort
// elsewhere; the next Open puts it in key order.
void TADOQuery::Store(int row, Row values) {
  const qint64 key = values.at(key_field_).toLongLong();
  keys_[row] = key;
  cache_.insert(key, std::move(values));
  ClearBuffer();
  SetState(TDataSetState::dsBrowse);
  emit RowChanged(row, -1);
}

void TADOQuery::Cancel() {
  if (state_ == TDataSetState::dsInsert) {
    const int row = current_;
    const ChangingRows changing(changing_rows_);
    emit RowAboutToBeRemoved(row);
    keys_.erase(keys_.begin() + row);
    ClearBuffer();
    state_ = TDataSetState::dsBrowse;
    // The record that moved up into the gap becomes current, or the new last one when the gap was
    // at the end: removing row 4 of 5 makes row 3 current.
    current_ = keys_.empty() ? -1 : std::min(row, RecordCount() - 1);
    eof_ = bof_ = keys_.empty();
    emit RowRemoved(row);
    emit StateChanged();
    emit CurrentChanged();
  } else if (state_ == TDataSetState::dsEdit) {
    ClearBuffer();
    SetState(TDataSetState::dsBrowse);
    emit RowChanged(current_, -1);
  }
}

void TADOQuery::Delete() {
  RequireActive();
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (keys_.empty()) throw Error(ResourceText(QStringLiteral("SDataSetEmpty")));
  const int row = current_;
  const qint64 key = keys_[row];
  // The database deletes first; if it refuses, keys_, the cache and a pending edit are all still
  // as they were.
  TTransaction transaction(connection_);
  {
    QSqlQuery query(connection_.Database());
    Prepare(query, QLatin1String("delete from ") + UpdateTable + QLatin1String(" where ") +
                       QuoteName(QString::fromLatin1(kFieldID)) + QLatin1String(" = ?"));
    query.bindValue(0, key);
    Execute(query, transaction);
    query.finish();
  }
  transaction.Commit();
  // Pending edits of the deleted record go with it.
  const bool was_editing = state_ == TDataSetState::dsEdit;
  // The buffer is dropped before the row goes, since buffer_ belongs to whatever row current_
  // names and would otherwise show as the next record's values.
  ClearBuffer();
  state_ = TDataSetState::dsBrowse;
  const ChangingRows changing(changing_rows_);
  emit RowAboutToBeRemoved(row);
  keys_.erase(keys_.begin() + row);
  cache_.remove(key);
  current_ = keys_.empty() ? -1 : std::min(row, RecordCount() - 1);
  eof_ = bof_ = keys_.empty();
  emit RowRemoved(row);
  if (was_editing) emit StateChanged();
  // Sent even when current_ keeps its number, because a different record now stands at that
  // position.
  emit CurrentChanged();
}

}  // namespace talaba
