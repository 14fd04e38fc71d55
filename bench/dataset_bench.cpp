// The data set as the report walks it: every student of a seeded database, first to last, each
// field read by name, as the engine reads the fields of the data band.
//
//   build-bench/bench/dataset_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/seed.h"

namespace talaba {
namespace {

constexpr int kStudents = 100000;

QString SeededDatabase() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.filePath(QStringLiteral("bench.db"));
    TADOConnection c(ParseDatabase(p), TADOConnection::TOpenMode::omCreate);
    SeedStudents(c, kStudents, 1);
    return p;
  }();
  return path;
}

void BM_WalkAllStudents(benchmark::State& state) {
  const QString path = SeededDatabase();
  const QStringList fields{QStringLiteral("ID"), QStringLiteral("Familiya/Ism"), QStringLiteral("Kurs"),
                           QStringLiteral("Fakultet")};
  int blocks = 0;
  for (auto _ : state) {
    TADOConnection connection(ParseDatabase(path), TADOConnection::TOpenMode::omExisting);
    TADOQuery query(connection);
    query.Open();
    long chars = 0;
    for (query.First(); !query.Eof(); query.Next())
      for (const QString& f : fields) chars += query.FieldValue(f).toString().size();
    benchmark::DoNotOptimize(chars);
    blocks = query.BlockReads();
  }
  state.counters["rows"] = kStudents;
  state.counters["block reads"] = blocks;
  state.SetItemsProcessed(state.iterations() * kStudents);
}

BENCHMARK(BM_WalkAllStudents)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace talaba
