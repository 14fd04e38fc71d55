// Preparing the student report over a seeded SQLite database through the application's data
// set, and reading a page back from the compact prepared pages.
//
//   build/bench/prepare_bench --benchmark_counters_tabular=true

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/query_source.h"
#include "db/connection.h"
#include "db/data_source.h"
#include "db/dataset.h"
#include "db/seed.h"
#include "report/engine.h"
#include "report/template_reader.h"

namespace talaba {
namespace {

struct Database {
  QTemporaryDir dir;
  std::unique_ptr<TADOConnection> connection;
  explicit Database(int students) {
    connection = std::make_unique<TADOConnection>(ParseDatabase(dir.filePath(QStringLiteral("b.db"))),
                                                  TADOConnection::TOpenMode::omCreate);
    SeedStudents(*connection, students, 1);
  }
};

void Prepare(benchmark::State& state) {
  Database db(static_cast<int>(state.range(0)));
  std::shared_ptr<const TrpTemplate> tpl = LoadTemplate(BuiltInTemplate(QStringLiteral("students.xml")));
  std::size_t bytes = 0;
  int pages = 0;
  for (auto _ : state) {
    TADOQuery query(*db.connection);
    query.SetSQL(QStringLiteral("select *from Talaba"));
    query.Open();
    TDataSource source(&query);
    TQuerySource data(&source);
    TrpCompactPages out;
    TrpEngine(tpl, {{QStringLiteral("rpDBDataset1"), &data}}).Run(out);
    pages = out.PageCount();
    bytes = out.MemoryUse();
  }
  state.counters["pages"] = pages;
  state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Prepare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void PageAt(benchmark::State& state) {
  TrpCompactPages out;
  TrpEngine(LoadTemplate(BuiltInTemplate(QStringLiteral("showcase.xml"))), {}).Run(out);
  for (auto _ : state) benchmark::DoNotOptimize(out.PageAt(0));
}
BENCHMARK(PageAt);

}  // namespace
}  // namespace talaba
