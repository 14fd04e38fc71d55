#include "core/form_look.h"

#include <QStringList>

#include "core/color.h"

namespace talaba {

QFont FormFont() {
  QFont font;
  // Tahoma first; fontconfig's sans face stands in where it is missing.
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

QColor FormFaceColor() { return ToQColor(clBtnFace); }

}  // namespace talaba
