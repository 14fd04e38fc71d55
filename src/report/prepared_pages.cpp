/*
 * Answers anchor and outline queries and keeps whole page trees for TrpPageList. The outline is
 * walked through level_, a path of child indexes that OutlineDown extends and OutlineUp shortens;
 * CurrentLevel follows it again from the root on every call.
 */
#include "report/prepared_pages.h"

#include "core/error.h"

namespace talaba {

bool TrpPreparedPages::AnchorPage(const QString& name, int* page, double* top) const {
  for (const TrpAnchor& a : anchors_) {
    if (a.Name != name) continue;
    if (page) *page = a.Page;
    if (top) *top = a.Top;
    return true;
  }
  return false;
}

// With level_ = {2, 0} this is the first child of the root's third child. The indexes are not
// checked here, so the outline must not shrink while level_ points into it.
const TrpOutlineNode& TrpPreparedPages::CurrentLevel() const {
  const TrpOutlineNode* node = &outline_;
  for (int i : level_) node = &node->Children[i];
  return *node;
}

void TrpPreparedPages::OutlineItem(int i, QString* text, int* page, double* top) const {
  const TrpOutlineNode& item = CurrentLevel().Children.at(i);
  if (text) *text = item.Text;
  if (page) *page = item.Page;
  if (top) *top = item.Top;
}

void TrpPreparedPages::OutlineDown(int i) {
  if (i < 0 || i >= OutlineCount()) throw Error(QStringLiteral("outline item %1 does not exist").arg(i));
  level_.push_back(i);
}

void TrpPreparedPages::OutlineUp() {
  if (!level_.empty()) level_.pop_back();
}

void TrpPreparedPages::ClearNavigation() {
  outline_ = TrpOutlineNode();
  level_.clear();
  anchors_.clear();
  CurrentPage = 0;
}

// Hands out a clone, so the kept page stays as it was appended.
std::unique_ptr<TrpReportPage> TrpPageList::PageAt(int index) const {
  if (index < 0 || index >= PageCount()) throw Error(QStringLiteral("page %1 does not exist").arg(index + 1));
  std::unique_ptr<TrpComponent> copy = pages_[index]->CloneTree();
  return std::unique_ptr<TrpReportPage>(static_cast<TrpReportPage*>(copy.release()));
}

TrpReportPage* TrpPageList::Append(std::unique_ptr<TrpReportPage> page) {
  pages_.push_back(std::move(page));
  return pages_.back().get();
}

void TrpPageList::Clear() {
  pages_.clear();
  ClearNavigation();
}

}  // namespace talaba
