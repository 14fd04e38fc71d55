/*
 * Stores the matrix's records, closes pages and answers the writers' reads. During placing,
 * PlaceCell passes box sides to AddEdge and objects to NewObject; MarkPageEnd must follow a page's
 * last object, because it moves the offset for later boxes. In the built grid a cell gives an
 * entry index, and the entry gives an object and a rectangle. List lookups go through RecordAt, so
 * a bad index gives a neutral value.
 */
#include "export/matrix.h"

#include <algorithm>
#include <utility>

namespace talaba {
namespace {

constexpr int kEdgeDuplicateWindow = 100;

// The result points into the vector, so it holds only until the list grows or is cleared; callers
// here copy the field out at once.
template <class T>
const T* RecordAt(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                     : nullptr;
}

}  // namespace

TrpIEMatrix::TrpIEMatrix() = default;

TrpIEMatrix::~TrpIEMatrix() { ClearGrid(); }

void TrpIEMatrix::ClearGrid() {
  entries_.clear();
  objects_.clear();
  styles_.clear();
  styleIndex_.clear();
  columnEdges_.clear();
  rowEdges_.clear();
  pages_.clear();
  charsetCache_.clear();
  cells_.clear();
  // clear() alone keeps the capacity. At one int per cell, 200 columns by 50,000 rows take 10
  // million ints.
  cells_.shrink_to_fit();
  pageOffset_ = 0;
}

void TrpIEMatrix::MarkPageEnd(TPrinterOrientation orientation, bool mirrorMargins, double pageWidth,
                              double pageHeight, double leftMargin, double topMargin, double rightMargin,
                              double bottomMargin, int pageIndex) {
  // contentBottom_ already counts from the top of the first page, so it is assigned, not added.
  // With content down to 1000, a view at 20 on the next page gets BoxTop 1020.
  pageOffset_ = contentBottom_;
  TrpIEMPage page;
  page.PageBottom = contentBottom_;
  page.Orientation = orientation;
  page.PageWidth = pageWidth;
  page.PageHeight = pageHeight;
  page.TopMargin = topMargin;
  page.BottomMargin = bottomMargin;
  // Odd indexes are mirrored: on page 1, margins of 20 left and 10 right are stored as 10 and 20.
  const bool swap = mirrorMargins && pageIndex % 2 != 0;
  page.LeftMargin = swap ? rightMargin : leftMargin;
  page.RightMargin = swap ? leftMargin : rightMargin;
  pages_.push_back(page);
  // The bands belong to the page just finished; forgetting them keeps a later object that happens
  // to reuse a band's address from being taken for a header or footer object.
  pageHeaderBand_ = nullptr;
  pageFooterBand_ = nullptr;
}

// Edges are appended unsorted; the newest 100 are checked for an exact duplicate, which keeps
// placing linear. Other duplicates disappear when the list is merged.
void TrpIEMatrix::AddEdge(std::vector<TrpIEMPos>& edges, double value) {
  const std::size_t n = edges.size();
  // With 250 edges the scan covers indexes 249 down to 150. The test also keeps the unsigned
  // subtraction from wrapping.
  const std::size_t stop = n > kEdgeDuplicateWindow ? n - kEdgeDuplicateWindow : 0;
  for (std::size_t i = n; i > stop; --i)
    if (edges[i - 1].EdgeValue == value) return;
  edges.push_back({value});
}

// Entries and CutFrom keep this address, so objects may be appended but not erased singly while
// the grid is in use.
TrpIEMObject& TrpIEMatrix::NewObject(TrpIEMObject&& object) {
  objects_.push_back(std::move(object));
  return objects_.back();
}

int TrpIEMatrix::CellAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= gridWidth_ || row >= gridHeight_) return -1;
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(gridWidth_) +
                static_cast<std::size_t>(column)];
}

// An empty cell's -1 falls through ObjectAt as nullptr.
TrpIEMObject* TrpIEMatrix::CellObjectAt(int column, int row) const { return ObjectAt(CellAt(column, row)); }

// 0 is also a valid position, so it does not prove a bad index; CutFragment clamps its index
// beforehand.
double TrpIEMatrix::ColumnEdge(int index) const {
  const TrpIEMPos* edge = RecordAt(columnEdges_, index);
  return edge ? edge->EdgeValue : 0;
}

double TrpIEMatrix::RowEdge(int index) const {
  const TrpIEMPos* edge = RecordAt(rowEdges_, index);
  return edge ? edge->EdgeValue : 0;
}

TrpIEMObject* TrpIEMatrix::ObjectAt(int index) const {
  const TrpIEMObjectList* entry = RecordAt(entries_, index);
  return entry ? entry->Object : nullptr;
}

// An entry not yet laid out answers spans of 1, not 0.
TrpIEMPlacement TrpIEMatrix::ObjectPlacement(int index) const {
  const TrpIEMObjectList* entry = RecordAt(entries_, index);
  if (!entry) return {};
  return {entry->StartColumn, entry->StartRow, entry->ColumnSpan, entry->RowSpan};
}

QRectF TrpIEMatrix::ObjectBox(const TrpIEMObject& object) const {
  return QRectF(object.BoxLeft, object.BoxTop, object.BoxWidth, object.BoxHeight);
}

// Bottoms are cumulative: after 1000 and 1800, the second page added 800.
double TrpIEMatrix::PageBottomAt(int index) const {
  const TrpIEMPage* page = RecordAt(pages_, index);
  return page ? page->PageBottom : 0;
}
double TrpIEMatrix::PageWidthAt(int index) const {
  const TrpIEMPage* page = RecordAt(pages_, index);
  return page ? page->PageWidth : 0;
}
double TrpIEMatrix::PageHeightAt(int index) const {
  const TrpIEMPage* page = RecordAt(pages_, index);
  return page ? page->PageHeight : 0;
}
double TrpIEMatrix::PageLeftMarginAt(int index) const {
  const TrpIEMPage* page = RecordAt(pages_, index);
  return page ? page->LeftMargin : 0;
}
double TrpIEMatrix::PageTopMarginAt(int index) const {
  const TrpIEMPage* page = RecordAt(pages_, index);
  return page ? page->TopMargin : 0;
}
double TrpIEMatrix::PageRightMarginAt(int index) const {
  const TrpIEMPage* page = RecordAt(pages_, index);
  return page ? page->RightMargin : 0;
}
double TrpIEMatrix::PageBottomMarginAt(int index) const {
  const TrpIEMPage* page = RecordAt(pages_, index);
  return page ? page->BottomMargin : 0;
}
TPrinterOrientation TrpIEMatrix::PageOrientationAt(int index) const {
  const TrpIEMPage* page = RecordAt(pages_, index);
  return page ? page->Orientation : TPrinterOrientation::poPortrait;
}

}  // namespace talaba
