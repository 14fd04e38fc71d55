#pragma once
// Named cell styles of the workbook model: Styles.Add("S0") makes a style based on Normal whose
// font, interior, orientation and alignment are then set one property at a time. On saving, a
// cell's style becomes its cell format.

#include <QHash>
#include <QString>
#include <deque>

#include "core/color.h"

namespace talaba {

class XlApplication;

struct XlStyleLook {
  bool bold = false, italic = false, underline = false;
  QString fontName = QStringLiteral("Calibri");
  double fontSize = 11;
  TColor fontColor = 0;  // red in the low byte
  bool hasFill = false;
  TColor fillColor = clWhite;
  int orientation = 0;  // degrees -90 ... 90, or 255 for letters stacked downwards
  int horizontal = 1;   // alignment codes, as put
  int vertical = -4107;
  friend bool operator==(const XlStyleLook&, const XlStyleLook&) = default;
};

class XlStyle;

class XlFont {
 public:
  explicit XlFont(XlStyle& style) : style_(style) {}
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetName(const QString& name);
  void SetSize(double points);
  void SetColor(int rgb);

 private:
  XlStyle& style_;
};

class XlInterior {
 public:
  explicit XlInterior(XlStyle& style) : style_(style) {}
  void SetColor(int rgb);

 private:
  XlStyle& style_;
};

class XlStyle {
 public:
  XlStyle(XlApplication& app, QString name) : app_(app), name_(std::move(name)) {}
  const QString& Name() const { return name_; }
  const XlStyleLook& Look() const { return look_; }

  XlFont Font() { return XlFont(*this); }
  XlInterior Interior() { return XlInterior(*this); }
  void SetOrientation(int code);
  void SetVerticalAlignment(int code);
  void SetHorizontalAlignment(int code);

 private:
  friend class XlFont;
  friend class XlInterior;
  void Call(const QString& member, const QString& value);

  XlApplication& app_;
  QString name_;
  XlStyleLook look_;
};

class XlStyles {
 public:
  explicit XlStyles(XlApplication& app);
  // A new style of that name, based on Normal; an existing name raises Error.
  XlStyle& Add(const QString& name);
  // The index of the named style (0 is Normal), or -1.
  int Find(const QString& name) const;
  const XlStyle& At(int index) const { return styles_[index]; }
  int Count() const { return static_cast<int>(styles_.size()); }

 private:
  XlApplication& app_;
  std::deque<XlStyle> styles_;  // references stay valid as styles are added
  QHash<QString, int> index_;
};

}  // namespace talaba
