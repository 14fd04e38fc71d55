// Fuzz target for the template reader: any bytes are read as a template or refused.

#include <cstddef>
#include <cstdint>

#include "core/error.h"
#include "report/template_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    talaba::ReadTemplate(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                         QStringLiteral("fuzz.xml"));
  } catch (const talaba::Error&) {
  }
  return 0;
}
