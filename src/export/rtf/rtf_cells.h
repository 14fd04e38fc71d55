#pragma once
// The content of one RTF table cell: a text cell with its character and paragraph formatting, or
// a picture cell; and the border words of a cell definition.

#include <QByteArray>

#include "export/rtf/rtf_document.h"

namespace talaba {

class RtfColorTable;
class RtfFontTable;
class TrpIEMatrix;
class TrpIEMObject;
class TrpIEMStyle;

class RtfCellWriter {
 public:
  RtfCellWriter(TrpIEMatrix& matrix, const RtfDocumentOptions& options, RtfFontTable& fonts,
                RtfColorTable& colors)
      : matrix_(matrix), options_(options), fonts_(fonts), colors_(colors) {}

  // The colours of the expanded formatting tags of a tagged text, registered in item order.
  void RegisterTagColors(const TrpIEMObject& o);
  QByteArray CellBorders(const TrpIEMStyle& s);
  // Appends the cell's content: a text cell when the object has text, else a picture cell.
  void AppendContent(QByteArray& out, const TrpIEMObject& o, double rowHeightFactor);

 private:
  void AppendTextCell(QByteArray& out, const TrpIEMObject& o, double factor);
  void AppendTaggedText(QByteArray& out, const TrpIEMObject& o);
  void AppendPictureCell(QByteArray& out, const TrpIEMObject& o);
  void AppendPictureForm(QByteArray& out, const TrpIEMObject& o);
  void AppendBitmapForm(QByteArray& out, const TrpIEMObject& o);

  TrpIEMatrix& matrix_;
  const RtfDocumentOptions& options_;
  RtfFontTable& fonts_;
  RtfColorTable& colors_;
};

// The Windows metafile header, setup records and the head of the stretch-DIB record that carry a
// bitmap of bw x bh pixels whose BMP file image is fileSize bytes long, as one line of hex digits.
QByteArray BitmapMetafileHead(quint32 fileSize, int bw, int bh);

}  // namespace talaba
