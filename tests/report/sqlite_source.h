/*
 * Gives the report tests real rows to read: a student table in a SQLite file inside a temporary
 * directory, and a forward-only walk over it. StudentDb opens the file and creates the table, Add
 * fills it, and a SqlSource built on its connection runs the select in First and then follows the
 * cursor. Rows added later are seen after the next First. The StudentDb must outlive its sources,
 * because its destructor closes and unregisters the connection they use.
 */
#pragma once
// Test helper: a student table in a real SQLite file and a data source over it, read through
// Qt SQL as the application reads its database.

#include <QDate>
#include <QHash>
#include <QSqlDriver>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <stdexcept>

#include "report/dataset.h"

namespace talaba::testing {

class StudentDb {
 public:
  // Qt registers connections by name, so a fresh UUID keeps several StudentDb objects apart.
  StudentDb() : connection_(QUuid::createUuid().toString()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(dir_.filePath(QStringLiteral("talaba.db")));
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    Exec(QStringLiteral("create table Talaba (ID integer primary key, \"Familiya/Ism\" text, Kurs integer, "
                        "Fakultet text, Sana date)"));
  }
  // The inner block destroys the temporary handle before removeDatabase, which warns while a
  // handle is still in use.
  ~StudentDb() {
    { QSqlDatabase::database(connection_).close(); }
    QSqlDatabase::removeDatabase(connection_);
  }

  QSqlDatabase Db() const { return QSqlDatabase::database(connection_); }
  QString Path() const { return dir_.filePath(QStringLiteral("talaba.db")); }

  // Values derive from next_, which runs on across calls: at 5 the row is "Talaba 5", Kurs 2,
  // "Fakultet 5", 2000-01-06.
  void Add(int count, const QString& name = {}) {
    QSqlDatabase db = Db();
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into Talaba (\"Familiya/Ism\", Kurs, Fakultet, Sana) values (?, ?, ?, ?)"));
    for (int i = 0; i < count; ++i) {
      q.addBindValue(name.isEmpty() ? QStringLiteral("Talaba %1").arg(next_) : name);
      q.addBindValue(1 + next_ % 4);
      q.addBindValue(QStringLiteral("Fakultet %1").arg(next_ % 7));
      q.addBindValue(QDate(2000, 1, 1).addDays(next_));
      if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
      ++next_;
    }
    db.commit();
  }

 private:
  void Exec(const QString& sql) {
    QSqlQuery q(Db());
    if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
  }

  QTemporaryDir dir_;
  QString connection_;
  int next_ = 0;
};

// Walks "select *from Talaba"; at its end it stays on the last record with Eof set.
class SqlSource : public TrpDataSource {
 public:
  explicit SqlSource(const QSqlDatabase& db) : query_(db) { query_.setForwardOnly(true); }

  QStringList FieldNames() const override {
    // Before the first run the query has no record, so the names come from the table itself.
    QSqlRecord r = query_.isActive() ? query_.record() : query_.driver()->record(QStringLiteral("Talaba"));
    QStringList names;
    for (int i = 0; i < r.count(); ++i) names << r.fieldName(i);
    return names;
  }
  void First() override {
    ++firstCalls;
    if (!query_.exec(QStringLiteral("select *from Talaba"))) throw std::runtime_error("query failed");
    const QSqlRecord r = query_.record();
    for (int i = 0; i < r.count(); ++i) index_.insert(r.fieldName(i), i);
    // A fresh query stands before its first row; on an empty table this sets Eof at once.
    eof_ = !query_.next();
  }
  void Next() override {
    if (!eof_) eof_ = !query_.next();
  }
  bool Eof() const override { return eof_; }
  QVariant FieldValue(const QString& field) const override {
    return eof_ ? QVariant() : query_.value(index_.value(field, -1));
  }
  int RecordCount() const override { return -1; }

  int firstCalls = 0;

 private:
  mutable QSqlQuery query_;
  QHash<QString, int> index_;
  bool eof_ = true;
};

}  // namespace talaba::testing
