// The floor of writing a file: its finished bytes read and written out again, in large blocks.
//
//   write_floor FINISHED OUTPUT

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: write_floor FINISHED OUTPUT\n", stderr);
    return 2;
  }
  std::string bytes;
  {
    File in(std::fopen(argv[1], "rb"));
    if (!in) return std::perror(argv[1]), 1;
    char block[1 << 16];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, in.get())) > 0) bytes.append(block, n);
  }
  File out(std::fopen(argv[2], "wb"));
  if (!out) return std::perror(argv[2]), 1;
  constexpr size_t kBlock = 1 << 20;
  for (size_t at = 0; at < bytes.size(); at += kBlock)
    if (std::fwrite(bytes.data() + at, 1, std::min(kBlock, bytes.size() - at), out.get()) == 0)
      return std::perror(argv[2]), 1;
  return 0;
}
