#pragma once
// The data set ADOQuery1: the rows of a query over the student table, with a current record and
// the states browse, insert and edit, as the grid, the record editor and the report use it.
//
// Rows are not all read at opening: the data set reads the keys of the query's rows (in key
// order, the order of the table) and fetches the other values in blocks of rows as they are
// asked for, so a grid over 100,000 students opens at once and a forward walk reads one block per
// kBlockRows rows. New rows of other users appear at the next opening.
//
// Every change goes to the database at once as one statement with bound parameters inside one
// transaction. A rejected change raises Error with the database's message and leaves the data set
// in its state, so the user can correct the values and post again.

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <limits>
#include <memory>
#include <vector>

#include "db/connection.h"

namespace talaba {

enum class TDataSetState : std::uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert };

class TADOQuery : public QObject {
  Q_OBJECT

 public:
  static constexpr int kBlockRows = 256;

  explicit TADOQuery(TADOConnection& connection, QObject* parent = nullptr);
  ~TADOQuery() override;

  // The query text, run as written as the source of the rows; set while the data set is closed.
  const QString& SQL() const { return sql_; }
  void SetSQL(const QString& sql);
  // The table that posts and deletes write to.
  QString UpdateTable = QStringLiteral("Talaba");

  void Open();   // a failing query raises Error with the database's message
  void Close();  // discards a pending insert or edit
  bool Active() const { return state_ != TDataSetState::dsInactive; }
  TDataSetState State() const { return state_; }

  // Fields, in the order of the query.
  const QStringList& FieldNames() const { return fields_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  int FieldIndex(const QString& name) const { return field_index_.value(name, -1); }
  int FieldByName(const QString& name) const;  // raises "Field 'X' not found"
  bool FieldReadOnly(int field) const { return field == key_field_; }
  bool FieldNumeric(int field) const { return numeric_.at(field); }

  // Records. RecordCount counts a new record being inserted; RecNo is the zero-based position of
  // the current record, -1 when there is none.
  int RecordCount() const { return static_cast<int>(keys_.size()); }
  bool IsEmpty() const { return keys_.empty(); }
  int RecNo() const { return current_; }
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool Modified() const { return modified_; }

  // Values of the current record, with its pending changes.
  QVariant FieldValue(int field) const;
  QVariant FieldValue(const QString& name) const { return FieldValue(FieldByName(name)); }
  QString FieldText(int field) const { return Text(current_, field); }
  // Values of any record, as the grid shows them; a block read that fails raises Error.
  QVariant Value(int row, int field) const;
  QString Text(int row, int field) const;
  static QString DisplayText(const QVariant& value);

  // Changes a field of the current record; in browse state the record enters edit state first
  // (an empty data set enters insert state). Empty text sets the field to NULL.
  void SetFieldValue(int field, const QVariant& value);
  void SetFieldText(int field, const QString& text);

  // Moves. Each first leaves insert or edit state: a changed record is posted (a failing post
  // raises its error and the current record stays), an unchanged one is discarded.
  void First();
  void Next();  // on the last record sets Eof and stays
  void MoveTo(int row);
  void CheckBrowseMode();

  void Insert();  // a new empty record at the current position
  void Edit();
  void Post();    // in browse state does nothing
  void Cancel();  // discards the pending insert or edit
  void Delete();  // in insert state discards the new record; else deletes the current one

  int BlockReads() const { return block_reads_; }

 signals:
  // The rows of the data set: a row inserted or removed at a position, or all rows replaced.
  void RowAboutToBeInserted(int row);
  void RowInserted(int row);
  void RowAboutToBeRemoved(int row);
  void RowRemoved(int row);
  void AboutToReset();
  void DataReset();
  void RowChanged(int row, int field);  // field -1: every field of the row
  void CurrentChanged();                // the current record is another one
  void StateChanged();
  // Raised before a post and before every move: controls that hold typed text not yet written
  // to the record write it now.
  void UpdateRecordRequested();

 private:
  using Row = QList<QVariant>;
  static constexpr qint64 kNewRecord = std::numeric_limits<qint64>::min();
  static constexpr int kCacheRows = 64 * kBlockRows;

  void RequireActive() const;
  void RequireField(int field) const;
  const Row& StoredRow(int row) const;
  void FetchBlock(int row) const;
  Row RowFromRecord(const QSqlQuery& query) const;
  // The query's column of each field (-1: not among its columns), found once per result.
  std::vector<int> ColumnsOf(const QSqlQuery& query) const;
  Row RowFromColumns(const QSqlQuery& query, const std::vector<int>& columns) const;
  QString Source() const;
  void PostInsert();
  void PostEdit();
  void Store(int row, Row values);  // a posted record: its key and values, back to browse state
  void SetCurrent(int row);
  void SetState(TDataSetState state);
  void ClearBuffer();

  TADOConnection& connection_;
  QString sql_ = QStringLiteral("select *from Talaba");
  TDataSetState state_ = TDataSetState::dsInactive;

  QStringList fields_;
  QHash<QString, int> field_index_;
  std::vector<bool> numeric_;
  int key_field_ = -1;

  std::vector<qint64> keys_;  // one per row; kNewRecord for the record being inserted
  int current_ = -1;
  bool eof_ = true;
  bool bof_ = true;

  Row buffer_;  // the current record while inserting or editing
  std::vector<bool> assigned_;
  bool modified_ = false;

  // Raised while the rows change and their users are told: a move asked for meanwhile (a view
  // moving its cursor off a vanishing row) is not the user's and is ignored.
  bool changing_rows_ = false;

  mutable QHash<qint64, Row> cache_;
  mutable std::unique_ptr<QSqlQuery> block_query_;
  mutable int block_reads_ = 0;
};

}  // namespace talaba
