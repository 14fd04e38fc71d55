#pragma once
// A fresh student database for one test: an SQLite file in a temporary folder, or a schema of its
// own on the PostgreSQL server that TALABA_TEST_POSTGRES_URL names (tests run in parallel, each
// in its own schema). Without that server the PostgreSQL cases skip, unless
// TALABA_REQUIRE_SERVICES=1 makes its absence a failure.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "core/error.h"
#include "db/connection.h"
#include "db/schema.h"

// Test failures print texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace talaba::testing {

enum class Engine { SQLite, PostgreSQL };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

inline bool RequireServices() { return qgetenv("TALABA_REQUIRE_SERVICES") == "1"; }

class TestDatabase {
 public:
  explicit TestDatabase(Engine engine) : engine_(engine) {
    if (engine == Engine::SQLite) {
      url_ = dir_.filePath(QStringLiteral("Talaba.db"));
      return;
    }
    base_ = qEnvironmentVariable("TALABA_TEST_POSTGRES_URL");
    if (base_.isEmpty()) return;
    schema_ = QStringLiteral("t%1_%2").arg(::getpid()).arg(QRandomGenerator::global()->generate());
    TADOConnection admin(ParseDatabase(base_), TADOConnection::TOpenMode::omExisting);
    admin.Exec(QStringLiteral("create schema ") + schema_);
    url_ = base_ + (base_.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) +
           QStringLiteral("options=-csearch_path%3D") + schema_;
  }

  ~TestDatabase() {
    if (schema_.isEmpty()) return;
    try {
      TADOConnection admin(ParseDatabase(base_), TADOConnection::TOpenMode::omExisting);
      admin.Exec(QStringLiteral("set client_min_messages to warning"));
      admin.Exec(QStringLiteral("drop schema ") + schema_ + QStringLiteral(" cascade"));
    } catch (const Error&) {
    }
  }

  bool Available() const { return !url_.isEmpty(); }
  Engine engine() const { return engine_; }
  const QString& Url() const { return url_; }  // what --db takes

  std::unique_ptr<TADOConnection> Connect() const {
    return std::make_unique<TADOConnection>(ParseDatabase(url_), TADOConnection::TOpenMode::omCreate);
  }

  // Creates the table with these students, in this order of ID.
  void Create(const QStringList& names) const {
    auto connection = Connect();
    CreateTalabaTable(*connection);
    for (const QString& name : names) {
      QSqlQuery query(connection->Database());
      query.prepare(QStringLiteral("insert into Talaba (\"Familiya/Ism\", \"Kurs\", \"Fakultet\") values (?, 1, 'Tarix')"));
      query.addBindValue(name);
      if (!query.exec()) throw Error(DatabaseMessage(query.lastError()));
    }
  }

  // The names stored in the table, in order of ID, read on a connection of their own.
  QStringList StoredNames() const {
    auto connection = Connect();
    QSqlQuery query(connection->Database());
    if (!query.exec(QStringLiteral("select \"Familiya/Ism\" from Talaba order by \"ID\""))) {
      throw Error(DatabaseMessage(query.lastError()));
    }
    QStringList names;
    while (query.next()) names << query.value(0).toString();
    return names;
  }

 private:
  Engine engine_;
  QTemporaryDir dir_;
  QString base_;
  QString schema_;
  QString url_;
};

// Skips (or, with TALABA_REQUIRE_SERVICES=1, fails) a test whose database is not there.
#define TALABA_REQUIRE_DATABASE(db)                                                              \
  do {                                                                                            \
    if (!(db).Available()) {                                                                      \
      if (::talaba::testing::RequireServices()) {                                                 \
        FAIL() << "TALABA_TEST_POSTGRES_URL names no PostgreSQL server";                          \
      } else {                                                                                    \
        GTEST_SKIP() << "no PostgreSQL server: set TALABA_TEST_POSTGRES_URL (scripts/test does)"; \
      }                                                                                           \
    }                                                                                             \
  } while (false)

}  // namespace talaba::testing
