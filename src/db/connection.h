#pragma once
// The connection to the student database. A database is named by one text: a file path (an
// SQLite file, the embedded default) or a postgresql://user:password@host:port/db URL. The text
// comes from --db, else from the setting "Database", else it is Talaba.db in the user's data
// folder. The password of a URL is a secret: it is kept only in memory and never shown; every
// message names the database by Display(), which masks it.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

namespace talaba {

enum class TDatabaseEngine : std::uint8_t { deSQLite, dePostgreSQL };

struct TDatabaseAddress {
  TDatabaseEngine Engine = TDatabaseEngine::deSQLite;
  QString Path;  // SQLite: the database file
  // PostgreSQL: the parts of the URL, decoded. Options are libpq connection keywords given as
  // query items of the URL (?sslmode=require&connect_timeout=5).
  QString Host;
  int Port = -1;
  QString User;
  QString Password;
  QString Database;
  QList<std::pair<QString, QString>> Options;

  // The text that names the database in messages: the path, or the URL without its password.
  QString Display() const;
};

// Parses a file path or a postgresql:// (or postgres://) URL; a malformed URL raises Error.
TDatabaseAddress ParseDatabase(const QString& text);

QString DefaultDatabasePath();  // Talaba.db in the user's data folder
QString DatabaseSetting();      // the setting "Database", empty when unset
// --db when given, else the setting, else the default file.
TDatabaseAddress ResolveDatabase(const QString& db_option);

// The database's own message of a failed statement, first line only, without the severity.
QString DatabaseMessage(const QSqlError& error);

class TADOConnection {
 public:
  // Whether a missing SQLite file is an error (the application) or is created (seeding).
  enum class TOpenMode : std::uint8_t { omExisting, omCreate };

  // Opens the connection; a database that cannot be opened raises Error with the reason.
  TADOConnection(const TDatabaseAddress& address, TOpenMode mode);
  ~TADOConnection();
  TADOConnection(const TADOConnection&) = delete;
  TADOConnection& operator=(const TADOConnection&) = delete;

  TDatabaseEngine Engine() const { return spec_.Engine; }
  QString Display() const { return spec_.Display(); }
  QSqlDatabase Database() const { return QSqlDatabase::database(name_, false); }

  // Runs one statement without parameters (schema work); a failure raises Error.
  void Exec(const QString& sql);

 private:
  TDatabaseAddress spec_;
  QString name_;
};

// One transaction: rolled back on destruction unless committed.
class TTransaction {
 public:
  explicit TTransaction(TADOConnection& connection);
  ~TTransaction();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  void Commit();
  void Rollback();

 private:
  QSqlDatabase db_;
  bool open_ = false;
};

}  // namespace talaba
