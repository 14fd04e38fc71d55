#pragma once
// Prepared pages kept compactly: per page a run of band records and per band a run of object
// records. A record refers to a template object (its prototype) for everything it shares with
// the template, and holds only what the run decided: the band's position, the object's text
// (in one text buffer per page) and a few flags. PageAt builds a page's tree afresh from them.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "report/prepared_pages.h"
#include "report/template.h"

namespace talaba {

// The objects of a template in a fixed order (pages, then depth first), so that records can
// refer to them by number, also in a saved prepared report.
struct TrpLooks {
  std::shared_ptr<const TrpTemplate> Template;
  std::vector<const TrpComponent*> Prototypes;

  explicit TrpLooks(std::shared_ptr<const TrpTemplate> t);
  // The number of a template object; the engine asks only for objects of this template.
  std::uint32_t IndexOf(const TrpComponent* c) const;

 private:
  std::vector<std::pair<const TrpComponent*, std::uint32_t>> sorted_;
};

class TrpCompactPages : public TrpPreparedPages {
 public:
  static constexpr std::uint32_t kNullBand = 0xFFFFFFFFu;  // the band of the page's own objects
  static constexpr std::uint32_t kNoText = 0xFFFFFFFFu;    // the object keeps its template text

  enum ObjectFlag : std::uint32_t {
    kHighlightSet = 1,  // the run decided the highlight: kHighlightOn tells the result
    kHighlightOn = 2,
    kCheckedSet = 4,  // the run decided the check box: kCheckedOn tells the result
    kCheckedOn = 8,
  };

  struct ObjectRec {
    std::uint32_t proto;
    std::uint32_t textStart;  // in the page's text buffer, or kNoText
    std::uint32_t textLength;
    std::uint32_t flags;
  };
  struct BandRec {
    std::uint32_t proto;  // or kNullBand
    std::uint32_t firstObject;
    std::uint32_t objectCount;
    std::uint32_t reserved = 0;
    double top;
    double height;
  };
  struct PageRec {
    std::uint32_t looks;
    std::uint32_t proto;
    std::uint32_t firstBand;
    std::uint32_t bandCount;
    QString texts;
  };

  int PageCount() const override { return static_cast<int>(pages_.size()) - (open_ ? 1 : 0); }
  std::unique_ptr<TrpReportPage> PageAt(int index) const override;
  void Clear();

  // Building, page by page; a page counts once it is ended.
  std::uint32_t AddLooks(std::shared_ptr<const TrpLooks> looks);
  void BeginPage(std::uint32_t looks, std::uint32_t pageProto);
  void AddBand(std::uint32_t proto, double top, double height);
  // Adds an object to the last band; text (appended by the caller to PageText()) starts at textStart.
  void AddObject(std::uint32_t proto, std::uint32_t textStart, std::uint32_t textLength, std::uint32_t flags) {
    objects_.push_back({proto, textStart, textLength, flags});
    ++bands_.back().objectCount;
  }
  QString& PageText() { return pages_.back().texts; }
  void EndPage();
  // Drops the pages from the given count on (a run that must not leave pages).
  void Truncate(int pageCount);

  // An outline entry at a level (1 is the top); it nests under the last entry one level up.
  void AddOutline(int level, const QString& text, int page, double top);

  // The stored records, for the prepared report file.
  const std::vector<std::shared_ptr<const TrpLooks>>& Looks() const { return looks_; }
  const std::vector<PageRec>& Pages() const { return pages_; }
  const std::vector<BandRec>& Bands() const { return bands_; }
  const std::vector<ObjectRec>& Objects() const { return objects_; }
  // Takes over records read from a file; the caller has checked them (see prepared_file.cpp).
  void Assign(std::vector<std::shared_ptr<const TrpLooks>> looks, std::vector<PageRec> pages,
              std::vector<BandRec> bands, std::vector<ObjectRec> objects);
  std::size_t MemoryUse() const;

 private:
  std::vector<std::shared_ptr<const TrpLooks>> looks_;
  std::vector<PageRec> pages_;
  std::vector<BandRec> bands_;
  std::vector<ObjectRec> objects_;
  bool open_ = false;
};

}  // namespace talaba
