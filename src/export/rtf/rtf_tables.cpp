/*
 * Numbers fonts and colours as they are first asked for and later writes them out as the header
 * groups of an RTF document. Each table pairs an ordered list, whose positions give the numbers,
 * with two hashes that find known entries. Entries are only appended, so a number once handed out
 * stays valid. Write must follow the last registration, or the text would use numbers the header
 * lacks.
 */
#include "export/rtf/rtf_tables.h"

namespace talaba {

// If "Arial" comes first it gets 0; "ARIAL" then misses exact_, is found in index_ as "arial", and
// gets 0 too. The second call's charset is ignored.
int RtfFontTable::FontIndex(const QString& face, int charset) {
  if (auto known = exact_.constFind(face); known != exact_.constEnd()) return known.value();
  const QString key = face.toLower();
  auto it = index_.constFind(key);
  int number;
  if (it != index_.constEnd()) {
    number = it.value();
  } else {
    number = Count();
    faces_.push_back({face, charset});
    index_.insert(key, number);
  }
  exact_.insert(face, number);
  return number;
}

void RtfFontTable::Write(QByteArray& out) const {
  std::vector<QByteArray> entries;
  entries.reserve(faces_.size());
  for (size_t i = 0; i < faces_.size(); ++i)
    entries.push_back("{\\f" + QByteArray::number(qulonglong(i)) + "\\fcharset" +
                      QByteArray::number(faces_[i].charset) + " " + faces_[i].face.toUtf8() + "}");
  WriteTableLines(out, "{\\fonttbl", entries);
}

QByteArray RtfColorTable::ColorDefinition(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return "\\red" + QByteArray::number(RedOf(rgb)) + "\\green" + QByteArray::number(GreenOf(rgb)) + "\\blue" +
         QByteArray::number(BlueOf(rgb)) + ";";
}

int RtfColorTable::ColorIndex(TColor color) {
  auto known = byColor_.constFind(color);
  if (known != byColor_.constEnd()) return known.value();
  const QByteArray definition = ColorDefinition(color);
  int number;
  // Different TColor values can resolve to the same RGB, for example a system colour and a plain
  // one; looking up the definition gives them one shared entry.
  auto it = index_.constFind(definition);
  if (it != index_.constEnd()) {
    number = it.value();
  } else {
    definitions_.push_back(definition);
    // Taken after the push, so the first colour gets 1. Number 0 is the empty entry made by the
    // lone ";" in the opening that Write passes.
    number = static_cast<int>(definitions_.size());
    index_.insert(definition, number);
  }
  byColor_.insert(color, number);
  return number;
}

void RtfColorTable::Write(QByteArray& out) const { WriteTableLines(out, "{\\colortbl;", definitions_); }

void WriteTableLines(QByteArray& out, const QByteArray& opening, const std::vector<QByteArray>& entries) {
  QByteArray line = opening;
  for (const QByteArray& entry : entries) {
    // Entries are never split: with 250 characters pending, an entry of 5 would reach 255 and
    // starts the next line instead.
    if (line.size() + entry.size() >= 255) {
      out += line;
      out += "\r\n";
      line = entry;
    } else {
      line += entry;
    }
  }
  line += "}";
  out += line;
  out += "\r\n";
}

}  // namespace talaba
