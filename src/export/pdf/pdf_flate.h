#pragma once
// Flate compression of streams: zlib format at level 1, the fastest.

#include <string>
#include <string_view>

namespace talaba {

std::string Deflate(std::string_view data);

}  // namespace talaba
