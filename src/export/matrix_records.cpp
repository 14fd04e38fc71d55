/*
 * Compares and hashes cell styles so that equal looks can share one, and holds the recorded
 * picture of a rasterised object. LookHash narrows the search and SameLook decides, so the two
 * must agree on which fields count.
 */
#include "export/matrix_records.h"

#include <QHash>
#include <cstring>
#include <functional>

namespace talaba {
namespace {

// Hashes a number so that values that compare equal hash equal (0 and -0).
std::size_t NumberHash(double v) {
  // -0 compares equal to 0 but has another sign bit, so both are set to plain 0 before the bits
  // are hashed.
  if (v == 0) v = 0;
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return std::hash<std::uint64_t>()(bits);
}

// The shifts of the seed make order count, so insets of 2 and 0 mix differently from 0 and 2.
void Mix(std::size_t& seed, std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}  // namespace

// A new style field that affects the look must be compared here, or differing cells would share
// one style.
bool SameLook(const TrpIEMStyle& a, const TrpIEMStyle& b) {
  return a.FontSpec.Size == b.FontSpec.Size && a.AlignH == b.AlignH && a.AlignV == b.AlignV &&
         a.FontSpec.Color == b.FontSpec.Color && a.FontSpec.Name == b.FontSpec.Name &&
         a.FontSpec.Style == b.FontSpec.Style && a.FrameSides == b.FrameSides &&
         a.FrameLineWidth == b.FrameLineWidth && a.FrameLineColor == b.FrameLineColor &&
         a.FrameLineStyle == b.FrameLineStyle && a.FillColor == b.FillColor &&
         a.ValueFormat.Kind == b.ValueFormat.Kind &&
         a.ValueFormat.DecimalSeparator == b.ValueFormat.DecimalSeparator &&
         a.ValueFormat.FormatStr == b.ValueFormat.FormatStr && a.LineGap == b.LineGap &&
         a.InsetX == b.InsetX && a.InsetY == b.InsetY && a.IndentFirst == b.IndentFirst &&
         a.LetterGap == b.LetterGap && a.FontCharset == b.FontCharset && a.BreakWords == b.BreakWords &&
         a.TextAngle == b.TextAngle && a.WrapWords == b.WrapWords && a.FillPattern == b.FillPattern;
}

// Leaving a compared field out costs only collisions; hashing one that SameLook ignores would
// separate equal looks.
std::size_t LookHash(const TrpIEMStyle& s) {
  std::size_t h = std::size_t(s.FontSpec.Size);
  // Each enum gets an 8-bit lane and the flags bits 48 and 49, which needs a 64-bit size_t.
  Mix(h, std::size_t(s.AlignH) | std::size_t(s.AlignV) << 8 | std::size_t(s.FrameSides) << 16 |
             std::size_t(s.FrameLineStyle) << 24 | std::size_t(s.FillPattern) << 32 |
             std::size_t(s.ValueFormat.Kind) << 40 | std::size_t(s.BreakWords) << 48 |
             std::size_t(s.WrapWords) << 49);
  Mix(h, std::size_t(s.FontSpec.Color) | std::size_t(s.FontSpec.Style) << 32);
  Mix(h, std::size_t(s.FrameLineColor) | std::size_t(s.FillColor) << 32);
  // Without the 32-bit step a negative charset would sign-extend over the angle's half.
  Mix(h, std::size_t(std::uint32_t(s.FontCharset)) | std::size_t(std::uint32_t(s.TextAngle)) << 32);
  Mix(h, qHash(s.FontSpec.Name));
  Mix(h, qHash(s.ValueFormat.DecimalSeparator));
  Mix(h, qHash(s.ValueFormat.FormatStr));
  Mix(h, NumberHash(s.FrameLineWidth));
  Mix(h, NumberHash(s.LineGap));
  Mix(h, NumberHash(s.InsetX));
  Mix(h, NumberHash(s.InsetY));
  Mix(h, NumberHash(s.IndentFirst));
  Mix(h, NumberHash(s.LetterGap));
  return h;
}

// Objects without a recording share one constant empty picture, so the reference is valid either
// way.
const TPicture& TrpIEMMetafile::Picture() const {
  static const TPicture empty;
  return picture_ ? *picture_ : empty;
}

// Replaces and frees any earlier picture; painting into the recording must have ended before it is
// moved in.
void TrpIEMMetafile::Assign(QPicture recording, int width, int height) {
  picture_ = std::make_unique<TPicture>(std::move(recording), width, height);
}

}  // namespace talaba
