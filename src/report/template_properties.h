#pragma once
// The properties of template objects by name, with their text forms: one table that the
// template reader and writer and the prepared report file share, so every property is read and
// written the same way.

#include <QString>
#include <memory>
#include <span>

#include "core/font.h"
#include "report/objects.h"
#include "report/template.h"

namespace talaba::tpl {

// A value that cannot be read; the reader adds the file and line.
struct BadValue {
  QString message;
};

template <class T>
struct Property {
  const char* name;
  QString (*get)(const T&);
  void (*set)(T&, const QString&);  // throws BadValue
};

// Text forms of single values.
QString WriteDouble(double v);
double ReadDouble(const QString& text);
QString WriteInt(int v);
int ReadInt(const QString& text);
QString WriteBool(bool v);
bool ReadBool(const QString& text);
QString WriteColor(TColor c);
TColor ReadColor(const QString& text);
QString WriteFontStyles(TFontStyles s);
QString WriteFrameTypes(TrpFrameTypes t);
QString WriteSilentMode(TrpSilentMode m);
TrpSilentMode ReadSilentMode(const QString& text);
QString WriteFieldType(TrpFieldType t);
TrpFieldType ReadFieldType(const QString& text);

// What a component may hold in a template.
enum class Role : std::uint8_t { Page, Band, View };

struct ClassInfo {
  const char* name;
  Role role;
  std::unique_ptr<TrpComponent> (*create)();
};

// The classes a template may name; nullptr for an unknown name.
const ClassInfo* FindClass(const QString& name);
Role RoleOf(const TrpComponent& c);

// The attributes of a component (its class's and all its bases'), in writing order.
std::span<const Property<TrpComponent>> ComponentProperties(const TrpComponent& c);
std::span<const Property<TFont>> FontProperties();
std::span<const Property<TrpFrame>> FrameProperties();
std::span<const Property<TrpFrameLine>> FrameLineProperties();
std::span<const Property<TrpFormat>> FormatProperties();
std::span<const Property<TrpHighlight>> HighlightProperties();
std::span<const Property<TrpReportSettings>> SettingsProperties();
std::span<const Property<TrpDBDataset>> DBDatasetProperties();

// A fresh object of the same class, holding the class's defaults.
std::unique_ptr<TrpComponent> DefaultOf(const TrpComponent& c);

}  // namespace talaba::tpl
