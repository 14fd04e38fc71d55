#pragma once
// Colours are 32-bit values with red in the low byte, then green, then blue. clNone means
// "no colour"; values with the top bit set name a system colour of the application palette.

#include <QColor>
#include <cstdint>

namespace talaba {

using TColor = std::uint32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clNavy = 0x800000;

// System colours: the top bit plus the index of the colour.
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clInfoBk = clSystemColor | 24;

inline bool IsSystemColor(TColor c) { return (c & clSystemColor) != 0; }

// Resolves system colours through the application palette; other values are returned as they
// are with the top byte cleared (so clNone gives 0xFFFFFF).
TColor ColorToRGB(TColor c);

inline int RedOf(TColor rgb) { return rgb & 0xFF; }
inline int GreenOf(TColor rgb) { return (rgb >> 8) & 0xFF; }
inline int BlueOf(TColor rgb) { return (rgb >> 16) & 0xFF; }
inline TColor RGBColor(int r, int g, int b) {
  return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

QColor ToQColor(TColor c);  // resolved, opaque
TColor FromQColor(const QColor& c);

}  // namespace talaba
