#pragma once
// The report's prepared pages as the preview, printing and the export loop read them: a page
// count, a fresh page tree per request, the outline of headings and the named anchors.

#include <QString>
#include <memory>
#include <vector>

#include "report/objects.h"

namespace talaba {

struct TrpOutlineNode {
  QString Text;
  int Page = 0;     // zero-based
  double Top = 0;   // pixels from the top of the page
  std::vector<TrpOutlineNode> Children;
};

struct TrpAnchor {
  QString Name;
  int Page = 0;
  double Top = 0;
};

class TrpPreparedPages {
 public:
  virtual ~TrpPreparedPages() = default;

  virtual int PageCount() const = 0;
  // A new page object for the zero-based index, owned by the caller; the tree is made afresh
  // on every call, so changes a reader makes to it are not kept.
  virtual std::unique_ptr<TrpReportPage> PageAt(int index) const = 0;

  // Whether the named anchor exists; when it does, its page index and top.
  bool AnchorPage(const QString& name, int* page, double* top) const;
  void AddAnchor(TrpAnchor anchor) { anchors_.push_back(std::move(anchor)); }
  const std::vector<TrpAnchor>& Anchors() const { return anchors_; }

  // The outline, walked one level at a time.
  TrpOutlineNode& Outline() { return outline_; }
  const TrpOutlineNode& Outline() const { return outline_; }
  void OutlineRoot() { level_.clear(); }
  int OutlineCount() const { return static_cast<int>(CurrentLevel().Children.size()); }
  void OutlineItem(int i, QString* text, int* page, double* top) const;
  void OutlineDown(int i);
  void OutlineUp();

  // The page the preview showed when printing started; "Current page" exports it.
  int CurrentPage = 0;

 protected:
  void ClearNavigation();

 private:
  const TrpOutlineNode& CurrentLevel() const;

  TrpOutlineNode outline_;
  std::vector<int> level_;  // child indexes from the root to the current level
  std::vector<TrpAnchor> anchors_;
};

// Prepared pages held as whole page trees; for tests and small reports.
class TrpPageList : public TrpPreparedPages {
 public:
  int PageCount() const override { return static_cast<int>(pages_.size()); }
  std::unique_ptr<TrpReportPage> PageAt(int index) const override;
  TrpReportPage* Append(std::unique_ptr<TrpReportPage> page);
  void Clear();

 private:
  std::vector<std::unique_ptr<TrpReportPage>> pages_;
};

}  // namespace talaba
