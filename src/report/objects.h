#pragma once
// The prepared page objects: the tree of page, bands and views that every export filter, the
// preview and printing read. Lengths are pixels at 96 per inch; Left and Top are relative to the
// parent, AbsLeft and AbsTop to the paper's top-left corner during an export.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/color.h"
#include "core/font.h"
#include "report/picture.h"

namespace talaba {

enum class TrpFrameStyle : std::uint8_t {
  fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble, fsAltDot, fsSquare
};
enum TrpFrameType : std::uint8_t { ftLeft = 1, ftRight = 2, ftTop = 4, ftBottom = 8 };
using TrpFrameTypes = std::uint8_t;
constexpr TrpFrameTypes ftAll = ftLeft | ftRight | ftTop | ftBottom;

enum class TBrushStyle : std::uint8_t {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
enum class TrpHAlign : std::uint8_t { haLeft, haRight, haCenter, haBlock };
enum class TrpVAlign : std::uint8_t { vaTop, vaBottom, vaCenter };
enum class TrpStretchMode : std::uint8_t { smDontStretch, smActualHeight, smMaxHeight };
enum class TrpFormatKind : std::uint8_t { fkText, fkNumeric, fkDateTime, fkBoolean };
enum class TrpShapeKind : std::uint8_t {
  skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2
};
enum class TrpCheckStyle : std::uint8_t { csCross, csCheck, csLineCross, csPlus };
enum class TrpUncheckStyle : std::uint8_t { usEmpty, usCross, usLineCross, usMinus };
enum class TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

struct TrpFrameLine {
  TColor Color = clBlack;
  TrpFrameStyle Style = TrpFrameStyle::fsSolid;
  double Width = 1;
  friend bool operator==(const TrpFrameLine&, const TrpFrameLine&) = default;
};

struct TrpFrame {
  TrpFrameLine LeftLine, TopLine, RightLine, BottomLine;
  TColor Color = clBlack;
  bool DropShadow = false;
  double ShadowWidth = 4;
  TColor ShadowColor = clBlack;
  TrpFrameStyle Style = TrpFrameStyle::fsSolid;
  TrpFrameTypes Typ = 0;
  double Width = 1;

  // Setting the frame's colour, style or width sets the same value on all four lines.
  void SetColor(TColor c);
  void SetStyle(TrpFrameStyle s);
  void SetWidth(double w);
  bool Has(TrpFrameType side) const { return (Typ & side) != 0; }
  // The engine draws a frame only when some side is set, it has a colour and a width.
  bool Drawn() const { return Typ != 0 && Color != clNone && Width != 0; }
  friend bool operator==(const TrpFrame&, const TrpFrame&) = default;
};

struct TrpFormat {
  TrpFormatKind Kind = TrpFormatKind::fkText;
  QString FormatStr;
  QString DecimalSeparator;
  QString ThousandSeparator;
  friend bool operator==(const TrpFormat&, const TrpFormat&) = default;
};

struct TrpHighlight {
  bool Active = false;
  TFont Font;
  TColor Color = clNone;
  QString Condition;
};

class TrpPage;

class TrpComponent {
 public:
  TrpComponent() = default;
  // A copy takes the object's own fields; it has no parent and no children.
  TrpComponent(const TrpComponent& other);
  TrpComponent& operator=(const TrpComponent&) = delete;
  virtual ~TrpComponent();

  virtual const char* ClassName() const = 0;
  // A copy of this object alone (see the copy constructor).
  virtual std::unique_ptr<TrpComponent> Clone() const = 0;
  // A copy of this object with copies of all its descendants.
  std::unique_ptr<TrpComponent> CloneTree() const;

  QString Name;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  TFont Font;

  TrpComponent* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<TrpComponent>>& Objects() const { return objects_; }
  TrpComponent* Add(std::unique_ptr<TrpComponent> child);
  template <class T>
  T* Add(std::unique_ptr<T> child) { return static_cast<T*>(Add(std::unique_ptr<TrpComponent>(std::move(child)))); }
  void ClearObjects() { objects_.clear(); }

  double AbsLeft() const { return parent_ ? parent_->AbsLeft() + Left : Left; }
  double AbsTop() const { return parent_ ? parent_->AbsTop() + Top : Top; }
  // The nearest page above the object (or the object itself when it is a page).
  TrpPage* Page();

 private:
  TrpComponent* parent_ = nullptr;
  std::vector<std::unique_ptr<TrpComponent>> objects_;
};

// Declares ClassName and Clone for a concrete class.
#define TALABA_REPORT_CLASS(Class)                                                        \
 public:                                                                                  \
  const char* ClassName() const override { return #Class; }                               \
  std::unique_ptr<TrpComponent> Clone() const override { return std::make_unique<Class>(*this); }

// Template-side settings of bands and views that the engine reads while it prepares pages;
// prepared objects keep them, the exporters do not read them.
class TrpReportComponent : public TrpComponent {
 public:
  QString OutlineText;   // an outline entry made where the object is output (may hold expressions)
  int OutlineLevel = 1;  // 1 is the top level; an entry nests under the last entry one level up
  QString Anchor;        // an anchor name recorded where the object is output (may hold expressions)
};

class TrpView : public TrpReportComponent {
 public:
  TColor Color = clNone;
  TBrushStyle BrushStyle = TBrushStyle::bsSolid;
  TrpFrame Frame;
  bool Printable = true;
  bool Visible = true;
  QString URL;
  QString TagStr;
  bool ShowHint = true;
  QString Hint;
};

class TrpStretcheable : public TrpView {
 public:
  TrpStretchMode StretchMode = TrpStretchMode::smDontStretch;
};

class TrpCustomMemoView : public TrpStretcheable {
 public:
  QStringList Memo;
  TrpHAlign HAlign = TrpHAlign::haLeft;
  TrpVAlign VAlign = TrpVAlign::vaTop;
  double GapX = 2;
  double GapY = 1;
  double LineSpacing = 2;
  double CharSpacing = 0;
  double ParagraphGap = 0;
  int Rotation = 0;
  bool WordWrap = true;
  bool WordBreak = false;
  bool AllowHTMLTags = false;
  bool RTLReading = false;
  bool Underlines = false;
  bool Wysiwyg = true;
  bool Clipped = true;
  bool AutoWidth = false;
  bool FirstParaBreak = false;
  bool LastParaBreak = false;
  TrpFormat DisplayFormat;
  TrpHighlight Highlight;
  bool AllowExpressions = true;
  // Where the engine takes the value from (template side); exporters do not read these.
  QString DataSet;  // the data set component's name
  QString DataSetName;
  QString DataField;
  // Set by the export loop before the object reaches a filter.
  int TotalPages = 0;
  int CopyNo = 1;

  // The memo's lines joined by carriage return and line feed.
  QString Text() const { return Memo.join(QStringLiteral("\r\n")); }
  // With wrap: the text as the shared text layout breaks it inside the box, tags removed,
  // lines joined by CR LF. Without: the memo text with the formatting tags removed.
  QString WrappedText(bool wrap) const;
};

class TrpMemoView : public TrpCustomMemoView { TALABA_REPORT_CLASS(TrpMemoView) };
class TrpSysMemoView : public TrpCustomMemoView { TALABA_REPORT_CLASS(TrpSysMemoView) };

class TrpCustomLineView : public TrpStretcheable {
  TALABA_REPORT_CLASS(TrpCustomLineView)
 public:
  bool Diagonal = false;
  bool ArrowStart = false;
  bool ArrowEnd = false;
  int ArrowLength = 20;
  int ArrowWidth = 5;
  bool ArrowSolid = false;
};

class TrpLineView : public TrpCustomLineView { TALABA_REPORT_CLASS(TrpLineView) };

class TrpShapeView : public TrpView {
  TALABA_REPORT_CLASS(TrpShapeView)
 public:
  TrpShapeKind Shape = TrpShapeKind::skRectangle;
  int Curve = 0;
};

class TrpPictureView : public TrpView {
  TALABA_REPORT_CLASS(TrpPictureView)
 public:
  TrpPictureView() { Color = clWhite; }
  TPicture Picture;
  bool Stretched = true;
  bool KeepAspectRatio = true;
  bool Center = false;
  bool Transparent = false;
  TColor TransparentColor = clWhite;
  bool HightQuality = false;
  bool AutoSize = false;
  QString FileLink;
  int ImageIndex = -1;
};

class TrpCheckBoxView : public TrpView {
  TALABA_REPORT_CLASS(TrpCheckBoxView)
 public:
  bool Checked = true;
  TrpCheckStyle CheckStyle = TrpCheckStyle::csCross;
  TrpUncheckStyle UncheckStyle = TrpUncheckStyle::usEmpty;
  TColor CheckColor = clBlack;
  QString Expression;  // template side: when set, its value decides Checked for each output
};

// Bands: the kind is the class. Template-side settings the engine uses live here too.
class TrpBand : public TrpReportComponent {
 public:
  bool ReprintOnNewPage = false;
  bool StartNewPage = false;
  bool PrintOnFirstPage = true;  // page headers: also on the first page
  QString Child;                 // name of a TrpChild band output right after this one
};

class TrpDataBand : public TrpBand {
 public:
  QString DataSet;  // the data set component's name
  QString DataSetName;
  int RowCount = 0;  // with no data set: the number of times the band is output
};

#define TALABA_BAND(Class, Base) \
  class Class : public Base {    \
    TALABA_REPORT_CLASS(Class)   \
  };
TALABA_BAND(TrpReportTitle, TrpBand)
TALABA_BAND(TrpReportSummary, TrpBand)
TALABA_BAND(TrpPageHeader, TrpBand)
TALABA_BAND(TrpPageFooter, TrpBand)
TALABA_BAND(TrpHeader, TrpBand)
TALABA_BAND(TrpFooter, TrpBand)
TALABA_BAND(TrpGroupHeader, TrpBand)
TALABA_BAND(TrpGroupFooter, TrpBand)
TALABA_BAND(TrpColumnHeader, TrpBand)
TALABA_BAND(TrpColumnFooter, TrpBand)
TALABA_BAND(TrpChild, TrpBand)
TALABA_BAND(TrpOverlay, TrpBand)
TALABA_BAND(TrpNullBand, TrpBand)
TALABA_BAND(TrpMasterData, TrpDataBand)
TALABA_BAND(TrpDetailData, TrpDataBand)
TALABA_BAND(TrpSubdetailData, TrpDataBand)
TALABA_BAND(TrpDataBand4, TrpDataBand)
TALABA_BAND(TrpDataBand5, TrpDataBand)
TALABA_BAND(TrpDataBand6, TrpDataBand)
#undef TALABA_BAND

class TrpPage : public TrpComponent {};

// The template's data page: holds data components only; it never reaches prepared pages.
class TrpDataPage : public TrpPage { TALABA_REPORT_CLASS(TrpDataPage) };

class TrpReportPage : public TrpPage {
  TALABA_REPORT_CLASS(TrpReportPage)
 public:
  TrpReportPage() { UpdateSize(); }

  double PaperWidth = 210;   // millimetres, in the page's orientation
  double PaperHeight = 297;
  int PaperSize = 9;         // 9 is A4, 256 a custom size
  TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
  double LeftMargin = 10, RightMargin = 10, TopMargin = 10, BottomMargin = 10;
  bool MirrorMargins = false;
  TColor Color = clNone;
  TrpFrame Frame;
  TPicture BackPicture;

  // Width and Height follow the paper: millimetres times 3.77953, rounded to whole pixels.
  void UpdateSize();
  // The printable area's size in pixels.
  double PrintableWidth() const;
  double PrintableHeight() const;
};

// Type tests used by the export loop and the filters.
template <class T>
const T* As(const TrpComponent* c) { return dynamic_cast<const T*>(c); }
template <class T>
T* As(TrpComponent* c) { return dynamic_cast<T*>(c); }
inline bool IsDataBand(const TrpComponent* c) { return dynamic_cast<const TrpDataBand*>(c) != nullptr; }

}  // namespace talaba
