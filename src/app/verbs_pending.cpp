// Verbs whose work is not built yet; each developer removes its own when the verb lands.

#include <cstdio>

#include "app/verbs.h"

namespace talaba {
namespace {

int NotAvailable() {
  std::fputs("error: not available yet\n", stderr);
  return 1;
}

}  // namespace

int RunPrepareVerb(const QStringList&) { return NotAvailable(); }

}  // namespace talaba
