#pragma once
// The font and colour tables of an RTF document. Entries are registered while the document is
// planned and numbered by their position; the header writes them out.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

#include "core/color.h"

namespace talaba {

class RtfFontTable {
 public:
  // The font number of the face; a face met for the first time (letter case ignored) is appended
  // with the character set given, which it keeps.
  int FontIndex(const QString& face, int charset);
  // The table as lines, each kept below 255 characters.
  void Write(QByteArray& out) const;
  int Count() const { return static_cast<int>(faces_.size()); }

 private:
  struct Font {
    QString face;
    int charset;
  };
  std::vector<Font> faces_;
  QHash<QString, int> index_;  // face folded to lower case -> position
  QHash<QString, int> exact_;  // shortcut: a face as it was asked for -> position
};

class RtfColorTable {
 public:
  // "\redR\greenG\blueB;" of the colour, system colours resolved.
  static QByteArray ColorDefinition(TColor color);
  // The colour number of the colour (1 for the first registered; 0 is the automatic colour).
  int ColorIndex(TColor color);
  void Write(QByteArray& out) const;

 private:
  std::vector<QByteArray> definitions_;
  QHash<QByteArray, int> index_;
  QHash<TColor, int> byColor_;  // shortcut: the same colour value always gives the same number
};

// Appends "line" entries, starting a new line before one that would make it 255 characters or
// longer, closes the last line with "}" and writes CR LF after every line.
void WriteTableLines(QByteArray& out, const QByteArray& opening, const std::vector<QByteArray>& entries);

}  // namespace talaba
