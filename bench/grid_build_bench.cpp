// The export matrix on a whole large report in one grid: placing the objects and building the
// grid, with the memory the matrix holds per placed object.
//
//   build-bench/bench/grid_build_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QGuiApplication>

#include "export/matrix.h"
#include "export/matrix_fixture.h"

namespace talaba {
namespace {

using matrix_test::PlaceStudentReport;

// 69,500 students of 7 cells, with a title, 7 captions and a page number on each page of 40,
// are a little over 500,000 placed objects.
constexpr int kStudents = 69500;


// A tall grid: 500,000 texts, each on a row of its own, one to three of ten columns wide,
// every tenth one framed and laid over its neighbour above.
long PlaceTallGrid(TrpIEMatrix& m) {
  constexpr long kObjects = 500000;
  auto text = matrix_test::Text({0, 0, 0, 0});
  for (long i = 0; i < kObjects; ++i) {
    const int column = int(i % 10);
    text->Left = 40.0 * column;
    text->Top = 18.0 * double(i);
    text->Width = 40.0 * double(1 + i % 3);
    text->Height = i % 10 == 0 ? 30 : 18;
    text->Frame.Typ = i % 10 == 0 ? ftAll : 0;
    text->Memo = QStringList{QString::number(i)};
    m.PlaceObject(*text);
  }
  return kObjects;
}

long PlaceFor(TrpIEMatrix& m, int kind) {
  return kind == 2 ? PlaceTallGrid(m) : PlaceStudentReport(m, kStudents);
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_PlaceObjects(benchmark::State& state) {
  long placed = 0;
  double bytes = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    TrpIEMatrix m;
    matrix_test::ConfigureLikeAWriter(m, state.range(0) != 0);
    placed = PlaceFor(m, int(state.range(0)));
    bytes = double(HeapInUse() - before);
    benchmark::DoNotOptimize(m.CellObjectCount());
    state.PauseTiming();
    m.ClearGrid();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(placed);
  state.counters["bytes/object"] = bytes / double(placed);
}

void BM_BuildGrid(benchmark::State& state) {
  long placed = 0;
  double bytes = 0;
  int rows = 0, entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t before = HeapInUse();
    auto m = std::make_unique<TrpIEMatrix>();
    matrix_test::ConfigureLikeAWriter(*m, state.range(0) != 0);
    placed = PlaceFor(*m, int(state.range(0)));
    state.ResumeTiming();
    m->BuildGrid();
    state.PauseTiming();
    bytes = double(HeapInUse() - before);
    rows = m->GridHeight();
    entries = m->CellObjectCount();
    m.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(placed);
  state.counters["entries"] = double(entries);
  state.counters["rows"] = double(rows);
  state.counters["bytes/object"] = bytes / double(placed);
}

// Argument 1: the student report with the RTF writer's settings (white background, kept rows);
// 0: with the Excel export's (row split, empty rows deleted); 2: the tall grid, RTF settings.
BENCHMARK(BM_PlaceObjects)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildGrid)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace talaba
