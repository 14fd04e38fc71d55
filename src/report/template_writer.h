#pragma once
// Writes report templates in the format that template_reader.h reads. Properties are written
// when they differ from the class's defaults (fonts: from the parent's font), pictures are
// embedded as base64 PNG (bitmaps) or recorded pictures.

#include <QByteArray>
#include <QString>

#include "report/template.h"

namespace talaba {

QByteArray WriteTemplate(const TrpTemplate& tpl);
void SaveTemplate(const TrpTemplate& tpl, const QString& fileName);

}  // namespace talaba
