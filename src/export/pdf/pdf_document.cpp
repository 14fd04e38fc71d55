/*
 * Writes a PDF front to back through one buffered file while counting the bytes in position_.
 * Output passes through Text, so that count is the file offset AllocateObject and FixObjectOffset
 * store, and Finish turns the stored offsets into the cross-reference table. Finish comes after
 * the last object, then Close.
 */
#include "export/pdf/pdf_document.h"

#include <QFile>

#include "core/error.h"
#include "export/pdf/pdf_security.h"

namespace talaba {

std::string XrefOffsetText(long long offset) {
  std::string s = std::to_string(offset);
  if (s.size() < 10) s.insert(0, 10 - s.size(), '0');
  return s;
}

TrpPDFDocument::TrpPDFDocument(const QString& fileName) : fileName_(fileName) {
  file_.reset(std::fopen(QFile::encodeName(fileName).constData(), "wb"));
  if (!file_) throw Error(QStringLiteral("Cannot create file \"%1\"").arg(fileName));
  // Has to come before the first write. With 262144 bytes buffered, a full disk may not show until
  // Close.
  std::setvbuf(file_.get(), nullptr, _IOFBF, 1 << 18);
}

TrpPDFDocument::~TrpPDFDocument() = default;

void TrpPDFDocument::Text(std::string_view text) {
  if (!file_) return;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size())
    throw Error(QStringLiteral("Cannot write file \"%1\"").arg(fileName_));
  position_ += static_cast<long long>(text.size());
}

void TrpPDFDocument::Line(std::string_view text) {
  Text(text);
  Text("\r\n");
}

// The number is one-based and the offset is that of the next byte, so the object must be written
// at once, or FixObjectOffset called just before it is.
int TrpPDFDocument::AllocateObject() {
  offsets_.push_back(position_);
  return static_cast<int>(offsets_.size());
}

void TrpPDFDocument::FixObjectOffset(int number) { offsets_[number - 1] = position_; }

void TrpPDFDocument::StreamBody(int number, std::string_view data, bool lineEndAfterData) {
  Line("stream");
  if (security_ && !data.empty()) {
    // Encrypted in a copy of the same size, so the /Length the caller has already written stays
    // true.
    scratch_.assign(data);
    security_->EncryptInPlace(number, scratch_.data(), scratch_.size());
    Text(scratch_);
    scratch_.clear();
    scratch_.shrink_to_fit();
  } else {
    Text(data);
  }
  if (lineEndAfterData) Text("\r\n");
  Line("endstream");
  Line("endobj");
}

void TrpPDFDocument::Finish(int root, int info, const std::string& id, const std::string& extraTrailer) {
  const long long xref = position_;
  const int size = ObjectCount() + 1;
  std::string table;
  table.reserve(64 + 20 * offsets_.size());
  // Object 0 heads the free list, hence the extra one: 3 objects give "0 4" and /Size 4. An entry
  // must take exactly 20 bytes, CR LF included.
  table += "xref\r\n0 " + std::to_string(size) + "\r\n0000000000 65535 f\r\n";
  for (long long offset : offsets_) {
    table += XrefOffsetText(offset);
    table += " 00000 n\r\n";
  }
  Text(table);
  Line("trailer");
  Line("<<");
  Line("/Size " + std::to_string(size));
  Line("/Root " + std::to_string(root) + " 0 R");
  Line("/Info " + std::to_string(info) + " 0 R");
  Line("/ID [<" + id + "><" + id + ">]");
  Text(extraTrailer);
  Line(">>");
  Line("startxref");
  Line(std::to_string(xref));
  Line("%%EOF");
}

void TrpPDFDocument::Close() {
  if (!file_) return;
  // Released first, so a throw below cannot lead to a second fclose in the destructor.
  std::FILE* f = file_.release();
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) throw Error(QStringLiteral("Cannot write file \"%1\"").arg(fileName_));
}

}  // namespace talaba
