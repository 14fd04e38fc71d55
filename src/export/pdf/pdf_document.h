#pragma once
// The document writer: the output file, object numbers with their byte offsets (the
// cross-reference list), stream objects, and the cross-reference table with the trailer. Objects
// go to the file as soon as they are complete; what stays in memory is one offset per object.

#include <QString>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace talaba {

class TrpPDFSecurity;

class TrpPDFDocument {
 public:
  // Creates the file, replacing an existing one; raises Error when it cannot be created.
  explicit TrpPDFDocument(const QString& fileName);
  ~TrpPDFDocument();

  // Set when the document is encrypted; streams and strings then use its object keys.
  void SetSecurity(const TrpPDFSecurity* security) { security_ = security; }
  const TrpPDFSecurity* Security() const { return security_; }

  void Text(std::string_view text);
  void Line(std::string_view text);
  long long Position() const { return position_; }

  // Appends the current position as the entry of a new object and returns its number.
  int AllocateObject();
  // Records the current position as the offset of an object numbered earlier.
  void FixObjectOffset(int number);
  int ObjectCount() const { return static_cast<int>(offsets_.size()); }
  long long Offset(int number) const { return offsets_[number - 1]; }

  // "stream", the data (encrypted with the object's key when the document is encrypted),
  // CR LF after the data when lineEndAfterData, then "endstream" and "endobj".
  void StreamBody(int number, std::string_view data, bool lineEndAfterData);

  // The cross-reference table, the trailer and the end of the file. extraTrailer holds lines
  // written after /ID (the encryption dictionary).
  void Finish(int root, int info, const std::string& id, const std::string& extraTrailer);
  // Flushes and closes the file; raises Error when data could not be written.
  void Close();

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  QString fileName_;
  long long position_ = 0;
  std::vector<long long> offsets_;
  const TrpPDFSecurity* security_ = nullptr;
  std::string scratch_;
};

// The 10-character offset text of a cross-reference entry: left-padded with "0".
std::string XrefOffsetText(long long offset);

}  // namespace talaba
