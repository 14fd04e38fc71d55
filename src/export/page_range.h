#pragma once
// The page range text of the export dialogs and --pages: page numbers and ranges separated by
// commas ("1,3,5-12", "5-" up to the last page). Parsed against the report's page count into
// the set of pages to export.

#include <QString>
#include <vector>

namespace talaba {

class TrpPageSelection {
 public:
  // Whether the page with this one-based number is exported.
  bool Contains(int pageNumber) const;
  // True when the text named no page at all: then every page is exported. A text naming only
  // pages beyond the report is not empty; it selects nothing.
  bool Empty() const { return !listed_; }

 private:
  friend TrpPageSelection ParsePageNumbers(const QString& text, int pageCount);
  bool listed_ = false;
  std::vector<bool> pages_;  // index = page number - 1, for the report's pages only
};

// Raises Error "'%s' is not a valid integer value" for a number that is empty or not a whole
// number ("1,,3", "-3", "1a"). A range whose start is greater than its end adds no page.
TrpPageSelection ParsePageNumbers(const QString& text, int pageCount);

}  // namespace talaba
