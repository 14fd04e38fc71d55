#include "text/raw_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "text/font_data.h"
#include "text/font_face.h"

namespace talaba {
namespace {

QByteArray HeadTable(const FontFace& face) {
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face.ftFace(), TTAG_head, 0, nullptr, &length) != 0 || length == 0) return {};
  QByteArray head(static_cast<qsizetype>(length), '\0');
  if (FT_Load_Sfnt_Table(face.ftFace(), TTAG_head, 0, reinterpret_cast<FT_Byte*>(head.data()), &length) != 0)
    return {};
  return head;
}

// The face as a font of Qt's font database. Painters that record or print (PDF output, print
// queues) embed such a font and keep the text as text; a font made from bytes alone has no file
// behind it and comes out as outlines. The face is taken only when Qt resolves the very same
// font program (same head table, which holds the font's checksum and dates).
QRawFont FromDatabase(const FontFace& face) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  static QHash<QString, bool> registered;
  if (!registered.contains(face.path()))
    registered.insert(face.path(), QFontDatabase::addApplicationFont(face.path()) >= 0);
  FT_Face ft = face.ftFace();
  if (!ft->family_name) return {};
  QFont font(QString::fromUtf8(ft->family_name));
  if (ft->style_name) font.setStyleName(QString::fromUtf8(ft->style_name));
  font.setPixelSize(12);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::NoFontMerging);
  QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid() || raw.fontTable("head") != HeadTable(face)) return {};
  return raw;
}

}  // namespace

QRawFont RawFontFor(const FontFace& face, double pixelSize) {
  static std::mutex mutex;
  static QHash<int, QRawFont> base;                       // per face, loaded once
  static std::map<std::pair<int, long>, QRawFont> sized;  // per face and size in 1/64 pixel
  constexpr size_t kSizedLimit = 512;
  std::lock_guard<std::mutex> lock(mutex);
  const long size64 = std::lround(pixelSize * 64);
  const auto key = std::make_pair(face.id(), size64);
  if (auto it = sized.find(key); it != sized.end()) return it->second;
  auto b = base.find(face.id());
  if (b == base.end()) {
    QRawFont raw = FromDatabase(face);
    if (!raw.isValid()) {
      // A face of a collection is loaded from its own sfnt: Qt reads the first face of data.
      const QByteArray program = face.faceIndex() == 0 ? face.fileData() : FaceSfnt(face);
      raw = QRawFont(program, 12, QFont::PreferNoHinting);
    }
    b = base.insert(face.id(), raw);
  }
  QRawFont raw = *b;
  raw.setPixelSize(size64 / 64.0);
  if (sized.size() >= kSizedLimit) sized.clear();
  sized.emplace(key, raw);
  return raw;
}

}  // namespace talaba
