#pragma once
// The export matrix: lays the objects of all exported pages out on one grid of rows, columns
// and styled cells for the table writers (RTF, Excel).
//
// A writer owns one matrix for one export: it sets the options, hands every exported view to
// PlaceObject and closes every page with MarkPageEnd, calls BuildGrid once after the last page,
// then reads the grid. Pages are stacked: each page's objects are shifted down by the content
// bottom of all earlier pages. Column edges come from the objects' left and right edges, row
// edges from their tops and bottoms; edges closer than MergeTolerance merge. Each object covers a
// rectangle of cells; an object that a later one partly covers is cut into rectangular
// fragments. Equal looks share one interned style.
//
// After BuildGrid, scanning the cells row by row from the top and each row from the left, the
// first cell met of an object is the top-left cell of its rectangle and ObjectPlacement gives the
// same rectangle; no two objects share a cell; an object that was cut owns no cell and at most one
// of its fragments holds its text or picture.

#include <QHash>
#include <QRectF>
#include <QString>
#include <deque>
#include <unordered_map>
#include <vector>

#include "export/matrix_records.h"
#include "report/objects.h"

namespace talaba {

class TrpIEMatrix {
 public:
  TrpIEMatrix();
  ~TrpIEMatrix();
  TrpIEMatrix(const TrpIEMatrix&) = delete;
  TrpIEMatrix& operator=(const TrpIEMatrix&) = delete;

  // Options. BuildGrid reads WithProgress, MergeTolerance, RowHeightLimit, FillBackground,
  // CropBackground and KeepEmptyRows; the others are read while objects are placed, so a writer
  // sets them all before the first PlaceObject.
  bool WithProgress = true;
  double RowHeightLimit = 0;  // rows taller than this are split; 0: no limit
  double MergeTolerance = 0;
  bool RasterRotatedText = false;
  bool CropBackground = false;
  bool FillBackground = false;
  bool StripTags = false;
  bool KeepPageBackground = false;
  bool IncludeNonPrintable = true;
  bool KeepEmptyRows = true;
  bool MetafilePictures = false;
  bool DotMatrixFonts = false;

  // Placing phase. The view is changed for the time of the call and restored.
  void PlaceObject(TrpView& view);
  void MarkPageEnd(TPrinterOrientation orientation, bool mirrorMargins, double pageWidth, double pageHeight,
                   double leftMargin, double topMargin, double rightMargin, double bottomMargin,
                   int pageIndex);
  void UsePageHeaderBand(const TrpComponent* band) { pageHeaderBand_ = band; }
  void UsePageFooterBand(const TrpComponent* band) { pageFooterBand_ = band; }

  // Builds columns, rows, cells and fragments; called once, after the last page.
  void BuildGrid();
  // Frees every entry, object, style, edge and page record and the cells; the extents stay.
  void ClearGrid();

  // Reading phase.
  int GridWidth() const { return gridWidth_; }
  int GridHeight() const { return gridHeight_; }
  // The object index in the cell, or -1 for an empty cell or one outside the grid.
  int CellAt(int column, int row) const;
  TrpIEMObject* CellObjectAt(int column, int row) const;
  // The edge's position; 0 for an index outside the list.
  double ColumnEdge(int index) const;
  double RowEdge(int index) const;
  int CellObjectCount() const { return static_cast<int>(entries_.size()); }
  TrpIEMObject* ObjectAt(int index) const;
  // The entry's rectangle; all 0 for an index outside the entries.
  TrpIEMPlacement ObjectPlacement(int index) const;
  // (BoxLeft, BoxTop) to (BoxLeft + BoxWidth, BoxTop + BoxHeight).
  QRectF ObjectBox(const TrpIEMObject& object) const;
  int CellStyleCount() const { return static_cast<int>(styles_.size()); }
  const TrpIEMStyle& CellStyleAt(int index) const { return styles_[static_cast<std::size_t>(index)]; }

  // Page records; each answers 0 (poPortrait) for an index outside the records.
  int MatrixPageCount() const { return static_cast<int>(pages_.size()); }
  double PageBottomAt(int index) const;
  double PageWidthAt(int index) const;
  double PageHeightAt(int index) const;
  double PageLeftMarginAt(int index) const;
  double PageTopMarginAt(int index) const;
  double PageRightMarginAt(int index) const;
  double PageBottomMarginAt(int index) const;
  TPrinterOrientation PageOrientationAt(int index) const;

  // The content extents of everything placed so far.
  double ContentLeft() const { return contentLeft_; }
  double ContentTop() const { return contentTop_; }
  double ContentRight() const { return contentRight_; }
  double ContentBottom() const { return contentBottom_; }

 private:
  enum class Kind { Text, Line, Rectangle, Picture };

  // Placing (markParent decides the page header and footer marks; for the stand-in objects that
  // replace a shadowed text or a rectangle it is the original view's parent).
  void Place(TrpView& view, const TrpComponent* markParent);
  void PlaceWithShadow(TrpCustomMemoView& memo, const TrpComponent* markParent);
  void PlaceRectangle(const TrpShapeView& shape, const TrpComponent* markParent);
  void PlaceCell(TrpView& view, Kind kind, const TrpComponent* markParent);
  void Rasterise(TrpView& view, TrpIEMObject& object);
  Kind KindOf(const TrpView& view) const;

  // Styles.
  TrpIEMStyle DeriveStyle(const TrpView& view, Kind kind);
  int Intern(const TrpIEMStyle& style);
  void UseStyle(TrpIEMObject& object, int styleNo);
  int ResolveCharset(const QString& faceName);

  // Edges and grid building.
  static void AddEdge(std::vector<TrpIEMPos>& edges, double value);
  template <class Tick>
  void SortAndMerge(std::vector<TrpIEMPos>& edges, bool rows, Tick tick);
  void AddBackgroundObject();
  void PlaceEntries();
  void RenderCells();
  void DeleteEmptyRows();
  void CutOverlappedObjects();
  void CutFragment(int index, int column, int row, int width, int height);
  TrpIEMObject& NewObject(TrpIEMObject&& object);

  std::vector<TrpIEMObjectList> entries_;
  std::deque<TrpIEMObject> objects_;  // owned here; deque keeps addresses stable
  std::deque<TrpIEMStyle> styles_;
  std::unordered_multimap<std::size_t, int> styleIndex_;  // LookHash -> style number
  std::vector<TrpIEMPos> columnEdges_;
  std::vector<TrpIEMPos> rowEdges_;
  std::vector<TrpIEMPage> pages_;
  int gridWidth_ = 0;
  int gridHeight_ = 0;
  double contentRight_ = 0;
  double contentBottom_ = 0;
  double contentLeft_ = 99999;
  double contentTop_ = 99999;
  std::vector<int> cells_;  // row-major: cell (c, r) is r * GridWidth + c
  double pageOffset_ = 0;
  const TrpComponent* pageHeaderBand_ = nullptr;
  const TrpComponent* pageFooterBand_ = nullptr;
  QHash<QString, int> charsetCache_;
  // While BuildGrid runs after rows were deleted: each row edge's value before the deletion, so
  // that fragments are measured in the same frame as the objects they are cut from.
  std::vector<double> rowEdgesBeforeDeletion_;
};

}  // namespace talaba
