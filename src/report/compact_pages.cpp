/*
 * Keeps prepared pages as flat arrays of page, band and object records and rebuilds one page's
 * component tree on request. A page holds the index of its first band and a count, and a band does
 * the same for its objects, so records must arrive in order: BeginPage, then each AddBand followed
 * by its objects, then EndPage. Prototype numbers in the records are positions in the TrpLooks the
 * page refers to, which AddLooks registers and numbers.
 */
#include "report/compact_pages.h"

#include <algorithm>

#include "core/error.h"
#include "report/expression.h"

namespace talaba {
namespace {

// A parent goes in before its children. The positions become the numbers stored in records, so a
// different walk would make saved records point at other objects.
void Collect(const TrpComponent& c, std::vector<const TrpComponent*>& out) {
  out.push_back(&c);
  for (const auto& child : c.Objects()) Collect(*child, out);
}

template <class T>
std::unique_ptr<T> CloneAs(const TrpComponent& c) {
  // The cast is unchecked: the caller must know that the prototype really is a T.
  std::unique_ptr<TrpComponent> copy = c.Clone();
  return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

}  // namespace

TrpLooks::TrpLooks(std::shared_ptr<const TrpTemplate> t) : Template(std::move(t)) {
  // Prototypes holds raw pointers into the template; the shared pointer in Template keeps them
  // valid.
  for (const auto& page : Template->Pages) Collect(*page, Prototypes);
  sorted_.reserve(Prototypes.size());
  for (std::uint32_t i = 0; i < Prototypes.size(); ++i) sorted_.emplace_back(Prototypes[i], i);
  std::sort(sorted_.begin(), sorted_.end());
}

std::uint32_t TrpLooks::IndexOf(const TrpComponent* c) const {
  // Zero is the lowest number, so (c, 0) sorts at or before the entry for c, and lower_bound lands
  // on that entry if it exists.
  const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(c, std::uint32_t{0}));
  if (it == sorted_.end() || it->first != c) throw Error(QStringLiteral("an object is not part of the template"));
  return it->second;
}

std::uint32_t TrpCompactPages::AddLooks(std::shared_ptr<const TrpLooks> looks) {
  looks_.push_back(std::move(looks));
  return static_cast<std::uint32_t>(looks_.size() - 1);
}

void TrpCompactPages::BeginPage(std::uint32_t looks, std::uint32_t pageProto) {
  if (open_) EndPage();
  pages_.push_back({looks, pageProto, static_cast<std::uint32_t>(bands_.size()), 0, QString()});
  open_ = true;
}

void TrpCompactPages::AddBand(std::uint32_t proto, double top, double height) {
  bands_.push_back({proto, static_cast<std::uint32_t>(objects_.size()), 0, 0, top, height});
  ++pages_.back().bandCount;
}

void TrpCompactPages::EndPage() {
  if (!open_) return;
  pages_.back().texts.squeeze();
  open_ = false;
}

void TrpCompactPages::Truncate(int pageCount) {
  // pages_ also holds a page still open, which PageCount leaves out: with three ended pages and
  // one open, Truncate(3) drops the open one.
  if (pageCount >= static_cast<int>(pages_.size())) return;
  const PageRec& first = pages_[pageCount];
  // When the first dropped page and those after it have no bands, firstBand equals the size of
  // bands_. There is then no band to ask, and no object to drop.
  const std::uint32_t firstObject = first.firstBand < bands_.size() ? bands_[first.firstBand].firstObject
                                                                    : static_cast<std::uint32_t>(objects_.size());
  bands_.resize(first.firstBand);
  objects_.resize(firstObject);
  // "first" refers into pages_, so this cut has to come after the ones that use it.
  pages_.resize(pageCount);
  open_ = false;
}

void TrpCompactPages::Clear() {
  looks_.clear();
  pages_.clear();
  bands_.clear();
  objects_.clear();
  open_ = false;
  ClearNavigation();
}

void TrpCompactPages::AddOutline(int level, const QString& text, int page, double top) {
  TrpOutlineNode* node = &Outline();
  // Goes down through the last child, level - 1 times at most, and stops early where a level was
  // skipped: a level 3 entry after a childless level 1 entry becomes that entry's direct child.
  for (int d = 1; d < level && !node->Children.empty(); ++d) node = &node->Children.back();
  node->Children.push_back({text, page, top, {}});
}

void TrpCompactPages::Assign(std::vector<std::shared_ptr<const TrpLooks>> looks, std::vector<PageRec> pages,
                             std::vector<BandRec> bands, std::vector<ObjectRec> objects) {
  looks_ = std::move(looks);
  pages_ = std::move(pages);
  bands_ = std::move(bands);
  objects_ = std::move(objects);
  // Pages taken over count as ended; with the flag left set, PageCount would hide the last one.
  open_ = false;
}

std::size_t TrpCompactPages::MemoryUse() const {
  std::size_t bytes = pages_.capacity() * sizeof(PageRec) + bands_.capacity() * sizeof(BandRec) +
                      objects_.capacity() * sizeof(ObjectRec);
  for (const PageRec& p : pages_) bytes += static_cast<std::size_t>(p.texts.capacity()) * sizeof(QChar);
  return bytes;
}

std::unique_ptr<TrpReportPage> TrpCompactPages::PageAt(int index) const {
  if (index < 0 || index >= PageCount()) throw Error(QStringLiteral("page %1 does not exist").arg(index + 1));
  const PageRec& rec = pages_[index];
  const TrpLooks& looks = *looks_[rec.looks];
  auto page = CloneAs<TrpReportPage>(*looks.Prototypes[rec.proto]);
  for (std::uint32_t b = rec.firstBand; b < rec.firstBand + rec.bandCount; ++b) {
    const BandRec& br = bands_[b];
    std::unique_ptr<TrpBand> band;
    if (br.proto == kNullBand) {
      // The page's own objects: positions relative to the printable area.
      band = std::make_unique<TrpNullBand>();
      band->Font = page->Font;
      band->Width = page->PrintableWidth();
    } else {
      band = CloneAs<TrpBand>(*looks.Prototypes[br.proto]);
    }
    band->Top = br.top;
    band->Height = br.height;
    // Ownership passes to the page here, so the objects are added through the returned pointer.
    TrpBand* parent = page->Add(std::move(band));
    for (std::uint32_t o = br.firstObject; o < br.firstObject + br.objectCount; ++o) {
      const ObjectRec& orec = objects_[o];
      std::unique_ptr<TrpComponent> obj = looks.Prototypes[orec.proto]->Clone();
      if (auto* memo = As<TrpCustomMemoView>(obj.get())) {
        if (orec.textStart != kNoText) memo->Memo = SplitLines(rec.texts.mid(orec.textStart, orec.textLength));
        // The "set" bit tells "decided to be off" from "not decided": flags 1 turns the highlight
        // off, 3 turns it on, and 0 keeps what the clone brought along. The check box bits below
        // work the same way.
        if (orec.flags & kHighlightSet) memo->Highlight.Active = (orec.flags & kHighlightOn) != 0;
      } else if (auto* box = As<TrpCheckBoxView>(obj.get())) {
        if (orec.flags & kCheckedSet) box->Checked = (orec.flags & kCheckedOn) != 0;
      }
      parent->Add(std::move(obj));
    }
  }
  return page;
}

}  // namespace talaba
