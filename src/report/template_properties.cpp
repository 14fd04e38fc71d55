/*
 * Turns the members of components, fonts, frames, formats, report settings and data sets into text
 * and back. Tables pair each property name with a function that writes the member and one that
 * reads it; a caller takes the table for an object through the accessors at the end and goes
 * through its entries. FindClass and DefaultOf make objects from the class list, and PropertiesOf
 * joins the shared property lists into one per class. Readers throw BadValue for text they do not
 * accept, before the member is assigned.
 */
#include "report/template_properties.h"

#include <QHash>
#include <QLocale>
#include <array>
#include <cmath>
#include <vector>

namespace talaba::tpl {
namespace {

// The position of a name is the enumerator's number, so each list must follow the enum's order
// without gaps. For TrpSilentMode, simReThrow is 2 and names[2] is "simReThrow". A new enumerator
// needs its name at the same place here.
template <class E>
struct EnumNames;
// std::array takes its size from the list, so a name can be added without keeping a count
// anywhere.
#define TALABA_ENUM_NAMES(E, ...)                                     \
  template <>                                                         \
  struct EnumNames<E> {                                               \
    static constexpr std::array names = {__VA_ARGS__};                \
  };
TALABA_ENUM_NAMES(TrpFrameStyle, "fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot", "fsDouble",
                  "fsAltDot", "fsSquare")
TALABA_ENUM_NAMES(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                  "bsBDiagonal", "bsCross", "bsDiagCross")
TALABA_ENUM_NAMES(TrpHAlign, "haLeft", "haRight", "haCenter", "haBlock")
TALABA_ENUM_NAMES(TrpVAlign, "vaTop", "vaBottom", "vaCenter")
TALABA_ENUM_NAMES(TrpStretchMode, "smDontStretch", "smActualHeight", "smMaxHeight")
TALABA_ENUM_NAMES(TrpFormatKind, "fkText", "fkNumeric", "fkDateTime", "fkBoolean")
TALABA_ENUM_NAMES(TrpShapeKind, "skRectangle", "skRoundRectangle", "skEllipse", "skTriangle", "skDiamond",
                  "skDiagonal1", "skDiagonal2")
TALABA_ENUM_NAMES(TrpCheckStyle, "csCross", "csCheck", "csLineCross", "csPlus")
TALABA_ENUM_NAMES(TrpUncheckStyle, "usEmpty", "usCross", "usLineCross", "usMinus")
TALABA_ENUM_NAMES(TPrinterOrientation, "poPortrait", "poLandscape")
TALABA_ENUM_NAMES(TrpSilentMode, "simMessageBoxes", "simSilent", "simReThrow")
TALABA_ENUM_NAMES(TrpFieldType, "ftString", "ftInteger", "ftFloat", "ftDate", "ftDateTime", "ftBoolean")
#undef TALABA_ENUM_NAMES

template <class E>
QString WriteEnum(E v) {
  // at() throws for a number that has no name, where plain indexing would read past the array.
  return QString::fromLatin1(EnumNames<E>::names.at(static_cast<std::size_t>(v)));
}

// The inverse of WriteEnum: the index of the matching name becomes the value. The match is exact,
// so "hacenter" is refused for "haCenter".
template <class E>
E ReadEnum(const QString& text) {
  const auto& names = EnumNames<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (text == QLatin1String(names[i])) return static_cast<E>(i);
  // The list of permitted names is put together only once the search has failed, to tell the user
  // what could stand there.
  QStringList all;
  for (const char* n : names) all << QString::fromLatin1(n);
  throw BadValue{QStringLiteral("\"%1\" is not one of %2").arg(text, all.join(QStringLiteral(", ")))};
}

// Sets of flags written as their member names separated by commas.
template <class Set, std::size_t N>
QString WriteSet(Set v, const std::array<const char*, N>& names) {
  // Bit i stands for names[i]: the value 5 has bits 0 and 2 set and gives "fsBold,fsUnderline"
  // with the font style names. No bits give an empty text, and bits from N upwards are left out.
  QStringList parts;
  for (std::size_t i = 0; i < N; ++i)
    if (v & (1u << i)) parts << QString::fromLatin1(names[i]);
  return parts.join(QLatin1Char(','));
}

// Rebuilds the bits that WriteSet wrote: "fsBold, fsItalic" gives 1 | 2 = 3. Order does not
// matter, and a repeated name sets the same bit again.
template <class Set, std::size_t N>
Set ReadSet(const QString& text, const std::array<const char*, N>& names) {
  Set v = 0;
  // Skipping empty parts lets an empty text mean the empty set; without it the single empty part
  // would be refused as an unknown member.
  for (const QString& raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString part = raw.trimmed();
    std::size_t i = 0;
    while (i < N && part != QLatin1String(names[i])) ++i;
    if (i == N) throw BadValue{QStringLiteral("\"%1\" is not a member of the set").arg(part)};
    v |= static_cast<Set>(1u << i);
  }
  return v;
}

// The order fixes the bits in both lists: fsBold is bit 0 and fsStrikeOut bit 3, with the value 8.
// Reordering the names would change the meaning of values already held.
constexpr std::array<const char*, 4> kFontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr std::array<const char*, 4> kFrameTypeNames = {"ftLeft", "ftRight", "ftTop", "ftBottom"};

// A colour name and its value, with red in the lowest byte and blue in the third, the reverse of
// the #RRGGBB notation.
struct NamedColor {
  const char* name;
  TColor value;
};
// Both directions search this table from the top, so if two names share a value, WriteColor gives
// the earlier one while ReadColor accepts both. clMaroon, 0x000080, is a red of 128; clTeal,
// 0x808000, is blue and green.
constexpr NamedColor kColors[] = {
    {"clNone", clNone},       {"clBlack", clBlack},       {"clWhite", clWhite},     {"clRed", clRed},
    {"clGreen", clGreen},     {"clBlue", clBlue},         {"clGray", clGray},       {"clSilver", clSilver},
    {"clYellow", clYellow},   {"clNavy", clNavy},         {"clMaroon", 0x000080},   {"clOlive", 0x008080},
    {"clPurple", 0x800080},   {"clTeal", 0x808000},       {"clLime", 0x00FF00},     {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},     {"clWindow", clWindow},     {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText},
    {"clBtnText", clBtnText}, {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
    {"clInfoBk", clInfoBk},
};

// The pass-through pair lets text members use the same property macros as the converted ones.
QString WriteString(const QString& s) { return s; }
QString ReadString(const QString& s) { return s; }
QString WriteLines(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }
// An empty text gives a list with one empty line, not an empty list. A trailing line break
// likewise gives a last empty line.
QStringList ReadLines(const QString& text) { return text.split(QLatin1Char('\n')); }
// The range is checked before the cast, which would otherwise turn 256 into 0 and -1 into 255.
quint8 ReadByte(const QString& text) {
  const int v = ReadInt(text);
  if (v < 0 || v > 255) throw BadValue{QStringLiteral("%1 is not a byte value (0 to 255)").arg(v)};
  return static_cast<quint8>(v);
}
QString WriteByte(quint8 v) { return WriteInt(v); }
// For sizes and margins: zero is accepted, a negative number is not. ReadDouble has already
// refused text that is no finite number.
double ReadLength(const QString& text) {
  const double v = ReadDouble(text);
  if (v < 0) throw BadValue{QStringLiteral("%1 is negative").arg(text)};
  return v;
}
QString WriteLength(double v) { return WriteDouble(v); }
QString WriteButtons(const QStringList& b) { return b.join(QLatin1Char(',')); }
// Accepts only the known button names and keeps their order as written, repeated names included. A
// new button must be added to this list before a template can name it.
QStringList ReadButtons(const QString& text) {
  static const QStringList known = {
      QStringLiteral("pbPrint"),     QStringLiteral("pbLoad"),      QStringLiteral("pbSave"),
      QStringLiteral("pbExport"),    QStringLiteral("pbZoom"),      QStringLiteral("pbFind"),
      QStringLiteral("pbOutline"),   QStringLiteral("pbPageSetup"), QStringLiteral("pbTools"),
      QStringLiteral("pbEdit"),      QStringLiteral("pbNavigator"), QStringLiteral("pbExportQuick"),
      QStringLiteral("pbNoClose")};
  QStringList out;
  for (const QString& raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString b = raw.trimmed();
    if (!known.contains(b)) throw BadValue{QStringLiteral("\"%1\" is not a preview button").arg(b)};
    out << b;
  }
  return out;
}

// One property of a member: Kind names the pair WriteKind / ReadKind.
#define TALABA_PROP(T, Class, Field, Kind)                                              \
  Property<T> {                                                                         \
    #Field, [](const T& o) { return Write##Kind(static_cast<const Class&>(o).Field); }, \
        [](T& o, const QString& v) { static_cast<Class&>(o).Field = Read##Kind(v); }    \
  }
// The macro casts the component to Class without a check, so an entry may be used only on objects
// of that class or one derived from it; PropertiesOf sees to that by choosing lists by class. Kind
// may carry template arguments: Enum<TrpHAlign> becomes WriteEnum<TrpHAlign> and
// ReadEnum<TrpHAlign>.
#define C_PROP(Class, Field, Kind) TALABA_PROP(TrpComponent, Class, Field, Kind)

using CProps = std::vector<Property<TrpComponent>>;

// This list and those down to kDataPage are the building blocks that PropertiesOf joins. They must
// stand above any use of it during static initialization, since it copies them on its first call.
const CProps kName = {C_PROP(TrpComponent, Name, String)};
const CProps kGeometry = {C_PROP(TrpComponent, Left, Double), C_PROP(TrpComponent, Top, Double),
                          C_PROP(TrpComponent, Width, Double), C_PROP(TrpComponent, Height, Double)};
const CProps kReportComponent = {C_PROP(TrpReportComponent, OutlineText, String),
                                 C_PROP(TrpReportComponent, OutlineLevel, Int),
                                 C_PROP(TrpReportComponent, Anchor, String)};
const CProps kView = {C_PROP(TrpView, Color, Color),         C_PROP(TrpView, BrushStyle, Enum<TBrushStyle>),
                      C_PROP(TrpView, Printable, Bool),      C_PROP(TrpView, Visible, Bool),
                      C_PROP(TrpView, URL, String),          C_PROP(TrpView, TagStr, String),
                      C_PROP(TrpView, ShowHint, Bool),       C_PROP(TrpView, Hint, String)};
const CProps kStretcheable = {C_PROP(TrpStretcheable, StretchMode, Enum<TrpStretchMode>)};
// The first entry is written out by hand because its property name, Text, differs from the member,
// Memo, whose lines are joined with line breaks into one text.
const CProps kMemo = {
    Property<TrpComponent>{
        "Text", [](const TrpComponent& o) { return WriteLines(static_cast<const TrpCustomMemoView&>(o).Memo); },
        [](TrpComponent& o, const QString& v) { static_cast<TrpCustomMemoView&>(o).Memo = ReadLines(v); }},
    C_PROP(TrpCustomMemoView, HAlign, Enum<TrpHAlign>),
    C_PROP(TrpCustomMemoView, VAlign, Enum<TrpVAlign>),
    C_PROP(TrpCustomMemoView, GapX, Double),
    C_PROP(TrpCustomMemoView, GapY, Double),
    C_PROP(TrpCustomMemoView, LineSpacing, Double),
    C_PROP(TrpCustomMemoView, CharSpacing, Double),
    C_PROP(TrpCustomMemoView, ParagraphGap, Double),
    C_PROP(TrpCustomMemoView, Rotation, Int),
    C_PROP(TrpCustomMemoView, WordWrap, Bool),
    C_PROP(TrpCustomMemoView, WordBreak, Bool),
    C_PROP(TrpCustomMemoView, AllowHTMLTags, Bool),
    C_PROP(TrpCustomMemoView, RTLReading, Bool),
    C_PROP(TrpCustomMemoView, Underlines, Bool),
    C_PROP(TrpCustomMemoView, Wysiwyg, Bool),
    C_PROP(TrpCustomMemoView, Clipped, Bool),
    C_PROP(TrpCustomMemoView, AutoWidth, Bool),
    C_PROP(TrpCustomMemoView, FirstParaBreak, Bool),
    C_PROP(TrpCustomMemoView, LastParaBreak, Bool),
    C_PROP(TrpCustomMemoView, AllowExpressions, Bool),
    C_PROP(TrpCustomMemoView, DataSet, String),
    C_PROP(TrpCustomMemoView, DataSetName, String),
    C_PROP(TrpCustomMemoView, DataField, String),
};
const CProps kLine = {C_PROP(TrpCustomLineView, Diagonal, Bool),    C_PROP(TrpCustomLineView, ArrowStart, Bool),
                      C_PROP(TrpCustomLineView, ArrowEnd, Bool),    C_PROP(TrpCustomLineView, ArrowLength, Int),
                      C_PROP(TrpCustomLineView, ArrowWidth, Int),   C_PROP(TrpCustomLineView, ArrowSolid, Bool)};
const CProps kShape = {C_PROP(TrpShapeView, Shape, Enum<TrpShapeKind>), C_PROP(TrpShapeView, Curve, Int)};
const CProps kPicture = {
    C_PROP(TrpPictureView, Stretched, Bool),    C_PROP(TrpPictureView, KeepAspectRatio, Bool),
    C_PROP(TrpPictureView, Center, Bool),       C_PROP(TrpPictureView, Transparent, Bool),
    C_PROP(TrpPictureView, TransparentColor, Color), C_PROP(TrpPictureView, HightQuality, Bool),
    C_PROP(TrpPictureView, AutoSize, Bool),     C_PROP(TrpPictureView, FileLink, String),
    C_PROP(TrpPictureView, ImageIndex, Int)};
const CProps kCheckBox = {C_PROP(TrpCheckBoxView, Checked, Bool),
                          C_PROP(TrpCheckBoxView, CheckStyle, Enum<TrpCheckStyle>),
                          C_PROP(TrpCheckBoxView, UncheckStyle, Enum<TrpUncheckStyle>),
                          C_PROP(TrpCheckBoxView, CheckColor, Color), C_PROP(TrpCheckBoxView, Expression, String)};
const CProps kBand = {C_PROP(TrpBand, ReprintOnNewPage, Bool), C_PROP(TrpBand, StartNewPage, Bool),
                      C_PROP(TrpBand, PrintOnFirstPage, Bool), C_PROP(TrpBand, Child, String)};
// Holds just what a data band adds; PropertiesOf puts kBand in front of it.
const CProps kDataBand = {C_PROP(TrpDataBand, DataSet, String), C_PROP(TrpDataBand, DataSetName, String),
                          C_PROP(TrpDataBand, RowCount, Int)};
// Paper sizes and margins are read as lengths, so a negative one is refused, while kGeometry lets
// Left and Top be negative.
const CProps kReportPage = {
    C_PROP(TrpReportPage, PaperWidth, Length),   C_PROP(TrpReportPage, PaperHeight, Length),
    C_PROP(TrpReportPage, PaperSize, Int),       C_PROP(TrpReportPage, Orientation, Enum<TPrinterOrientation>),
    C_PROP(TrpReportPage, LeftMargin, Length),   C_PROP(TrpReportPage, TopMargin, Length),
    C_PROP(TrpReportPage, RightMargin, Length),  C_PROP(TrpReportPage, BottomMargin, Length),
    C_PROP(TrpReportPage, MirrorMargins, Bool),  C_PROP(TrpReportPage, Color, Color)};
// Used in place of kGeometry: a data page has a size but no position, and the size may not be
// negative.
const CProps kDataPage = {C_PROP(TrpComponent, Width, Length), C_PROP(TrpComponent, Height, Length)};

// Gives every class a creating function of the same type, so that kClasses can hold them side by
// side.
template <class T>
std::unique_ptr<TrpComponent> Make() {
  return std::make_unique<T>();
}

// The classes that can be made by name. Each name must be what the class's ClassName() returns,
// because PropertiesOf and DefaultOf look objects up by it. TrpNullBand has no entry, so FindClass
// does not find it and both of those functions treat it separately.
const ClassInfo kClasses[] = {
    {"TrpReportPage", Role::Page, Make<TrpReportPage>},
    {"TrpDataPage", Role::Page, Make<TrpDataPage>},
    {"TrpReportTitle", Role::Band, Make<TrpReportTitle>},
    {"TrpReportSummary", Role::Band, Make<TrpReportSummary>},
    {"TrpPageHeader", Role::Band, Make<TrpPageHeader>},
    {"TrpPageFooter", Role::Band, Make<TrpPageFooter>},
    {"TrpHeader", Role::Band, Make<TrpHeader>},
    {"TrpFooter", Role::Band, Make<TrpFooter>},
    {"TrpGroupHeader", Role::Band, Make<TrpGroupHeader>},
    {"TrpGroupFooter", Role::Band, Make<TrpGroupFooter>},
    {"TrpColumnHeader", Role::Band, Make<TrpColumnHeader>},
    {"TrpColumnFooter", Role::Band, Make<TrpColumnFooter>},
    {"TrpChild", Role::Band, Make<TrpChild>},
    {"TrpOverlay", Role::Band, Make<TrpOverlay>},
    {"TrpMasterData", Role::Band, Make<TrpMasterData>},
    {"TrpDetailData", Role::Band, Make<TrpDetailData>},
    {"TrpSubdetailData", Role::Band, Make<TrpSubdetailData>},
    {"TrpDataBand4", Role::Band, Make<TrpDataBand4>},
    {"TrpDataBand5", Role::Band, Make<TrpDataBand5>},
    {"TrpDataBand6", Role::Band, Make<TrpDataBand6>},
    {"TrpMemoView", Role::View, Make<TrpMemoView>},
    {"TrpSysMemoView", Role::View, Make<TrpSysMemoView>},
    {"TrpCustomLineView", Role::View, Make<TrpCustomLineView>},
    {"TrpLineView", Role::View, Make<TrpLineView>},
    {"TrpShapeView", Role::View, Make<TrpShapeView>},
    {"TrpPictureView", Role::View, Make<TrpPictureView>},
    {"TrpCheckBoxView", Role::View, Make<TrpCheckBoxView>},
};

// The lists are copied one after the other, so the order of the arguments is the order in which
// callers meet the properties.
CProps Join(std::initializer_list<const CProps*> parts) {
  CProps all;
  for (const CProps* p : parts) all.insert(all.end(), p->begin(), p->end());
  return all;
}

// The table is built once, on the first call, and looked up by class name afterwards. A class
// added to kClasses gets its properties from the chain of type tests below; one that passes none
// of them gets an empty list.
const CProps& PropertiesOf(const TrpComponent& c) {
  static const QHash<QString, CProps> table = [] {
    QHash<QString, CProps> t;
    const CProps memo = Join({&kName, &kGeometry, &kReportComponent, &kView, &kStretcheable, &kMemo});
    const CProps line = Join({&kName, &kGeometry, &kReportComponent, &kView, &kStretcheable, &kLine});
    const CProps band = Join({&kName, &kGeometry, &kReportComponent, &kBand});
    const CProps dataBand = Join({&kName, &kGeometry, &kReportComponent, &kBand, &kDataBand});
    for (const ClassInfo& info : kClasses) {
      // A throwaway object of the class lets the type tests decide which lists apply, so kClasses
      // need not name them.
      const std::unique_ptr<TrpComponent> probe = info.create();
      CProps props;
      // The order of the tests matters: TrpDataBand comes before TrpBand, because a data band
      // passes both and would otherwise lose DataSet, DataSetName and RowCount.
      if (As<TrpReportPage>(probe.get())) props = Join({&kName, &kReportPage});
      else if (As<TrpDataPage>(probe.get())) props = Join({&kName, &kDataPage});
      else if (As<TrpDataBand>(probe.get())) props = dataBand;
      else if (As<TrpBand>(probe.get())) props = band;
      else if (As<TrpCustomMemoView>(probe.get())) props = memo;
      else if (As<TrpCustomLineView>(probe.get())) props = line;
      else if (As<TrpShapeView>(probe.get())) props = Join({&kName, &kGeometry, &kReportComponent, &kView, &kShape});
      else if (As<TrpPictureView>(probe.get()))
        props = Join({&kName, &kGeometry, &kReportComponent, &kView, &kPicture});
      else if (As<TrpCheckBoxView>(probe.get()))
        props = Join({&kName, &kGeometry, &kReportComponent, &kView, &kCheckBox});
      t.insert(QString::fromLatin1(info.name), props);
    }
    // The engine's own band class has the band's attributes, for prepared report files.
    t.insert(QStringLiteral("TrpNullBand"), band);
    return t;
  }();
  // Returned by reference for a class that is not in the table, so it has to outlive the call.
  static const CProps none;
  const auto it = table.find(QString::fromLatin1(c.ClassName()));
  return it == table.end() ? none : *it;
}

// For plain structs the object is already of the class that has the member, so the cast in the
// property does nothing.
#define F_PROP(T, Field, Kind) TALABA_PROP(T, T, Field, Kind)

// Size and Height are read through SetSize and SetHeight rather than assigned, so whatever those
// setters keep in step is not bypassed. Reading goes through the same table order as writing when
// a caller follows the table.
const std::vector<Property<TFont>> kFont = {
    F_PROP(TFont, Name, String),
    Property<TFont>{"Size", [](const TFont& f) { return WriteInt(f.Size); },
                    [](TFont& f, const QString& v) { f.SetSize(ReadInt(v)); }},
    Property<TFont>{"Height", [](const TFont& f) { return WriteInt(f.Height); },
                    [](TFont& f, const QString& v) { f.SetHeight(ReadInt(v)); }},
    Property<TFont>{"Style", [](const TFont& f) { return WriteFontStyles(f.Style); },
                    [](TFont& f, const QString& v) { f.Style = ReadSet<TFontStyles>(v, kFontStyleNames); }},
    F_PROP(TFont, Color, Color),
    F_PROP(TFont, Charset, Byte),
};

// Color, Style and Width go through the frame's setters, while Typ and the shadow members are
// assigned directly. Turning one of the first three into F_PROP would skip its setter. Both widths
// refuse negative numbers.
const std::vector<Property<TrpFrame>> kFrame = {
    Property<TrpFrame>{"Typ", [](const TrpFrame& f) { return WriteFrameTypes(f.Typ); },
                       [](TrpFrame& f, const QString& v) { f.Typ = ReadSet<TrpFrameTypes>(v, kFrameTypeNames); }},
    Property<TrpFrame>{"Color", [](const TrpFrame& f) { return WriteColor(f.Color); },
                       [](TrpFrame& f, const QString& v) { f.SetColor(ReadColor(v)); }},
    Property<TrpFrame>{"Style", [](const TrpFrame& f) { return WriteEnum(f.Style); },
                       [](TrpFrame& f, const QString& v) { f.SetStyle(ReadEnum<TrpFrameStyle>(v)); }},
    Property<TrpFrame>{"Width", [](const TrpFrame& f) { return WriteDouble(f.Width); },
                       [](TrpFrame& f, const QString& v) { f.SetWidth(ReadLength(v)); }},
    F_PROP(TrpFrame, DropShadow, Bool),
    F_PROP(TrpFrame, ShadowWidth, Length),
    F_PROP(TrpFrame, ShadowColor, Color),
};

// One side's own line settings, assigned member by member without setters.
const std::vector<Property<TrpFrameLine>> kFrameLine = {
    F_PROP(TrpFrameLine, Color, Color), F_PROP(TrpFrameLine, Style, Enum<TrpFrameStyle>),
    F_PROP(TrpFrameLine, Width, Length)};

const std::vector<Property<TrpFormat>> kFormat = {
    F_PROP(TrpFormat, Kind, Enum<TrpFormatKind>), F_PROP(TrpFormat, FormatStr, String),
    F_PROP(TrpFormat, DecimalSeparator, String), F_PROP(TrpFormat, ThousandSeparator, String)};

const std::vector<Property<TrpHighlight>> kHighlight = {
    F_PROP(TrpHighlight, Active, Bool), F_PROP(TrpHighlight, Color, Color), F_PROP(TrpHighlight, Condition, String)};

// Path may lead into a nested struct: PreviewOptions.Zoom serves both as the property name
// "PreviewOptions.Zoom" and as the member s.PreviewOptions.Zoom. Renaming a member therefore
// renames the property in the files.
#define S_PROP(Path, Kind)                                                               \
  Property<TrpReportSettings> {                                                          \
    #Path, [](const TrpReportSettings& s) { return Write##Kind(s.Path); },               \
        [](TrpReportSettings& s, const QString& v) { s.Path = Read##Kind(v); }           \
  }

// ScriptText, Datasets and Variables have no entry here, so code that only follows this table does
// not carry them.
const std::vector<Property<TrpReportSettings>> kSettings = {
    S_PROP(Name, String),
    S_PROP(Version, String),
    S_PROP(DotMatrixReport, Bool),
    S_PROP(IniFile, String),
    S_PROP(Preview, String),
    S_PROP(PreviewOptions.Buttons, Buttons),
    S_PROP(PreviewOptions.Zoom, Double),
    S_PROP(PreviewOptions.OutlineVisible, Bool),
    S_PROP(PreviewOptions.OutlineWidth, Double),
    S_PROP(PreviewOptions.ThumbnailVisible, Bool),
    S_PROP(PrintOptions.Printer, String),
    S_PROP(PrintOptions.PrintOnSheet, Int),
    S_PROP(ReportOptions.Name, String),
    S_PROP(ReportOptions.CreateDate, Double),
    S_PROP(ReportOptions.LastChange, Double),
    S_PROP(ScriptLanguage, String),
    S_PROP(Style, String),
    S_PROP(OldStyleProgress, Bool),
    S_PROP(ShowProgress, Bool),
    S_PROP(DoublePass, Bool),
    S_PROP(PrintIfEmpty, Bool),
    S_PROP(SilentMode, SilentMode),
};

// FieldAliases is a list of pairs and not part of this table.
const std::vector<Property<TrpDBDataset>> kDBDataset = {
    F_PROP(TrpDBDataset, Name, String), F_PROP(TrpDBDataset, UserName, String),
    F_PROP(TrpDBDataset, DataSource, String), F_PROP(TrpDBDataset, CloseDataSource, Bool),
    F_PROP(TrpDBDataset, BCDToCurrency, Bool)};

}  // namespace

// Writes the fewest digits that read back as the same double, so 0.1 stays "0.1" and saving again
// does not drift. The decimal separator is a point whatever the system's locale.
QString WriteDouble(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

double ReadDouble(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) throw BadValue{QStringLiteral("\"%1\" is not a number").arg(text)};
  return v;
}

QString WriteInt(int v) { return QString::number(v); }

// Numbers beyond the range of int are refused rather than wrapped: "3000000000" fails, and so does
// "1.0".
int ReadInt(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) throw BadValue{QStringLiteral("\"%1\" is not a whole number").arg(text)};
  return v;
}

QString WriteBool(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

// Upper and lower case are both accepted, but surrounding spaces are not, unlike in the number
// readers.
bool ReadBool(const QString& text) {
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  throw BadValue{QStringLiteral("\"%1\" is not True or False").arg(text)};
}

// Prefers a name, then #RRGGBB, then the raw value. 0x123456 has no name and holds red 0x56 in its
// lowest byte, so it becomes "#563412".
QString WriteColor(TColor c) {
  for (const NamedColor& n : kColors)
    if (n.value == c) return QString::fromLatin1(n.name);
  if (c <= 0xFFFFFF)
    return QStringLiteral("#%1%2%3")
        .arg(RedOf(c), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(c), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(c), 2, 16, QLatin1Char('0'))
        .toUpper();
  // A value with anything in its top byte does not fit #RRGGBB and is written whole: 0x01ABCDEF
  // gives "$01ABCDEF", with its bytes not reordered.
  return QStringLiteral("$%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}

// Reads the three forms WriteColor makes. "#FF8000" is split into red 255, green 128 and blue 0
// before RGBColor puts them in TColor's order, while the digits after $ are taken as the value
// itself.
TColor ReadColor(const QString& text) {
  for (const NamedColor& n : kColors)
    if (text == QLatin1String(n.name)) return n.value;
  bool ok = false;
  // The length is checked first, so short forms such as "#FFF" are refused instead of being read
  // as a small number.
  if (text.size() == 7 && text.startsWith(QLatin1Char('#'))) {
    const uint rgb = text.mid(1).toUInt(&ok, 16);
    if (ok) return RGBColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  } else if (text.size() == 9 && text.startsWith(QLatin1Char('$'))) {
    const uint v = text.mid(1).toUInt(&ok, 16);
    if (ok) return v;
  }
  throw BadValue{QStringLiteral("\"%1\" is not a colour (a name such as clBlack, #RRGGBB or $XXXXXXXX)").arg(text)};
}

// These named functions give other files access to the enum and set templates, which are local to
// this one.
QString WriteFontStyles(TFontStyles s) { return WriteSet(s, kFontStyleNames); }
QString WriteFrameTypes(TrpFrameTypes t) { return WriteSet(t, kFrameTypeNames); }
QString WriteSilentMode(TrpSilentMode m) { return WriteEnum(m); }
TrpSilentMode ReadSilentMode(const QString& text) { return ReadEnum<TrpSilentMode>(text); }
QString WriteFieldType(TrpFieldType t) { return WriteEnum(t); }
TrpFieldType ReadFieldType(const QString& text) { return ReadEnum<TrpFieldType>(text); }

// Null for an unknown name, which the caller must check. The pointer leads into a constant table
// and stays valid while the program runs.
const ClassInfo* FindClass(const QString& name) {
  for (const ClassInfo& info : kClasses)
    if (name == QLatin1String(info.name)) return &info;
  return nullptr;
}

// Goes by the object's type and not by kClasses, so it also answers for classes without an entry
// there. Whatever is neither page nor band counts as a view.
Role RoleOf(const TrpComponent& c) {
  if (As<TrpPage>(&c)) return Role::Page;
  if (As<TrpBand>(&c)) return Role::Band;
  return Role::View;
}

// The span depends on the class of c, and its entries cast without a check, so use them only on
// objects of that same class. It refers to a table that is never changed after it is built.
std::span<const Property<TrpComponent>> ComponentProperties(const TrpComponent& c) { return PropertiesOf(c); }
std::span<const Property<TFont>> FontProperties() { return kFont; }
std::span<const Property<TrpFrame>> FrameProperties() { return kFrame; }
std::span<const Property<TrpFrameLine>> FrameLineProperties() { return kFrameLine; }
std::span<const Property<TrpFormat>> FormatProperties() { return kFormat; }
std::span<const Property<TrpHighlight>> HighlightProperties() { return kHighlight; }
std::span<const Property<TrpReportSettings>> SettingsProperties() { return kSettings; }
std::span<const Property<TrpDBDataset>> DBDatasetProperties() { return kDBDataset; }

// Makes a new object of c's class with the values its constructor gives, copying nothing from c.
// TrpNullBand is made directly because kClasses does not list it; another unlisted class gives
// null.
std::unique_ptr<TrpComponent> DefaultOf(const TrpComponent& c) {
  if (As<TrpNullBand>(&c)) return std::make_unique<TrpNullBand>();
  const ClassInfo* info = FindClass(QString::fromLatin1(c.ClassName()));
  return info ? info->create() : nullptr;
}

}  // namespace talaba::tpl
