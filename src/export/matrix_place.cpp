// Placing a view: the page background rule, shadows, rectangles, and one cell object per text,
// line or picture with its box on the stacked pages, its style, extents and edges.

#include <QPainter>
#include <QPicture>
#include <array>
#include <cmath>

#include "core/units.h"
#include "export/matrix.h"
#include "export/picture/new_bitmap.h"
#include "report/paint.h"

namespace talaba {
namespace {

const QString kPageBackground = QStringLiteral("_pagebackground");

// Restores a view's size and shadow flag when placing its shrunk copy ends, also by an error.
class ShadowRestore {
 public:
  explicit ShadowRestore(TrpView& view) : view_(view), width_(view.Width), height_(view.Height) {}
  ~ShadowRestore() {
    view_.Width = width_;
    view_.Height = height_;
    view_.Frame.DropShadow = true;
  }
  ShadowRestore(const ShadowRestore&) = delete;
  ShadowRestore& operator=(const ShadowRestore&) = delete;

 private:
  TrpView& view_;
  double width_, height_;
};

// Takes the frame width out of a view for rasterising (the frame reaches the document through
// the cell style) and puts every line's own width back exactly.
class FrameWidthOut {
 public:
  explicit FrameWidthOut(TrpFrame& frame) : frame_(frame) {
    if (frame.Typ == 0 || !(frame.Width > 0)) return;
    saved_ = {frame.Width, frame.LeftLine.Width, frame.TopLine.Width, frame.RightLine.Width,
              frame.BottomLine.Width};
    active_ = true;
    frame.SetWidth(0);
  }
  ~FrameWidthOut() { PutBack(); }
  FrameWidthOut(const FrameWidthOut&) = delete;
  FrameWidthOut& operator=(const FrameWidthOut&) = delete;

  void PutBack() {
    if (!active_) return;
    frame_.Width = saved_[0];
    frame_.LeftLine.Width = saved_[1];
    frame_.TopLine.Width = saved_[2];
    frame_.RightLine.Width = saved_[3];
    frame_.BottomLine.Width = saved_[4];
    active_ = false;
  }

 private:
  TrpFrame& frame_;
  std::array<double, 5> saved_{};
  bool active_ = false;
};

// How far the drawn bounds stick out before the box, for one axis.
double BoundsOffset(double boundsSize, double size, double boundsStart, double start, double boundsEnd) {
  if (boundsSize == size || boundsStart == start) return 0;
  if (boundsEnd == start + size) return boundsSize - size;
  return (boundsSize - size) / 2;
}

void SetBox(TrpComponent& c, double left, double top, double width, double height) {
  c.Left = left;
  c.Top = top;
  c.Width = width;
  c.Height = height;
}

}  // namespace

void TrpIEMatrix::PlaceObject(TrpView& view) { Place(view, view.Parent()); }

TrpIEMatrix::Kind TrpIEMatrix::KindOf(const TrpView& view) const {
  if (const auto* memo = As<TrpCustomMemoView>(&view)) {
    const bool plainBrush =
        memo->BrushStyle == TBrushStyle::bsSolid || memo->BrushStyle == TBrushStyle::bsClear;
    if (plainBrush && (!RasterRotatedText || memo->Rotation == 0)) return Kind::Text;
  }
  if (As<TrpCustomLineView>(&view) && (view.Width == 0 || view.Height == 0)) return Kind::Line;
  if (const auto* shape = As<TrpShapeView>(&view); shape && shape->Shape == TrpShapeKind::skRectangle)
    return Kind::Rectangle;
  return Kind::Picture;
}

void TrpIEMatrix::Place(TrpView& view, const TrpComponent* markParent) {
  if (view.Name == kPageBackground && !KeepPageBackground && (IncludeNonPrintable || view.Printable)) return;
  if (auto* memo = As<TrpCustomMemoView>(&view); memo && memo->Frame.DropShadow) {
    PlaceWithShadow(*memo, markParent);
    return;
  }
  const Kind kind = KindOf(view);
  if (kind == Kind::Rectangle) {
    PlaceRectangle(static_cast<const TrpShapeView&>(view), markParent);
    return;
  }
  PlaceCell(view, kind, markParent);
}

// The text without the shadow, then the shadow as two strips along the right and bottom edges.
void TrpIEMatrix::PlaceWithShadow(TrpCustomMemoView& memo, const TrpComponent* markParent) {
  const double s = memo.Frame.ShadowWidth;
  {
    ShadowRestore restore(memo);
    memo.Width -= s;
    memo.Height -= s;
    memo.Frame.DropShadow = false;
    Place(memo, markParent);
  }
  const double left = memo.AbsLeft(), top = memo.AbsTop();
  TrpMemoView shadow;
  shadow.Name = QStringLiteral("Shadow");
  shadow.Font.SetSize(1);
  shadow.Color = memo.Frame.ShadowColor;
  SetBox(shadow, left + memo.Width - s, top + s, s, memo.Height - s);
  Place(shadow, markParent);
  SetBox(shadow, left + s, top + memo.Height - s, memo.Width - s, s);
  Place(shadow, markParent);
}

// A transparent rectangle becomes its four sides as lines; a filled one a framed empty text cell.
void TrpIEMatrix::PlaceRectangle(const TrpShapeView& shape, const TrpComponent* markParent) {
  const double left = shape.AbsLeft(), top = shape.AbsTop(), w = shape.Width, h = shape.Height;
  if (shape.Color == clNone) {
    TrpCustomLineView line;
    line.Name = QStringLiteral("Line");
    line.Frame = shape.Frame;
    const double boxes[4][4] = {
        {left, top, w, 0}, {left, top, 0, h}, {left, top + h, w, 0}, {left + w, top, 0, h}};
    for (const auto& b : boxes) {
      SetBox(line, b[0], b[1], b[2], b[3]);
      Place(line, markParent);
    }
    return;
  }
  TrpMemoView rect;
  rect.Name = QStringLiteral("Rect");
  rect.Frame = shape.Frame;
  rect.Frame.Typ = ftAll;
  rect.Color = shape.Color;
  rect.Font.SetSize(1);
  SetBox(rect, left, top, w, h);
  Place(rect, markParent);
}

void TrpIEMatrix::PlaceCell(TrpView& view, Kind kind, const TrpComponent* markParent) {
  TrpIEMObject o;
  o.SourceName = view.Name;
  UseStyle(o, Intern(DeriveStyle(view, kind)));
  o.LinkTarget = view.URL;
  const double absLeft = view.AbsLeft(), absTop = view.AbsTop();
  o.BoxLeft = absLeft < 0 ? 0 : absLeft;
  o.BoxTop = absTop < 0 ? pageOffset_ : absTop + pageOffset_;
  o.BoxWidth = view.Width;
  o.BoxHeight = view.Height;

  switch (kind) {
    case Kind::Text: {
      const auto& memo = static_cast<const TrpCustomMemoView&>(view);
      if (StripTags && memo.AllowHTMLTags) {
        const QString wrapped = memo.WrappedText(true);
        if (!wrapped.isEmpty()) o.CellText = wrapped.split(QStringLiteral("\r\n"));
      } else {
        o.CellText = memo.Memo;
      }
      if (!StripTags) o.TaggedText = memo.AllowHTMLTags;
      // Text in the OEM character set (255) needs no translation: this platform's OEM and ANSI
      // code pages are both UTF-8, so the translation is the identity.
      o.HasText = true;
      o.RightToLeft = memo.RTLReading;
      break;
    }
    case Kind::Line:
      o.HasText = true;
      if (o.BoxWidth < 0) {
        o.BoxWidth = -o.BoxWidth;
        o.BoxLeft -= o.BoxWidth;
      }
      if (o.BoxHeight < 0) {
        o.BoxHeight = -o.BoxHeight;
        o.BoxTop -= o.BoxHeight;
      }
      if (o.BoxWidth == 0) o.BoxWidth = 1;
      if (o.BoxHeight == 0) o.BoxHeight = 1;
      break;
    case Kind::Picture:
      // The page background stays a cell whose style gives its fill and frame.
      if (view.Name != kPageBackground) Rasterise(view, o);
      break;
    case Kind::Rectangle:
      break;
  }

  if (markParent && (pageHeaderBand_ || pageFooterBand_)) {
    o.InPageHeader = markParent == pageHeaderBand_;
    o.InPageFooter = markParent == pageFooterBand_;
  }

  contentBottom_ = std::max(contentBottom_, o.BoxTop + o.BoxHeight);
  contentRight_ = std::max(contentRight_, o.BoxLeft + o.BoxWidth);
  contentLeft_ = std::min(contentLeft_, o.BoxLeft);
  contentTop_ = std::min(contentTop_, o.BoxTop);

  AddEdge(columnEdges_, o.BoxLeft);
  AddEdge(columnEdges_, o.BoxLeft + o.BoxWidth);
  AddEdge(rowEdges_, o.BoxTop);
  AddEdge(rowEdges_, o.BoxTop + o.BoxHeight);

  TrpIEMObjectList entry;
  entry.Object = &NewObject(std::move(o));
  entries_.push_back(entry);
}

// Draws the view into a picture of its own: a bitmap one pixel larger than the box each way, or
// a recorded vector picture of the box's size.
void TrpIEMatrix::Rasterise(TrpView& view, TrpIEMObject& o) {
  FrameWidthOut frameOut(view.Frame);
  o.HasText = false;

  // The view's real bounds are its box for every object of this system.
  const double absLeft = view.AbsLeft(), absTop = view.AbsTop();
  const double boundsLeft = absLeft, boundsTop = absTop;
  const double boundsRight = absLeft + view.Width, boundsBottom = absTop + view.Height;
  double w = boundsRight - boundsLeft, h = boundsBottom - boundsTop;
  const double ox = BoundsOffset(w, view.Width, boundsLeft, absLeft, boundsRight);
  const double oy = BoundsOffset(h, view.Height, boundsTop, absTop, boundsBottom);
  double drawX = absLeft - ox, drawY = absTop - oy;
  o.BoxLeft -= ox;
  o.BoxTop -= oy;
  if (RoundToInt(w) == 0) w = 1;
  if (w < 0) {
    w = -w;
    o.BoxLeft -= w;
    drawX -= w;
  }
  if (RoundToInt(h) == 0) h = 1;
  if (h < 0) {
    h = -h;
    o.BoxTop -= h;
    drawY -= h;
  }
  o.BoxWidth = w;
  o.BoxHeight = h;

  // A sloping line is drawn with its own width.
  const bool line = As<TrpCustomLineView>(&view) != nullptr;
  if (MetafilePictures) {
    if (line) frameOut.PutBack();
    QPicture recording;
    {
      QPainter canvas(&recording);
      try {
        DrawOnCanvas(view, canvas, 1, 1, -drawX, -drawY);
      } catch (const std::exception&) {
        // A picture that fails to draw keeps what was drawn so far.
      }
    }
    o.PictureMetafile.Assign(std::move(recording), RoundToInt(w), RoundToInt(h));
  } else {
    QImage bitmap = NewBitmap(RoundToInt(w) + 1, RoundToInt(h) + 1);
    if (line) frameOut.PutBack();
    {
      QPainter canvas(&bitmap);
      DrawOnCanvas(view, canvas, 1, 1, -drawX, -drawY);
    }
    o.PictureBitmap = std::move(bitmap);
  }
}

}  // namespace talaba
