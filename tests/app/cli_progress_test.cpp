// The command line's progress line: rewritten in place, at most once per per cent, ended with a
// line break.

#include "app/cli_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace talaba {
namespace {

std::string Written(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  return s;
}

TEST(TerminalProgress, RewritesOneLineAndDrawsEachPerCentOnce) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    TrpTerminalProgress progress(f);
    progress.Start(2200, "Setting up rows", true, false);
    for (int i = 0; i < 2500; ++i) progress.Step();
    progress.SetMessage("Exporting page 7");
    progress.SetMessage("Exporting page 7");  // the same message is not drawn again
  }
  const std::string out = Written(f);
  std::fclose(f);
  size_t draws = 0;
  for (char c : out) draws += c == '\r';
  EXPECT_EQ(draws, 1 + 100 + 1);  // the start, each per cent up to 100, the new message
  EXPECT_NE(out.find("\rSetting up rows [##############################] 100%\033[K"), std::string::npos);
  EXPECT_NE(out.find("\rExporting page 7 [##############################] 100%\033[K\n"), std::string::npos);
  EXPECT_EQ(out.back(), '\n');
}

}  // namespace
}  // namespace talaba
