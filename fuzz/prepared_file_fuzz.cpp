// Fuzz target for the prepared report reader. The first byte chooses the layer: even values
// feed a whole file (header, checksum, packed body), odd values an unpacked body, so that the
// fuzzer reaches the record checks behind the checksum too.

#include <cstddef>
#include <cstdint>

#include "core/error.h"
#include "report/prepared_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  try {
    const auto pages = (data[0] & 1) ? talaba::ReadPreparedBody(input, QStringLiteral("fuzz.tpr"))
                                     : talaba::ReadPreparedPages(input, QStringLiteral("fuzz.tpr"));
    for (int i = 0; i < pages->PageCount(); ++i) pages->PageAt(i);
  } catch (const talaba::Error&) {
  }
  return 0;
}
