#pragma once
// Navigation: the report's outline as bookmarks, and link annotations for views with an
// address (web addresses, "#anchor" and "@page" links). Links are numbered while their page is
// drawn and written with the outline at the end of the document.

#include <QString>
#include <string>
#include <vector>

namespace talaba {

class TrpPDFDocument;
class TrpPreparedPages;

// One written page: its prepared page index, its page object and its height in points.
struct TrpPDFPageRecord {
  int Index = 0;
  int Object = 0;
  double Height = 0;
};

struct TrpPDFAnnot {
  int Number = 0;
  std::string Rect;  // left bottom right top
  QString Address;   // web link: the address; empty for a page link
  bool HexAddress = false;
  bool PageLink = false;
  int DestPage = 0;  // prepared page index
  int DestY = 0;     // points
};

// The written form of a web address: "(" + u + ")" when it is printable ASCII with balanced
// parentheses, else "<" + UTF-16 hexadecimal + ">".
bool AddressNeedsHex(const QString& address);
std::string AddressText(const QString& address);

// The page object of a prepared page index among the written pages, or 0 when it was not written.
int PageObjectOf(const std::vector<TrpPDFPageRecord>& pages, int index);

// Builds and writes the bookmarks from the prepared pages' outline, keeping only items on
// written pages (with everything below them); returns the outline root's number or 0.
int WritePdfOutline(TrpPDFDocument& doc, TrpPreparedPages& prepared,
                    const std::vector<TrpPDFPageRecord>& pages);

// Writes every recorded annotation at its reserved number, in order of creation.
void WritePdfLinks(TrpPDFDocument& doc, const std::vector<TrpPDFAnnot>& links,
                   const std::vector<TrpPDFPageRecord>& pages);

}  // namespace talaba
