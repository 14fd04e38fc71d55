#pragma once
// Appending little-endian integers, as the Windows file formats store them.

#include <QByteArray>
#include <cstdint>

namespace talaba {

inline void PutLE(QByteArray& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void Put16(QByteArray& out, std::uint32_t v) { PutLE(out, v, 2); }
inline void Put32(QByteArray& out, std::uint32_t v) { PutLE(out, v, 4); }
inline void PutS32(QByteArray& out, std::int32_t v) { PutLE(out, static_cast<std::uint32_t>(v), 4); }

}  // namespace talaba
