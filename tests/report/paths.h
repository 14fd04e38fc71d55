#pragma once
// Where the tests find the source tree (templates, fixtures) and the talaba executable.

#include <QString>

namespace talaba::testing {

inline QString SourceDir() { return qEnvironmentVariable("TALABA_SOURCE_DIR", QStringLiteral(TALABA_TEST_SOURCE_DIR)); }
inline QString TalabaBinary() { return qEnvironmentVariable("TALABA_BINARY", QStringLiteral(TALABA_TEST_BINARY)); }
inline QString TemplatePath(const char* name) {
  return SourceDir() + QStringLiteral("/templates/") + QLatin1String(name);
}

}  // namespace talaba::testing
