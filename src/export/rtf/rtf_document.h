#pragma once
// Writes the export matrix, after its grid is built, as one RTF document: header with the font
// and colour tables and the document information, one section per report page, one table row per
// grid row. Rows are written as they are made, so the document streams to its file.

#include <QDateTime>
#include <QIODevice>
#include <QString>

#include "export/picture/picture_type.h"

namespace talaba {

class TrpIEMatrix;
class TrpProgress;

struct RtfDocumentOptions {
  QString Title;
  QString Author;
  QDateTime CreationTime;
  TrpPictureType PictureType = TrpPictureType::gpPNG;
  bool ExportPageBreaks = true;
  bool ExportPictures = true;
  bool AutoSize = false;
  enum class Mode { hfText, hfPrint, hfNone } HeaderFooterMode = Mode::hfText;
};

// Writes the whole document to the device. The progress, when given, is started with one step per
// row and a cancel there ends each pass early with the groups still closed. Raises Error when the
// device refuses a write.
void WriteRtfDocument(TrpIEMatrix& matrix, const RtfDocumentOptions& options, QIODevice& out,
                      TrpProgress* progress);

}  // namespace talaba
