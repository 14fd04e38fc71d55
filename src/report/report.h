#pragma once
// The report: its template, its prepared pages and what the export loop needs of it.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "report/prepared_pages.h"

namespace talaba {

// How a report shows the errors of a run or an export.
enum class TrpSilentMode : std::uint8_t { simMessageBoxes, simSilent, simReThrow };

class TrpReport {
 public:
  TrpReport();
  virtual ~TrpReport();

  QString Name;       // the report's component name
  QString FileName;   // the template file the report was loaded from, if any
  TrpSilentMode SilentMode = TrpSilentMode::simMessageBoxes;
  bool ShowProgress = true;
  bool Terminated = false;
  QStringList Errors;
  QHash<QString, QVariant> GlobalVariables;  // rpGlobalVariables

  TrpPreparedPages& PreparedPages() { return *prepared_; }
  const TrpPreparedPages& PreparedPages() const { return *prepared_; }
  void SetPreparedPages(std::unique_ptr<TrpPreparedPages> pages) { prepared_ = std::move(pages); }

  // Set by the report window: locks its preview against repainting during an export (true),
  // unlocks and refreshes it (false); whether a preview control is attached.
  std::function<void(bool)> LockPreview;
  bool HasPreview = false;
  // The preview control's outline option; the PDF options dialog starts its outline choice from it.
  bool OutlineVisible = false;

 private:
  std::unique_ptr<TrpPreparedPages> prepared_;
};

}  // namespace talaba
