#include "core/font.h"

#include "core/units.h"

namespace talaba {

void TFont::SetSize(int points) {
  Size = points;
  Height = -MulDiv(points, 96, 72);
}

void TFont::SetHeight(int pixels) {
  Height = pixels;
  Size = MulDiv(pixels < 0 ? -pixels : pixels, 72, 96);
}

}  // namespace talaba
