#pragma once
// The student table Talaba: its five fields in table order, the faculties the editor offers, and
// the statement that creates it for each engine.

#include <QString>
#include <QStringList>

#include "db/connection.h"

namespace talaba {

// The table is named without quotes everywhere: the query text "select *from Talaba" names it
// so, and PostgreSQL folds an unquoted name to lower case.
inline constexpr const char* kTalabaTable = "Talaba";

inline constexpr const char* kFieldID = "ID";
inline constexpr const char* kFieldName = "Familiya/Ism";
inline constexpr const char* kFieldKurs = "Kurs";
inline constexpr const char* kFieldFakultet = "Fakultet";
inline constexpr const char* kFieldSana = "Sana";

const QStringList& TalabaFields();  // ID, Familiya/Ism, Kurs, Fakultet, Sana
const QStringList& FacultyNames();  // the eight faculties, as the editor lists them

// A field name as an SQL identifier: in double quotes, inner quotes doubled ("Familiya/Ism"
// holds a slash).
QString QuoteName(const QString& name);

// The CREATE TABLE statement of the engine, creating the table only when it is missing.
QString CreateTalabaSql(TDatabaseEngine engine);
void CreateTalabaTable(TADOConnection& connection);

}  // namespace talaba
