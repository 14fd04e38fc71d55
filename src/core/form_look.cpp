#include "core/form_look.h"

#include <QStringList>

#include "core/color.h"

namespace talaba {

QFont FormFont() {
  QFont font;
  // Where Tahoma is missing, fontconfig's substitute for it (a sans face) stands in.
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Sans Serif")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

QColor FormFaceColor() { return ToQColor(clBtnFace); }

}  // namespace talaba
