// Naming and opening the database: file paths and URLs, the setting, and the secrecy of the
// password in every message.

#include "db/connection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "db/test_database.h"

namespace talaba::testing {
namespace {

TEST(Connection, ParsesPathsAndUrls) {
  const struct {
    const char* text;
    TDatabaseEngine engine;
    const char* host;
    int port;
    const char* user;
    const char* password;
    const char* database;
    const char* display;
  } cases[] = {
      {"postgresql://talaba:s%40cret@db.example:6543/talaba", TDatabaseEngine::dePostgreSQL, "db.example", 6543,
       "talaba", "s@cret", "talaba", "postgresql://talaba:***@db.example:6543/talaba"},
      {"postgres://ali@localhost/Talaba?sslmode=require", TDatabaseEngine::dePostgreSQL, "localhost", -1, "ali",
       "", "Talaba", "postgresql://ali@localhost/Talaba?sslmode=require"},
      {"postgresql://u:p@[::1]:5432/db", TDatabaseEngine::dePostgreSQL, "::1", 5432, "u", "p", "db",
       "postgresql://u:***@[::1]:5432/db"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TDatabaseAddress address = ParseDatabase(c.text);
    EXPECT_EQ(address.Engine, c.engine);
    EXPECT_EQ(address.Host, c.host);
    EXPECT_EQ(address.Port, c.port);
    EXPECT_EQ(address.User, c.user);
    EXPECT_EQ(address.Password, c.password);
    EXPECT_EQ(address.Database, c.database);
    EXPECT_EQ(address.Display(), c.display);
  }
  const TDatabaseAddress file = ParseDatabase("some folder/Talaba.db");
  EXPECT_EQ(file.Engine, TDatabaseEngine::deSQLite);
  EXPECT_EQ(file.Path, QDir::current().absoluteFilePath("some folder/Talaba.db"));
  EXPECT_EQ(file.Display(), file.Path);
}

TEST(Connection, BadUrlsAreRefusedWithoutShowingThePassword) {
  const char* bad[] = {
      "postgresql://u:secret@host:5432/",              // no database
      "postgresql://u:secret@host:5432/a/b",           // not one database
      "postgresql://u:secret@host:port/db",            // no port number
      "postgresql://u:secret@host/db?passfile=x",      // an option we do not pass on
      "postgresql://u:secret@host/db?options=-c%3Bx",  // a value that would end the option list
      "   ",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    try {
      TADOConnection(ParseDatabase(text), TADOConnection::TOpenMode::omExisting);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_FALSE(e.message().isEmpty());
      EXPECT_FALSE(e.message().contains("secret")) << e.what();
    }
  }
}

TEST(Connection, MissingSQLiteFileIsAnErrorAndIsNotCreated) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Talaba.db");
  try {
    TADOConnection(ParseDatabase(path), TADOConnection::TOpenMode::omExisting);
    ADD_FAILURE() << "opened a missing file";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QString("Could not find file '%1'.").arg(path));
  }
  EXPECT_FALSE(QFile::exists(path));

  // A file that is no database fails at opening, not at the first query.
  QFile junk(path);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  try {
    TADOConnection(ParseDatabase(path), TADOConnection::TOpenMode::omExisting);
    ADD_FAILURE() << "opened a file that is no database";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("file is not a database")) << e.what();
  }

  // Seeding creates the file and its folder.
  const QString nested = dir.filePath("data/Talaba/Talaba.db");
  TADOConnection created(ParseDatabase(nested), TADOConnection::TOpenMode::omCreate);
  EXPECT_TRUE(QFile::exists(nested));
}

TEST(Connection, DbOptionOverridesTheSettingWhichOverridesTheDefault) {
  QTemporaryDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("config"));
  const QByteArray old_data = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
  const QString app = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName("Talaba");

  EXPECT_EQ(ResolveDatabase("").Path, dir.filePath("data/Talaba/Talaba.db"));
  {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Talaba", "Talaba");
    settings.setValue("Database", "postgresql://ali@localhost/talaba");
  }
  EXPECT_EQ(ResolveDatabase("").Engine, TDatabaseEngine::dePostgreSQL);
  EXPECT_EQ(ResolveDatabase("other.db").Path, QDir::current().absoluteFilePath("other.db"));

  QCoreApplication::setApplicationName(app);
  qputenv("XDG_DATA_HOME", old_data);
}

TEST(Connection, PostgreSQLRefusalKeepsThePasswordSecret) {
  TestDatabase db(Engine::PostgreSQL);
  TALABA_REQUIRE_DATABASE(db);
  TDatabaseAddress address = ParseDatabase(db.Url());
  address.Password = "wrong-Secret-42";
  try {
    TADOConnection connection(address, TADOConnection::TOpenMode::omExisting);
    ADD_FAILURE() << "a wrong password was accepted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("password authentication failed")) << e.what();
    EXPECT_FALSE(e.message().contains("wrong-Secret-42"));
    EXPECT_TRUE(e.message().contains(":***@"));
  }
}

}  // namespace
}  // namespace talaba::testing
