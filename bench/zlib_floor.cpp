// The floor of writing a PDF: only compressing its streams with zlib at level 1 and writing
// them out, nothing else. The streams are captured once from a file the exporter wrote without
// compression (every stream the exporter would compress: page contents, font programs,
// ToUnicode maps).
//
//   zlib_floor capture UNCOMPRESSED.pdf STREAMS   extract the streams (length-prefixed)
//   zlib_floor STREAMS OUTPUT                      compress each at level 1 and write them

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool ReadAll(const char* path, std::string& out) {
  File f(std::fopen(path, "rb"));
  if (!f) return false;
  char block[1 << 16];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f.get())) > 0) out.append(block, n);
  return !std::ferror(f.get());
}

// Each stream's bytes: the /Length of its dictionary, counted from the line after "stream".
int Capture(const char* pdfPath, const char* streamsPath) {
  std::string pdf;
  if (!ReadAll(pdfPath, pdf)) return std::perror(pdfPath), 1;
  File out(std::fopen(streamsPath, "wb"));
  if (!out) return std::perror(streamsPath), 1;
  const std::string_view marker = "\nstream\r\n";
  int count = 0;
  for (size_t at = pdf.find(marker); at != std::string::npos; at = pdf.find(marker, at + 1)) {
    const size_t dict = pdf.rfind("/Length ", at);
    if (dict == std::string::npos || at - dict > 400) continue;
    const std::uint32_t length = static_cast<std::uint32_t>(std::strtoul(pdf.c_str() + dict + 8, nullptr, 10));
    const size_t data = at + marker.size();
    if (data + length > pdf.size()) return std::fputs("damaged stream\n", stderr), 1;
    std::fwrite(&length, sizeof length, 1, out.get());
    std::fwrite(pdf.data() + data, 1, length, out.get());
    ++count;
  }
  std::printf("%d streams\n", count);
  return 0;
}

int Compress(const char* streamsPath, const char* outputPath) {
  std::string all;
  if (!ReadAll(streamsPath, all)) return std::perror(streamsPath), 1;
  File out(std::fopen(outputPath, "wb"));
  if (!out) return std::perror(outputPath), 1;
  std::vector<Bytef> packed;
  size_t at = 0;
  while (at + 4 <= all.size()) {
    std::uint32_t length;
    std::memcpy(&length, all.data() + at, 4);
    at += 4;
    uLongf size = compressBound(length);
    packed.resize(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(all.data() + at), length, 1) != Z_OK)
      return std::fputs("zlib failed\n", stderr), 1;
    std::fwrite(packed.data(), 1, size, out.get());
    at += length;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "capture") == 0) return Capture(argv[2], argv[3]);
  if (argc == 3) return Compress(argv[1], argv[2]);
  std::fputs("usage: zlib_floor capture UNCOMPRESSED.pdf STREAMS | zlib_floor STREAMS OUTPUT\n", stderr);
  return 2;
}
