/*
 * Finds the bidirectional level of each UTF-16 unit and puts runs into visual order. A quick scan
 * lets plain left-to-right text skip FriBidi; other text is turned into code points, resolved
 * there and its levels spread back over the units. Reordering takes one level per run, so a line
 * must already be cut where the level changes.
 */
#include "text/bidi.h"

#include <fribidi.h>

#include <algorithm>

namespace talaba {

bool HasRightToLeft(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x0590) continue;
    if ((u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF) ||
        u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
      return true;
    if (c.isHighSurrogate()) return true;  // scripts beyond the basic plane: let FriBidi decide
  }
  return false;
}

std::vector<std::uint8_t> BidiLevels(const QString& text, bool rtl) {
  const int n = static_cast<int>(text.size());
  // These paragraph levels are also the result for an empty text and when FriBidi reports failure
  // by returning 0.
  std::vector<std::uint8_t> levels(static_cast<size_t>(n), rtl ? 1 : 0);
  if (n == 0 || (!rtl && !HasRightToLeft(text))) return levels;

  // FriBidi works on code points; map each back to its UTF-16 units.
  std::vector<FriBidiChar> cps;
  std::vector<int> unitOf;
  cps.reserve(static_cast<size_t>(n));
  unitOf.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    char32_t c = text.at(i).unicode();
    unitOf.push_back(i);
    // A surrogate without its partner stays a code point of its own, so no unit is lost.
    if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      ++i;
    }
    cps.push_back(c);
  }
  const auto len = static_cast<FriBidiStrIndex>(cps.size());
  std::vector<FriBidiCharType> types(cps.size());
  std::vector<FriBidiBracketType> brackets(cps.size());
  std::vector<FriBidiLevel> cpLevels(cps.size());
  fribidi_get_bidi_types(cps.data(), len, types.data());
  fribidi_get_bracket_types(cps.data(), len, types.data(), brackets.data());
  FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, cpLevels.data()) == 0)
    return levels;
  // Each level covers the units up to the start of the next code point: for a letter, a surrogate
  // pair and a letter, unitOf is 0, 1, 3, and the pair's level goes to units 1 and 2.
  for (size_t k = 0; k < cps.size(); ++k) {
    const int unit = unitOf[k];
    const int next = k + 1 < cps.size() ? unitOf[k + 1] : n;
    for (int u = unit; u < next; ++u) levels[static_cast<size_t>(u)] = static_cast<std::uint8_t>(cpLevels[k]);
  }
  return levels;
}

std::vector<int> VisualOrder(const std::vector<std::uint8_t>& runLevels) {
  std::vector<int> order(runLevels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  if (runLevels.empty()) return order;
  const std::uint8_t highest = *std::max_element(runLevels.begin(), runLevels.end());
  // 255 stands for no odd level found; with even levels only, the runs keep their order.
  std::uint8_t lowestOdd = 255;
  for (std::uint8_t l : runLevels)
    if (l & 1) lowestOdd = std::min(lowestOdd, l);
  if (lowestOdd == 255) return order;
  // Levels are looked up through order because earlier passes have moved the runs. For levels 1,
  // 2, 2 the pass at 2 gives 0, 2, 1 and the pass at 1 reverses all of it to 1, 2, 0.
  for (int level = highest; level >= lowestOdd; --level) {
    size_t i = 0;
    while (i < order.size()) {
      if (runLevels[static_cast<size_t>(order[i])] < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order.size() && runLevels[static_cast<size_t>(order[j])] >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                   order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

}  // namespace talaba
