#pragma once
// Prepared report files (*.tpr): the prepared pages with the templates they refer to, their
// outline and anchors. A file is a fixed header (magic, format version, sizes, CRC-32) and a
// zlib-compressed body. Reading checks everything it takes: a damaged or truncated file gives
// an Error and no pages.

#include <QByteArray>
#include <QString>
#include <memory>

#include "report/compact_pages.h"

namespace talaba {

// Saves compactly kept pages (those the engine makes); the file is replaced only when complete.
void SavePreparedPages(const TrpPreparedPages& pages, const QString& fileName);
std::unique_ptr<TrpCompactPages> LoadPreparedPages(const QString& fileName);

QByteArray WritePreparedPages(const TrpCompactPages& pages);
// name is the file's name in messages.
std::unique_ptr<TrpCompactPages> ReadPreparedPages(const QByteArray& file, const QString& name);
// Reads an uncompressed body; for the fuzzer, which should not stop at the checksum.
std::unique_ptr<TrpCompactPages> ReadPreparedBody(const QByteArray& body, const QString& name);

}  // namespace talaba
