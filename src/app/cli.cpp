#include "app/cli.h"

#include <QCoreApplication>
#include <cstdio>

namespace talaba {

int RunTalaba(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::fprintf(stderr, "talaba: not built yet\n");
  return 2;
}

}  // namespace talaba
