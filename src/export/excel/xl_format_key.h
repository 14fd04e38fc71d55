#pragma once
// What makes a cell's format when the workbook is saved: its named style, borders, number
// format and wrapping. Equal keys share one format of the file.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace talaba {

struct XlFormatKey {
  std::int32_t style;
  std::uint16_t borders;
  std::uint16_t numberFormat;
  bool wrap;
  friend bool operator==(const XlFormatKey&, const XlFormatKey&) = default;
};

struct XlFormatKeyHash {
  std::size_t operator()(const XlFormatKey& k) const {
    const std::uint64_t v = (std::uint64_t(std::uint32_t(k.style)) << 33) | (std::uint64_t(k.borders) << 17) |
                            (std::uint64_t(k.numberFormat) << 1) | std::uint64_t(k.wrap);
    return std::hash<std::uint64_t>()(v);
  }
};

}  // namespace talaba
