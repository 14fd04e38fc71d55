// Cutting covered objects: an object whose cells a later object partly took owns no clean
// rectangle any more, so what is left of it becomes rectangular fragments. One scan of the cells;
// each fragment touches only the cells of the rectangle it replaces.

#include "export/matrix.h"

namespace talaba {

void TrpIEMatrix::CutOverlappedObjects() {
  const int width = gridWidth_, height = gridHeight_;
  const auto cell = [this, width](int c, int r) -> int& {
    return cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(c)];
  };
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const int i = cell(c, r);
      if (i == -1 || entries_[static_cast<std::size_t>(i)].Settled) continue;
      // The rectangle of i at (c, r): its run in this row, then the rows below that hold i at
      // least as far.
      int w = 0;
      while (c + w < width && cell(c + w, r) == i) ++w;
      int h = 1;
      for (; r + h < height; ++h) {
        int run = 0;
        while (run < w && cell(c + run, r + h) == i) ++run;
        if (run < w) break;
      }
      TrpIEMObjectList& entry = entries_[static_cast<std::size_t>(i)];
      if (w == entry.ColumnSpan && h == entry.RowSpan) {
        entry.StartColumn = c;
        entry.StartRow = r;
        entry.Settled = true;
        continue;
      }
      CutFragment(i, c, r, w, h);
    }
  }
}

void TrpIEMatrix::CutFragment(int index, int column, int row, int width, int height) {
  const TrpIEMObjectList source = entries_[static_cast<std::size_t>(index)];
  TrpIEMObject& o = *source.Object;
  const auto columnEdge = [this](int k) { return ColumnEdge(std::min(k, gridWidth_ - 1)); };
  const auto rowEdge = [this](int k) { return RowEdge(std::min(k, gridHeight_ - 1)); };

  TrpIEMObject f;
  UseStyle(f, o.StyleNo);
  f.BoxLeft = columnEdge(column);
  f.BoxTop = rowEdge(row);
  f.BoxWidth = columnEdge(column + width) - f.BoxLeft;
  f.BoxHeight = rowEdge(row + height) - f.BoxTop;
  f.CutFrom = &o;
  f.HasText = o.HasText;
  f.TaggedText = o.TaggedText;
  // A fragment stays where its object was: in the page header or footer, and in its reading order.
  f.InPageHeader = o.InPageHeader;
  f.InPageFooter = o.InPageFooter;
  f.RightToLeft = o.RightToLeft;

  // The content goes to the first fragment whose top-left corner lies more than a third of the
  // object's height above its bottom and a third of its width left of its right edge. The
  // fragment's top is measured where the object's box is, before any empty row was deleted.
  const double top = rowEdgesBeforeDeletion_.empty()
                         ? f.BoxTop
                         : rowEdgesBeforeDeletion_[static_cast<std::size_t>(std::min(row, gridHeight_ - 1))];
  if (o.BoxTop + o.BoxHeight - top > o.BoxHeight / 3 && o.BoxLeft + o.BoxWidth - f.BoxLeft > o.BoxWidth / 3) {
    f.PictureBitmap = std::move(o.PictureBitmap);
    o.PictureBitmap = QImage();
    f.PictureMetafile = std::move(o.PictureMetafile);
    o.PictureMetafile.Clear();
    f.HasText = o.HasText;
    f.CellText = o.CellText;
    o.CellText.clear();
    o.HasText = true;
  }

  // Only the frame lines of the object that lie on the fragment's own outline stay. The outline
  // is compared in cells: the object's rectangle and the fragment's share a side exactly when
  // they start or end on the same edge, whatever merging did to the object's own coordinates.
  const TrpFrameTypes sides = o.CellStyle->FrameSides;
  TrpFrameTypes kept = 0;
  if ((sides & ftTop) && row == source.StartRow) kept |= ftTop;
  if ((sides & ftLeft) && column == source.StartColumn) kept |= ftLeft;
  if ((sides & ftBottom) && row + height == source.StartRow + source.RowSpan) kept |= ftBottom;
  if ((sides & ftRight) && column + width == source.StartColumn + source.ColumnSpan) kept |= ftRight;
  if (kept != f.CellStyle->FrameSides) {
    TrpIEMStyle copy = *f.CellStyle;
    copy.FrameSides = kept;
    UseStyle(f, Intern(copy));
  }

  TrpIEMObjectList entry;
  entry.Object = &NewObject(std::move(f));
  entry.StartColumn = column;
  entry.StartRow = row;
  entry.ColumnSpan = width;
  entry.RowSpan = height;
  entry.Settled = true;
  const int fragment = static_cast<int>(entries_.size());
  entries_.push_back(entry);
  for (int r = row; r < row + height; ++r) {
    int* cells = &cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(gridWidth_)];
    for (int c = column; c < column + width; ++c)
      if (cells[c] == index) cells[c] = fragment;
  }
}

}  // namespace talaba
