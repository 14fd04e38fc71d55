// The rules of the data set's states and moves, against a real SQLite file and a real
// PostgreSQL server.

#include "db/dataset.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>

#include "core/resources.h"
#include "db/seed.h"
#include "db/test_database.h"

namespace talaba::testing {
namespace {

// A case: the stored students and the current record at the start, the steps, and what holds
// afterwards. Steps: insert, edit, post, cancel, delete, first, next, "move N", "set FIELD=TEXT"
// (FIELD: name, Kurs, Fakultet, ID); checks between steps: "state S", "stored A|B", "value
// FIELD=TEXT" ($today for the date of today), "eof". A step ending in " !" must raise an error;
// " !empty" the empty data set's message.
struct StateCase {
  const char* name;
  QStringList rows;
  int start;
  QStringList steps;
  const char* state;  // afterwards: browse, insert or edit
  int recno;
  QStringList shown;   // names in the data set, in its order ("" for a new empty record)
  QStringList stored;  // names in the table, in order of ID
};

const StateCase kCases[] = {
    {"insert twice: the unchanged first new record is discarded", {"A", "B", "C"}, 1, {"insert", "insert"},
     "insert", 1, {"A", "", "B", "C"}, {"A", "B", "C"}},
    {"insert twice: the changed first new record is posted", {"A", "B", "C"}, 1,
     {"insert", "set name=D", "insert"}, "insert", 1, {"A", "", "D", "B", "C"}, {"A", "B", "C", "D"}},
    {"insert goes in at the current position and gets its ID and date", {"A", "B", "C"}, 2,
     {"insert", "set name=D", "post", "value ID=4", "value Sana=$today", "value Kurs="}, "browse", 2,
     {"A", "B", "D", "C"}, {"A", "B", "C", "D"}},
    {"delete right after insert discards only the new record", {"A", "B", "C"}, 1, {"insert", "delete"},
     "browse", 1, {"A", "B", "C"}, {"A", "B", "C"}},
    {"delete on an empty table", {}, -1, {"delete !empty"}, "browse", -1, {}, {}},
    {"a rejected course, then a corrected post", {"A", "B", "C"}, 1,
     {"insert", "set name=D", "set Kurs=abc", "post !", "state insert", "stored A|B|C", "value name=D",
      "set Kurs=2", "post", "value Kurs=2"},
     "browse", 1, {"A", "D", "B", "C"}, {"A", "B", "C", "D"}},
    {"a rejected change of a stored record keeps edit state", {"A", "B"}, 0,
     {"set Kurs=abc", "next !", "state edit", "set Kurs=3", "next", "first", "value Kurs=3"}, "browse", 0,
     {"A", "B"}, {"A", "B"}},
    {"a move posts a changed record", {"A", "B", "C"}, 0, {"set name=X", "move 2"}, "browse", 2,
     {"X", "B", "C"}, {"X", "B", "C"}},
    {"a move discards an unchanged edit", {"A", "B", "C"}, 0, {"edit", "state edit", "next"}, "browse", 1,
     {"A", "B", "C"}, {"A", "B", "C"}},
    {"a move discards an unchanged new record and lands on the chosen one", {"A", "B", "C"}, 1,
     {"insert", "move 2", "value name=B"}, "browse", 1, {"A", "B", "C"}, {"A", "B", "C"}},
    {"deleting the last record makes the previous one current", {"A", "B", "C"}, 2, {"delete"}, "browse", 1,
     {"A", "B"}, {"A", "B"}},
    {"deleting a record makes the following one current", {"A", "B", "C"}, 1, {"delete", "value name=C"},
     "browse", 1, {"A", "C"}, {"A", "C"}},
    {"two deletes remove two records", {"A", "B", "C"}, 0, {"delete", "delete"}, "browse", 0, {"C"}, {"C"}},
    {"delete while editing removes the stored record", {"A", "B", "C"}, 0, {"set name=X", "delete"},
     "browse", 0, {"B", "C"}, {"B", "C"}},
    {"post in browse state does nothing", {"A"}, 0, {"post"}, "browse", 0, {"A"}, {"A"}},
    {"cancel restores the stored values", {"A", "B"}, 1, {"set name=X", "cancel"}, "browse", 1, {"A", "B"},
     {"A", "B"}},
    {"typing into an empty table inserts", {}, -1, {"set name=D", "state insert", "post"}, "browse", 0, {"D"},
     {"D"}},
    {"the report walk posts the pending record and ends on the last", {"A", "B", "C"}, 1,
     {"insert", "set name=D", "first", "stored A|B|C|D", "next", "next", "next", "next", "eof"}, "browse", 3,
     {"A", "D", "B", "C"}, {"A", "B", "C", "D"}},
    {"the counter cannot be set", {"A"}, 0, {"set ID=7 !"}, "browse", 0, {"A"}, {"A"}},
    {"a course beyond 1 to 4 and a typed faculty are kept as typed", {"A"}, 0,
     {"set Kurs=5", "set Fakultet=Huquq", "post", "value Kurs=5", "value Fakultet=Huquq"}, "browse", 0, {"A"},
     {"A"}},
    {"names in other scripts are kept", {}, -1,
     {"insert", "set name=Oʻrinboyeva Gʻuncha", "post", "insert", "set name=Ғуломов Ўткир", "post", "insert",
      "set name=عبد الله", "post"},
     "browse", 0, {"عبد الله", "Ғуломов Ўткир", "Oʻrinboyeva Gʻuncha"},
     {"Oʻrinboyeva Gʻuncha", "Ғуломов Ўткир", "عبد الله"}},
};

QString StateName(TDataSetState state) {
  switch (state) {
    case TDataSetState::dsBrowse: return "browse";
    case TDataSetState::dsInsert: return "insert";
    case TDataSetState::dsEdit: return "edit";
    default: return "inactive";
  }
}

int Field(const TADOQuery& q, const QString& short_name) {
  return q.FieldByName(short_name == "name" ? QString::fromLatin1(kFieldName) : short_name);
}

QStringList ShownNames(const TADOQuery& q) {
  QStringList names;
  for (int row = 0; row < q.RecordCount(); ++row) names << q.Text(row, q.FieldByName(kFieldName));
  return names;
}

void RunStep(TADOQuery& q, const TestDatabase& db, QString step) {
  SCOPED_TRACE(step.toStdString());
  QString expected_error;
  bool expect_error = false;
  if (const int bang = step.indexOf(" !"); bang >= 0) {
    expect_error = true;
    expected_error = step.mid(bang + 2);
    step = step.left(bang);
  }
  const QString verb = step.section(' ', 0, 0);
  const QString rest = step.section(' ', 1);
  try {
    if (verb == "insert") {
      q.Insert();
    } else if (verb == "edit") {
      q.Edit();
    } else if (verb == "post") {
      q.Post();
    } else if (verb == "cancel") {
      q.Cancel();
    } else if (verb == "delete") {
      q.Delete();
    } else if (verb == "first") {
      q.First();
    } else if (verb == "next") {
      q.Next();
    } else if (verb == "move") {
      q.MoveTo(rest.toInt());
    } else if (verb == "set") {
      q.SetFieldText(Field(q, rest.section('=', 0, 0)), rest.section('=', 1));
    } else if (verb == "state") {
      EXPECT_EQ(StateName(q.State()), rest);
    } else if (verb == "stored") {
      EXPECT_EQ(db.StoredNames(), rest.split('|'));
    } else if (verb == "eof") {
      EXPECT_TRUE(q.Eof());
    } else if (verb == "value") {
      QString want = rest.section('=', 1);
      if (want == "$today") want = QDate::currentDate().toString(Qt::ISODate);
      EXPECT_EQ(q.FieldText(Field(q, rest.section('=', 0, 0))), want);
    } else {
      FAIL() << "unknown step";
    }
    EXPECT_FALSE(expect_error) << "no error was raised";
  } catch (const Error& e) {
    EXPECT_TRUE(expect_error) << e.what();
    EXPECT_FALSE(e.message().isEmpty());
    if (expected_error == "empty") {
      EXPECT_EQ(e.message(), ResourceText("SDataSetEmpty"));
    }
  }
}

class DataSetTest : public ::testing::TestWithParam<Engine> {};

TEST_P(DataSetTest, StatesAndMovesFollowTheRules) {
  for (const StateCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TestDatabase db(GetParam());
    TALABA_REQUIRE_DATABASE(db);
    db.Create(c.rows);
    auto connection = db.Connect();
    TADOQuery q(*connection);
    q.Open();
    EXPECT_EQ(q.SQL(), "select *from Talaba");
    EXPECT_EQ(q.FieldNames(), TalabaFields());
    if (c.start >= 0) q.MoveTo(c.start);
    for (const QString& step : c.steps) RunStep(q, db, step);
    EXPECT_EQ(StateName(q.State()), c.state);
    EXPECT_EQ(q.RecNo(), c.recno);
    EXPECT_EQ(ShownNames(q), c.shown);
    EXPECT_EQ(db.StoredNames(), c.stored);
    // What the data set shows is what a new opening reads (apart from the order of new records).
    if (q.State() == TDataSetState::dsBrowse) {
      TADOQuery fresh(*connection);
      fresh.Open();
      QStringList reopened = ShownNames(fresh);
      QStringList shown = ShownNames(q);
      std::sort(reopened.begin(), reopened.end());
      std::sort(shown.begin(), shown.end());
      EXPECT_EQ(reopened, shown);
    }
  }
}

// The database, not the program, refuses a value the column cannot hold, with its own message.
TEST_P(DataSetTest, RejectedValuesCarryTheDatabaseMessage) {
  TestDatabase db(GetParam());
  TALABA_REQUIRE_DATABASE(db);
  db.Create({"A"});
  auto connection = db.Connect();
  TADOQuery q(*connection);
  q.Open();
  const bool sqlite = GetParam() == Engine::SQLite;
  const struct {
    const char* field;
    const char* value;
    const char* message;
  } rejected[] = {
      {kFieldKurs, "abc",
       sqlite ? "cannot store TEXT value in INTEGER column Talaba.Kurs" : "invalid input syntax for type integer"},
      {kFieldKurs, "2.5", sqlite ? "cannot store REAL value in INTEGER column" : "invalid input syntax for type integer"},
      {kFieldSana, "28.01.2016", sqlite ? "CHECK constraint failed" : "date/time field value out of range"},
      {kFieldSana, "2024-02-30", sqlite ? "CHECK constraint failed" : "date/time field value out of range"},
  };
  for (const auto& r : rejected) {
    SCOPED_TRACE(std::string(r.field) + "=" + r.value);
    q.SetFieldText(q.FieldByName(r.field), r.value);
    try {
      q.Post();
      ADD_FAILURE() << "the database took it";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(r.message)) << e.what();
    }
    EXPECT_EQ(q.State(), TDataSetState::dsEdit);
    q.Cancel();
  }
  q.SetFieldText(q.FieldByName(kFieldSana), "2016-01-28");
  q.Post();
  EXPECT_EQ(q.FieldText(q.FieldByName(kFieldSana)), "2016-01-28");
}

// 100,000 students open at once and are walked in blocks, never one statement per row.
TEST_P(DataSetTest, LargeTableIsReadInBlocks) {
  TestDatabase db(GetParam());
  TALABA_REQUIRE_DATABASE(db);
  constexpr int kStudents = 100'000;
  auto connection = db.Connect();
  SeedStudents(*connection, kStudents, 7);
  TADOQuery q(*connection);
  QElapsedTimer timer;
  timer.start();
  q.Open();
  const qint64 open_ms = timer.elapsed();
  EXPECT_EQ(q.RecordCount(), kStudents);
  EXPECT_EQ(q.BlockReads(), 0);
  EXPECT_FALSE(q.Text(kStudents - 1, q.FieldByName(kFieldName)).isEmpty());
  EXPECT_EQ(q.BlockReads(), 1);

  timer.restart();
  const int name = q.FieldByName(kFieldName);
  int walked = 0;
  qint64 last_id = 0;
  bool ordered = true;
  for (q.First(); !q.Eof(); q.Next()) {
    const qint64 id = q.FieldValue(kFieldID).toLongLong();
    ordered = ordered && id > last_id;
    last_id = id;
    walked += q.FieldValue(name).isNull() ? 0 : 1;
  }
  const qint64 walk_ms = timer.elapsed();
  EXPECT_EQ(walked, kStudents);
  EXPECT_TRUE(ordered);
  EXPECT_EQ(q.RecNo(), kStudents - 1);
  EXPECT_LE(q.BlockReads(), 2 + kStudents / TADOQuery::kBlockRows);
  EXPECT_LT(open_ms, 5000);
  EXPECT_LT(walk_ms, 20000);
  std::printf("open %lld ms, walk of %d records %lld ms, %d block reads\n", static_cast<long long>(open_ms),
              kStudents, static_cast<long long>(walk_ms), q.BlockReads());
}

INSTANTIATE_TEST_SUITE_P(Engines, DataSetTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), EngineName);

}  // namespace
}  // namespace talaba::testing
