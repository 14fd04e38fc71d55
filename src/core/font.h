#pragma once
// A report font as the report objects carry it: face name, size in points and height in
// pixels (kept in step), style set, colour and character set.

#include <QString>
#include <cstdint>

#include "core/color.h"

namespace talaba {

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

constexpr std::uint8_t DEFAULT_CHARSET = 1;
constexpr std::uint8_t OEM_CHARSET = 255;

struct TFont {
  QString Name = QStringLiteral("Arial");
  int Size = 10;     // points
  int Height = -13;  // pixels at 96 per inch; negative: the character (em) height
  TFontStyles Style = 0;
  TColor Color = clBlack;
  std::uint8_t Charset = DEFAULT_CHARSET;

  void SetSize(int points);
  void SetHeight(int pixels);
  // The em size in pixels at 96 per inch, the size at which text is laid out.
  int PixelSize() const { return Height < 0 ? -Height : Height; }
  bool Bold() const { return Style & fsBold; }
  bool Italic() const { return Style & fsItalic; }

  friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace talaba
