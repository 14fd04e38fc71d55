#pragma once
// Bidirectional levels with FriBidi and the reordering of a line's runs into visual order.

#include <QString>
#include <cstdint>
#include <vector>

namespace talaba {

// One level for every UTF-16 code unit of the text (both units of a surrogate pair get the
// level of their character). The paragraph direction is given, not guessed: right to left
// when rtl is set, else left to right. A text without right-to-left characters in a
// left-to-right paragraph is all level 0 without calling FriBidi.
std::vector<std::uint8_t> BidiLevels(const QString& text, bool rtl);

// The visual order of runs from their levels (the reversal of every maximal sequence of runs
// at a level or higher, from the highest level down to the lowest odd level). Returns the
// run indexes from left to right.
std::vector<int> VisualOrder(const std::vector<std::uint8_t>& runLevels);

// True when the text holds a character of a right-to-left script (Hebrew, Arabic, Syriac,
// Thaana, N'Ko, ... and their presentation forms) or an explicit directional mark.
bool HasRightToLeft(const QString& text);

}  // namespace talaba
