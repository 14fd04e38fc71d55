/*
 * Fills the student table with generated people, using multi-row inserts inside one transaction.
 * SeedStudents() makes sure the table exists, then draws each student from a TStudentGenerator and
 * binds it to a statement built by PrepareInsert(). The generator's only state is a 64-bit number,
 * so the seed, the order of the draws and the contents of the name lists together determine the
 * data.
 */
#include "db/seed.h"

#include <QSqlQuery>
#include <array>
#include <memory>

#include "core/error.h"
#include "db/schema.h"

namespace talaba {
namespace {

// oʻ and gʻ are written with U+02BB (modifier letter turned comma), the apostrophe sign with
// U+02BC (modifier letter apostrophe), as the Uzbek Latin alphabet has them.
constexpr std::array kSurnames = {
    "Karimov",   "Rahimov",  "Yusupov",    "Toshmatov", "Abdullayev", "Ismoilov",   "Xoliqov",
    "Qodirov",   "Gʻulomov", "Yoʻldoshev", "Oʻrinboyev", "Qoʻchqorov", "Toʻxtayev", "Sultonov",
    "Mirzayev",  "Nazarov",  "Ergashev",   "Saidov",    "Normatov",   "Boboyev",    "Hamroyev",
    "Joʻrayev",  "Shodmonov", "Umarov",    "Aliyev",    "Haydarov",   "Usmonov",    "Niʼmatov",
    "Maʼrufov",  "Saʼdullayev", "Tursunov", "Xudoyberdiyev", "Rustamov", "Sobirov",   "Zokirov",
    "Gʻaniyev",  "Oʻktamov", "Poʻlatov",   "Murodov",   "Ahmedov",    "Davronov",   "Fayzullayev",
    "Ibragimov", "Kamolov",  "Mahmudov",   "Obidov",    "Qurbonov",   "Rasulov",    "Sharipov",
    "Tojiyev",   "Valiyev",  "Xasanov",    "Yoqubov",   "Zaripov",    "Shukurov",   "Eshmatov",
};

// The length of each name list is the bound of a draw, so adding or removing an entry changes the
// students that a given seed produces.
constexpr std::array kMaleNames = {
    "Jasur",   "Sardor",  "Botir",    "Oʻktam",   "Gʻayrat",  "Toʻlqin",  "Shoʻxrat", "Doniyor", "Javohir",
    "Sherzod", "Bekzod",  "Jamshid",  "Otabek",   "Ulugʻbek", "Sanjar",   "Farrux",   "Nodir",   "Rustam",
    "Akmal",   "Bobur",   "Azizbek",  "Maʼruf",   "Saʼdulla", "Niʼmatjon", "Elyor",   "Islom",   "Dilshod",
    "Mansur",  "Oybek",   "Shohruh",  "Temur",    "Xurshid",  "Gʻofur",   "Komil",    "Laziz",   "Mirjalol",
    "Nurbek",  "Oʻtkir",  "Qahramon", "Ravshan",  "Shavkat",  "Umid",     "Zafar",    "Behzod",  "Asilbek",
};

constexpr std::array kFemaleNames = {
    "Dilnoza",  "Gulnora", "Nodira", "Malika",   "Zarina",  "Shahnoza", "Madina", "Feruza",  "Sevara",
    "Gʻuncha",  "Oʻgʻiloy", "Nigora", "Kamola",  "Mohira",  "Dildora",  "Raʼno",  "Maʼmura", "Saʼdiya",
    "Gulchehra", "Zulfiya", "Nilufar", "Barno",  "Hulkar",  "Oydin",    "Lola",   "Shoira",  "Yulduz",
    "Muxlisa",  "Zilola",  "Durdona", "Sitora",  "Charos",  "Gulsanam", "Iroda",  "Munisa",  "Oʻlmasoy",
};

// With three values a row, a full statement carries 600 parameters, which matters for engines that
// limit their number.
constexpr int kRowsPerStatement = 200;

// One prepared insert of a number of rows.
std::unique_ptr<QSqlQuery> PrepareInsert(TADOConnection& connection, int rows) {
  // For two rows the text ends in "values (?, ?, ?), (?, ?, ?)". ID and Sana are not listed, so
  // their values are left to the table definition.
  QString sql = QLatin1String("insert into ") + QLatin1String(kTalabaTable) + QLatin1String(" (") +
                QuoteName(QString::fromLatin1(kFieldName)) + QLatin1String(", ") +
                QuoteName(QString::fromLatin1(kFieldKurs)) + QLatin1String(", ") +
                QuoteName(QString::fromLatin1(kFieldFakultet)) + QLatin1String(") values ");
  for (int r = 0; r < rows; ++r) sql += r == 0 ? QLatin1String("(?, ?, ?)") : QLatin1String(", (?, ?, ?)");
  auto query = std::make_unique<QSqlQuery>(connection.Database());
  if (!query->prepare(sql)) throw Error(DatabaseMessage(query->lastError()));
  return query;
}

}  // namespace

// The state advances by a fixed odd step and the mixing works on a copy, so the result never feeds
// back. Unsigned 64-bit arithmetic wraps by definition, which keeps the sequence equal on every
// platform.
std::uint64_t TStudentGenerator::Random() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Each student takes five draws in a fixed order: sex, surname, given name, course, faculty.
// Reordering them or adding one changes every later student of the same seed.
TStudent TStudentGenerator::Next() {
  TStudent s;
  const bool female = Below(2) == 1;
  // The list holds masculine forms, to which the feminine ending can simply be appended. The names
  // contain letters outside Latin-1, so they must be decoded as UTF-8.
  QString surname = QString::fromUtf8(kSurnames[Below(kSurnames.size())]);
  if (female) surname += QLatin1Char('a');  // Karimov -> Karimova, Yoʻldoshev -> Yoʻldosheva
  const char* given = female ? kFemaleNames[Below(kFemaleNames.size())] : kMaleNames[Below(kMaleNames.size())];
  s.Name = surname + QLatin1Char(' ') + QString::fromUtf8(given);
  // Below(4) yields 0 to 3, hence a course of 1 to 4.
  s.Kurs = 1 + Below(4);
  s.Fakultet = FacultyNames().at(Below(FacultyNames().size()));
  return s;
}

void SeedStudents(TADOConnection& connection, int count, std::uint64_t seed) {
  // Checked before anything touches the database. A count of 0 is allowed: it creates the table if
  // needed and adds no rows.
  if (count < 0) throw Error(QStringLiteral("The number of students must not be negative"));
  CreateTalabaTable(connection);
  TStudentGenerator generator(seed);
  TTransaction transaction(connection);
  {
    // The statement for full batches is prepared once and reused; a shorter one is prepared only
    // for the remainder. A count of 450 runs as 200, 200 and 50 rows. This inner scope destroys
    // the statements before the commit.
    std::unique_ptr<QSqlQuery> full;
    int left = count;
    while (left > 0) {
      const int rows = std::min(left, kRowsPerStatement);
      std::unique_ptr<QSqlQuery> rest;
      if (rows == kRowsPerStatement && !full) full = PrepareInsert(connection, rows);
      if (rows < kRowsPerStatement) rest = PrepareInsert(connection, rows);
      QSqlQuery& query = rows == kRowsPerStatement ? *full : *rest;
      for (int r = 0; r < rows; ++r) {
        const TStudent s = generator.Next();
        // Parameters are numbered across the whole statement: row 0 uses 0 to 2, row 1 uses 3 to
        // 5.
        query.bindValue(3 * r, s.Name);
        query.bindValue(3 * r + 1, s.Kurs);
        query.bindValue(3 * r + 2, s.Fakultet);
      }
      if (!query.exec()) throw Error(DatabaseMessage(query.lastError()));
      // Ends the execution but keeps the statement prepared for the next batch.
      query.finish();
      left -= rows;
    }
  }
  // Reached only when every batch succeeded; an exception above leaves the function without
  // committing.
  transaction.Commit();
}

}  // namespace talaba
