#include "db/connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>

#include "core/error.h"
#include "core/resources.h"

namespace talaba {
namespace {

bool IsUrl(const QString& text) {
  return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
         text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// Connection keywords a URL may carry. Others are refused, so that a typo is reported instead of
// being passed on, and nothing can be smuggled into the connection text.
bool IsKnownOption(const QString& key) {
  static const QStringList known = {"sslmode",     "sslrootcert", "sslcert",          "sslkey",
                                    "connect_timeout", "application_name", "options", "target_session_attrs"};
  return known.contains(key);
}

// A libpq keyword value in single quotes. Qt turns ';' into the separator between options, so a
// value holding one cannot be passed.
QString QuoteOption(const QString& key, const QString& value) {
  if (value.contains(QLatin1Char(';'))) {
    throw Error(QStringLiteral("The database option %1 must not contain ';'").arg(key));
  }
  QString v = value;
  v.replace(QLatin1String("\\"), QLatin1String("\\\\"));
  v.replace(QLatin1String("'"), QLatin1String("\\'"));
  return key + QLatin1String("='") + v + QLatin1Char('\'');
}

QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("talaba-%1").arg(++counter);
}

}  // namespace

QString TDatabaseAddress::Display() const {
  if (Engine == TDatabaseEngine::deSQLite) return Path;
  QUrl url;
  url.setScheme(QStringLiteral("postgresql"));
  url.setHost(Host);
  if (Port >= 0) url.setPort(Port);
  url.setUserName(User);
  if (!Password.isEmpty()) url.setPassword(QStringLiteral("***"));
  url.setPath(QLatin1Char('/') + Database);
  QUrlQuery query;
  for (const auto& [key, value] : Options) query.addQueryItem(key, value);
  url.setQuery(query);
  return url.toString();
}

TDatabaseAddress ParseDatabase(const QString& text) {
  TDatabaseAddress address;
  if (text.trimmed().isEmpty()) throw Error(QStringLiteral("No database given"));
  if (!IsUrl(text)) {
    address.Engine = TDatabaseEngine::deSQLite;
    address.Path = QFileInfo(text).absoluteFilePath();
    return address;
  }
  // Messages about a bad URL must not repeat it: it may hold the password.
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) throw Error(QStringLiteral("The database URL is not valid"));
  address.Engine = TDatabaseEngine::dePostgreSQL;
  address.Host = url.host(QUrl::FullyDecoded);
  address.Port = url.port(-1);
  address.User = url.userName(QUrl::FullyDecoded);
  address.Password = url.password(QUrl::FullyDecoded);
  QString path = url.path(QUrl::FullyDecoded);
  if (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  if (path.isEmpty() || path.contains(QLatin1Char('/'))) {
    throw Error(QStringLiteral("The database URL names no database: postgresql://user:password@host:port/db"));
  }
  address.Database = path;
  for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
    if (!IsKnownOption(key)) throw Error(QStringLiteral("Unknown database option '%1'").arg(key));
    address.Options.append({key, value});
  }
  return address;
}

QString DefaultDatabasePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("Talaba.db"));
}

QString DatabaseSetting() {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Talaba"),
                     QStringLiteral("Talaba"));
  return settings.value(QStringLiteral("Database")).toString().trimmed();
}

TDatabaseAddress ResolveDatabase(const QString& db_option) {
  if (!db_option.isEmpty()) return ParseDatabase(db_option);
  const QString setting = DatabaseSetting();
  return ParseDatabase(setting.isEmpty() ? DefaultDatabasePath() : setting);
}

QString DatabaseMessage(const QSqlError& error) {
  QString text = error.databaseText().trimmed();
  if (text.isEmpty()) text = error.text().trimmed();
  // PostgreSQL adds the statement with a caret under the fault; it shows bound values and
  // says nothing more to the user than the first line.
  text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
  for (const char* severity : {"ERROR:", "FATAL:"}) {
    if (text.startsWith(QLatin1String(severity))) text = text.mid(int(qstrlen(severity))).trimmed();
  }
  return text.isEmpty() ? QStringLiteral("Unknown database error") : text;
}

TADOConnection::TADOConnection(const TDatabaseAddress& address, TOpenMode mode)
    : spec_(address), name_(NextConnectionName()) {
  QSqlDatabase db;
  if (address.Engine == TDatabaseEngine::deSQLite) {
    const QFileInfo file(address.Path);
    if (mode == TOpenMode::omExisting && !file.exists()) {
      throw Error(ResourceText(QStringLiteral("SFileNotFound")).arg(address.Path));
    }
    if (mode == TOpenMode::omCreate && !QDir().mkpath(file.absolutePath())) {
      throw Error(QStringLiteral("Cannot create the folder %1").arg(file.absolutePath()));
    }
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    // Opened by URI so that "mode=rw" keeps SQLite from creating a file that vanished after
    // the check above.
    QUrl uri = QUrl::fromLocalFile(address.Path);
    if (mode == TOpenMode::omExisting) uri.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
  } else {
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db.setHostName(address.Host);
    if (address.Port >= 0) db.setPort(address.Port);
    db.setUserName(address.User);
    db.setPassword(address.Password);
    db.setDatabaseName(address.Database);
    QStringList options;
    bool timeout = false;
    for (const auto& [key, value] : address.Options) {
      options << QuoteOption(key, value);
      timeout = timeout || key == QLatin1String("connect_timeout");
    }
    if (!timeout) options << QStringLiteral("connect_timeout=10");
    db.setConnectOptions(options.join(QLatin1Char(';')));
  }
  if (!db.isValid()) {
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    throw Error(QStringLiteral("The database driver for %1 is not installed").arg(address.Display()));
  }
  if (!db.open()) {
    const QString message = DatabaseMessage(db.lastError());
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    throw Error(QStringLiteral("Cannot open the database %1: %2").arg(address.Display(), message));
  }
  if (address.Engine == TDatabaseEngine::deSQLite) {
    // A file that is no database shows up at the first statement: read its schema now, so that
    // opening fails instead of the first query.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("select count(*) from sqlite_schema"))) {
      const QString message = DatabaseMessage(probe.lastError());
      probe = QSqlQuery();
      db.close();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name_);
      throw Error(QStringLiteral("Cannot open the database %1: %2").arg(address.Display(), message));
    }
  }
}

TADOConnection::~TADOConnection() {
  {
    QSqlDatabase db = Database();
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(name_);
}

void TADOConnection::Exec(const QString& sql) {
  QSqlQuery query(Database());
  if (!query.exec(sql)) throw Error(DatabaseMessage(query.lastError()));
}

TTransaction::TTransaction(TADOConnection& connection) : db_(connection.Database()) {
  if (!db_.transaction()) throw Error(DatabaseMessage(db_.lastError()));
  open_ = true;
}

TTransaction::~TTransaction() { Rollback(); }

void TTransaction::Rollback() {
  if (open_) db_.rollback();
  open_ = false;
}

void TTransaction::Commit() {
  if (!db_.commit()) {
    const QString message = DatabaseMessage(db_.lastError());
    db_.rollback();
    open_ = false;
    throw Error(message);
  }
  open_ = false;
}

}  // namespace talaba
