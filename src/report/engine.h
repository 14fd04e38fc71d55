#pragma once
// The report engine: runs a template over its data sources and appends the prepared pages.
//
// Each report page of the template makes a run of prepared pages. A page holds, in this order,
// the page's own objects (in a TrpNullBand, on the run's first page only), the page headers and
// column headers, then the body bands stacked from the top of the printable area (report title,
// for every data band its headers, one band per record and its footers, report summary), then
// the column footers, the page footers (at the bottom of the printable area) and the overlays
// (at their template positions). A new page starts when the next body band no longer fits above
// the footers; headers marked ReprintOnNewPage come again on it. Only visible objects are stored.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "report/compact_pages.h"
#include "report/dataset.h"
#include "report/template.h"

namespace talaba {

class TrpEngine {
 public:
  // sources: the application's data sources by the user name of their data set component
  // ("rpDBDataset1"); not owned. Data sets held in the template need none.
  TrpEngine(std::shared_ptr<const TrpTemplate> tpl, QHash<QString, TrpDataSource*> sources);
  ~TrpEngine();

  // The date and time that [DATE] and [TIME] give; the current ones by default.
  void SetRunTime(const QDateTime& when) { runTime_ = when; }

  // Checks the template against the data sources, prepares its pages and appends them to out.
  // After each finished page pageDone(page count) runs; when it returns false the run stops and
  // the pages made so far stay. Raises Error for a template that cannot run (a data set that
  // does not exist, an unknown field or expression), naming the object.
  void Run(TrpCompactPages& out, const std::function<bool(int)>& pageDone = {});

 private:
  std::shared_ptr<const TrpTemplate> tpl_;
  QHash<QString, TrpDataSource*> sources_;
  QDateTime runTime_;
};

}  // namespace talaba
