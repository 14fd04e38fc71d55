#include "text/raw_font.h"

#include <QHash>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "text/font_data.h"
#include "text/font_face.h"

namespace talaba {

QRawFont RawFontFor(const FontFace& face, double pixelSize) {
  static std::mutex mutex;
  static QHash<int, QRawFont> base;                   // per face, loaded once
  static std::map<std::pair<int, long>, QRawFont> sized;  // per face and size in 1/64 pixel
  constexpr size_t kSizedLimit = 512;
  std::lock_guard<std::mutex> lock(mutex);
  const long size64 = std::lround(pixelSize * 64);
  const auto key = std::make_pair(face.id(), size64);
  if (auto it = sized.find(key); it != sized.end()) return it->second;
  auto b = base.find(face.id());
  if (b == base.end()) {
    // A face of a collection is loaded from its own sfnt: Qt reads the first face of a file.
    const QByteArray program = face.faceIndex() == 0 ? face.fileData() : FaceSfnt(face);
    b = base.insert(face.id(), QRawFont(program, 12, QFont::PreferNoHinting));
  }
  QRawFont raw = *b;
  raw.setPixelSize(size64 / 64.0);
  if (sized.size() >= kSizedLimit) sized.clear();
  sized.emplace(key, raw);
  return raw;
}

}  // namespace talaba
