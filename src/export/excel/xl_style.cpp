/*
 * Checks and stores the properties of named cell styles. Each setter first hands the text of the
 * assignment to the application's Call, then tests the value where not every value is allowed, and
 * only then writes the style's look, so a refused value leaves the look as it was. Font and
 * interior objects hold no settings of their own but write into the style they were made from, so
 * they must not outlive it.
 */
#include "export/excel/xl_style.h"

#include "export/excel/xl_application.h"
#include "export/excel/xl_codes.h"

namespace talaba {
namespace {

// Must not return: SetOrientation relies on this, as degrees would have no value after a refused
// code.
[[noreturn]] void Refuse(XlApplication& app, const char* property, const char* object) {
  app.Fail(QStringLiteral("Unable to set the %1 property of the %2 class")
               .arg(QLatin1String(property), QLatin1String(object)));
}

bool ValidColor(int rgb) { return rgb >= 0 && rgb <= 0xFFFFFF; }

}  // namespace

void XlStyle::Call(const QString& member, const QString& value) {
  app_.Call([&] { return name_ + u'.' + member + QStringLiteral(" = ") + value; });
}

void XlFont::SetBold(bool on) {
  style_.Call(QStringLiteral("Font.Bold"), XlBool(on));
  style_.look_.bold = on;
}

void XlFont::SetItalic(bool on) {
  style_.Call(QStringLiteral("Font.Italic"), XlBool(on));
  style_.look_.italic = on;
}

void XlFont::SetUnderline(bool on) {
  style_.Call(QStringLiteral("Font.Underline"), XlBool(on));
  style_.look_.underline = on;
}

void XlFont::SetName(const QString& name) {
  style_.Call(QStringLiteral("Font.Name"), u'"' + name + u'"');
  if (name.trimmed().isEmpty() || name.size() > 31) Refuse(style_.app_, "Name", "Font");
  style_.look_.fontName = name;
}

void XlFont::SetSize(double points) {
  style_.Call(QStringLiteral("Font.Size"), QString::number(points));
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(points >= 1 && points <= 409)) Refuse(style_.app_, "Size", "Font");
  style_.look_.fontSize = points;
}

void XlFont::SetColor(int rgb) {
  style_.Call(QStringLiteral("Font.Color"), QString::number(rgb));
  if (!ValidColor(rgb)) Refuse(style_.app_, "Color", "Font");
  style_.look_.fontColor = TColor(rgb);
}

void XlInterior::SetColor(int rgb) {
  style_.Call(QStringLiteral("Interior.Color"), QString::number(rgb));
  if (!ValidColor(rgb)) Refuse(style_.app_, "Color", "Interior");
  // The flag alone tells a white fill from no fill, since fillColor is white from the start.
  style_.look_.hasFill = true;
  style_.look_.fillColor = TColor(rgb);
}

void XlStyle::SetOrientation(int code) {
  Call(QStringLiteral("Orientation"), QString::number(code));
  int degrees;
  // Codes end as degrees: 45 stays 45, while xlUpward and the plain angle 90 are both stored as
  // 90, so the two looks compare equal.
  if (code >= -90 && code <= 90)
    degrees = code;
  else if (code == xl::xlHorizontal)
    degrees = 0;
  else if (code == xl::xlUpward)
    degrees = 90;
  else if (code == xl::xlDownward)
    degrees = -90;
  else if (code == xl::xlVertical)
    degrees = 255;
  else
    Refuse(app_, "Orientation", "Style");
  look_.orientation = degrees;
}

void XlStyle::SetVerticalAlignment(int code) {
  Call(QStringLiteral("VerticalAlignment"), QString::number(code));
  switch (code) {
    case xl::xlTop:
    case xl::xlBottom:
    case xl::xlCenter:
    case xl::xlJustify:
    case xl::xlDistributed:
      look_.vertical = code;
      return;
    default:
      Refuse(app_, "VerticalAlignment", "Style");
  }
}

void XlStyle::SetHorizontalAlignment(int code) {
  Call(QStringLiteral("HorizontalAlignment"), QString::number(code));
  switch (code) {
    case xl::xlGeneral:
    case xl::xlLeft:
    case xl::xlRight:
    case xl::xlCenter:
    case xl::xlJustify:
    case xl::xlDistributed:
      look_.horizontal = code;
      return;
    default:
      Refuse(app_, "HorizontalAlignment", "Style");
  }
}

XlStyles::XlStyles(XlApplication& app) : app_(app) {
  styles_.emplace_back(app_, QStringLiteral("Normal"));
  index_.insert(QStringLiteral("Normal"), 0);
}

XlStyle& XlStyles::Add(const QString& name) {
  app_.Call([&] { return QStringLiteral("Styles.Add(\"%1\")").arg(name); });
  if (name.trimmed().isEmpty() || name.size() > 255 || index_.contains(name))
    app_.Fail(QStringLiteral("Add method of Styles class failed"));
  // The size before the append is the new style's index, so the first style added gets 1, after
  // Normal at 0.
  index_.insert(name, static_cast<int>(styles_.size()));
  return styles_.emplace_back(app_, name);
}

int XlStyles::Find(const QString& name) const { return index_.value(name, -1); }

}  // namespace talaba
