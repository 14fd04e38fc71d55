// Building the grid: sorted and merged edges, each entry's rectangle of cells, the cell array,
// and the deletion of empty rows. Cutting covered objects is in grid_cut.cpp.

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_map>

#include "core/error.h"
#include "core/resources.h"
#include "export/matrix.h"
#include "report/progress.h"

namespace talaba {
namespace {

constexpr int kBuildSteps = 11;

bool ByValue(const TrpIEMPos& a, const TrpIEMPos& b) { return a.EdgeValue < b.EdgeValue; }

// The first edge not below start (by bisection) and the number of edges walked until one is
// at or past the end; nothing changes when every edge lies below start.
void PlaceOnAxis(const std::vector<TrpIEMPos>& edges, double start, double size, int& first, int& span) {
  const auto it = std::lower_bound(edges.begin(), edges.end(), start,
                                   [](const TrpIEMPos& e, double v) { return e.EdgeValue < v; });
  if (it == edges.end()) return;
  const int c = static_cast<int>(it - edges.begin());
  const int last = static_cast<int>(edges.size()) - 1;
  const double end = start + size;
  double x = start;
  int j = c, walked = 0;
  while (x < end && j < last) {
    ++j;
    x = edges[static_cast<std::size_t>(j)].EdgeValue;
    ++walked;
  }
  first = c;
  span = walked;
}

}  // namespace

void TrpIEMatrix::BuildGrid() {
  std::unique_ptr<TrpProgress> progress;
  if (WithProgress) {
    progress = CreateProgress();
    progress->Start(kBuildSteps, ResourceText(QStringLiteral("ProgressWait")), true, false);
  }
  const auto tick = [&progress] {
    if (progress) progress->Step();
  };

  if (FillBackground) AddBackgroundObject();
  SortAndMerge(columnEdges_, false, tick);
  SortAndMerge(rowEdges_, true, tick);
  PlaceEntries();
  tick();
  gridWidth_ = static_cast<int>(columnEdges_.size());
  gridHeight_ = static_cast<int>(rowEdges_.size());
  RenderCells();
  tick();
  if (!KeepEmptyRows) DeleteEmptyRows();
  CutOverlappedObjects();
  rowEdgesBeforeDeletion_.clear();
  rowEdgesBeforeDeletion_.shrink_to_fit();
  tick();
}

// A white cell under everything, from the origin (or the content's top-left corner) to the
// content's right and bottom.
void TrpIEMatrix::AddBackgroundObject() {
  TrpIEMStyle style;
  style.FrameSides = 0;
  style.FillColor = clWhite;
  TrpIEMObject o;
  UseStyle(o, Intern(style));
  o.HasText = true;
  o.BoxLeft = CropBackground ? contentLeft_ : 0;
  o.BoxTop = CropBackground ? contentTop_ : 0;
  o.BoxWidth = contentRight_;
  o.BoxHeight = contentBottom_;
  AddEdge(columnEdges_, 0);
  AddEdge(rowEdges_, 0);
  TrpIEMObjectList entry;
  entry.Object = &NewObject(std::move(o));
  entries_.insert(entries_.begin(), entry);
}

// Sorts, then merges: an edge closer than the tolerance to the next one is dropped, so of a chain
// of close edges only the largest stays. Row edges are then split at the row height limit.
// Four steps of progress per list.
template <class Tick>
void TrpIEMatrix::SortAndMerge(std::vector<TrpIEMPos>& edges, bool rows, Tick tick) {
  std::sort(edges.begin(), edges.end(), ByValue);
  tick();

  // Each edge is compared with its original successor: dropping edge i leaves the pair
  // (i + 1, i + 2) as it was, so one pass gives the same list as deleting one at a time.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const bool last = i + 1 == edges.size();
    if (last || !(MergeTolerance > edges[i + 1].EdgeValue - edges[i].EdgeValue)) edges[kept++] = edges[i];
  }
  edges.resize(kept);
  tick();

  bool added = false;
  if (rows && RowHeightLimit > 0) {
    const std::size_t merged = edges.size();
    for (std::size_t i = 0; i + 1 < merged; ++i) {
      const double a = edges[i].EdgeValue, b = edges[i + 1].EdgeValue;
      if (!(b - a > RowHeightLimit)) continue;
      const double n = std::floor((b - a) / RowHeightLimit);
      for (double k = 1; k <= n; ++k) AddEdge(edges, a + k * RowHeightLimit);
      added = true;
    }
  }
  tick();

  if (added) std::stable_sort(edges.begin(), edges.end(), ByValue);
  tick();
}

void TrpIEMatrix::PlaceEntries() {
  for (TrpIEMObjectList& entry : entries_) {
    const TrpIEMObject& o = *entry.Object;
    PlaceOnAxis(columnEdges_, o.BoxLeft, o.BoxWidth, entry.StartColumn, entry.ColumnSpan);
    PlaceOnAxis(rowEdges_, o.BoxTop, o.BoxHeight, entry.StartRow, entry.RowSpan);
  }
}

// Entries in order, each overwriting what lies under it. A transparent object takes the fill of
// what lies under its top-left corner, unless its text would vanish in it.
void TrpIEMatrix::RenderCells() {
  const std::size_t width = static_cast<std::size_t>(gridWidth_);
  try {
    cells_.assign(width * static_cast<std::size_t>(gridHeight_), -1);
  } catch (const std::bad_alloc&) {
    throw Error(QStringLiteral("the export grid of %1 x %2 cells does not fit in memory")
                    .arg(gridWidth_)
                    .arg(gridHeight_));
  }
  std::unordered_map<std::uint64_t, int> refilled;  // (style, fill) -> interned style
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const TrpIEMObjectList& entry = entries_[i];
    TrpIEMObject& o = *entry.Object;
    if (o.CellStyle->FillColor == clNone) {
      const int k = CellAt(entry.StartColumn, entry.StartRow);
      if (k != -1) {
        const TColor under = entries_[static_cast<std::size_t>(k)].Object->CellStyle->FillColor;
        if (under != o.CellStyle->FillColor && under != o.CellStyle->FontSpec.Color) {
          const std::uint64_t key = std::uint64_t(std::uint32_t(o.StyleNo)) << 32 | under;
          auto it = refilled.find(key);
          if (it == refilled.end()) {
            TrpIEMStyle copy = *o.CellStyle;
            copy.FillColor = under;
            it = refilled.emplace(key, Intern(copy)).first;
          }
          UseStyle(o, it->second);
        }
      }
    }
    const int c0 = std::max(entry.StartColumn, 0), r0 = std::max(entry.StartRow, 0);
    const int c1 = std::min(entry.StartColumn + entry.ColumnSpan, gridWidth_);
    const int r1 = std::min(entry.StartRow + entry.RowSpan, gridHeight_);
    for (int r = r0; r < r1; ++r) {
      int* row = &cells_[static_cast<std::size_t>(r) * width];
      std::fill(row + c0, row + std::max(c0, c1), static_cast<int>(i));
    }
  }
}

// Deleting an empty row removes its height: the rows below move up by it. All empty rows but
// the last go in one compaction pass; the row heights that remain are those the rows had.
void TrpIEMatrix::DeleteEmptyRows() {
  const std::size_t width = static_cast<std::size_t>(gridWidth_);
  const int height = gridHeight_;
  if (height < 2) return;
  std::vector<int> newRow(static_cast<std::size_t>(height));
  std::vector<double> before;
  before.reserve(static_cast<std::size_t>(height));
  double removed = 0;
  int out = 0;
  for (int r = 0; r < height; ++r) {
    const std::size_t from = static_cast<std::size_t>(r) * width;
    const bool lastRow = r == height - 1;
    const bool empty = !lastRow && std::all_of(cells_.begin() + static_cast<std::ptrdiff_t>(from),
                                               cells_.begin() + static_cast<std::ptrdiff_t>(from + width),
                                               [](int v) { return v == -1; });
    newRow[static_cast<std::size_t>(r)] = out;  // a deleted row maps to the row that moves into its place
    const double value = rowEdges_[static_cast<std::size_t>(r)].EdgeValue;
    if (empty) {
      removed += rowEdges_[static_cast<std::size_t>(r) + 1].EdgeValue - value;
      continue;
    }
    before.push_back(value);
    rowEdges_[static_cast<std::size_t>(out)].EdgeValue = value - removed;
    if (out != r)
      std::copy(cells_.begin() + static_cast<std::ptrdiff_t>(from),
                cells_.begin() + static_cast<std::ptrdiff_t>(from + width),
                cells_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(out) * width));
    ++out;
  }
  if (out == height) return;
  rowEdges_.resize(static_cast<std::size_t>(out));
  cells_.resize(static_cast<std::size_t>(out) * width);
  gridHeight_ = out;
  rowEdgesBeforeDeletion_ = std::move(before);
  // Entries follow their rows, so that an object's rectangle stays where its cells are.
  for (TrpIEMObjectList& entry : entries_)
    if (entry.StartRow >= 0 && entry.StartRow < height)
      entry.StartRow = newRow[static_cast<std::size_t>(entry.StartRow)];
}

}  // namespace talaba
