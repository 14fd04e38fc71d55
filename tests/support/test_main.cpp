// Test programs run with a QApplication on the offscreen platform, so widgets, fonts and
// painting behave as in the application. The cases find the source tree and the built
// executable through TALABA_SOURCE_DIR and TALABA_BINARY, which default to this build's.

#include <QApplication>
#include <gtest/gtest.h>

namespace {

void DefaultEnv(const char* name, const char* value) {
  if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
}

}  // namespace

int main(int argc, char** argv) {
  DefaultEnv("QT_QPA_PLATFORM", "offscreen");
  DefaultEnv("TALABA_SOURCE_DIR", TALABA_SOURCE_DIR_DEFAULT);
  DefaultEnv("TALABA_BINARY", TALABA_BINARY_DEFAULT);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
