/*
 * Compresses a byte string in one zlib call, using a buffer large enough for the worst case, and
 * raises Error on failure.
 */
#include "export/pdf/pdf_flate.h"

#include <zlib.h>

#include "core/error.h"

namespace talaba {

std::string Deflate(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                           reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 1);
  if (rc != Z_OK) throw Error(QStringLiteral("Flate compression failed (%1)").arg(rc));
  // compress2 replaced size with the length actually written.
  out.resize(size);
  return out;
}

}  // namespace talaba
