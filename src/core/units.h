#pragma once
// Report lengths are pixels at 96 per inch, held as double.

#include <cmath>

namespace talaba {

constexpr double kPixelsPerMm = 3.77953;  // the engine's constant, not 96 / 25.4
constexpr double kPointsPerPixel = 0.75;  // 72 / 96
constexpr double kTwipsPerPixel = 15.0;   // 1440 / 96
constexpr double kScreenPpi = 96.0;

inline double MmToPixels(double mm) { return mm * kPixelsPerMm; }
inline double PixelsToPoints(double px) { return px * kPointsPerPixel; }

// Nearest integer with halves to even, under the default rounding mode.
inline double RoundHalfEven(double v) { return std::nearbyint(v); }
inline int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }

// Integer a * b / c rounded to nearest, halves away from zero, as screen font sizes are scaled.
inline int MulDiv(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  long long d = c;
  if (d < 0) { p = -p; d = -d; }
  return static_cast<int>(p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d));
}

}  // namespace talaba
