#pragma once
// The report: its template, its prepared pages and what the export loop needs of it.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "report/prepared_pages.h"

class QTimer;

namespace talaba {

class TrpDataSource;
class TrpTemplate;

// How a report shows the errors of a run or an export.
enum class TrpSilentMode : std::uint8_t { simMessageBoxes, simSilent, simReThrow };

class TrpReport {
 public:
  TrpReport();
  virtual ~TrpReport();

  QString Name;       // the report's component name
  QString Title;      // its report options' name: the title exported documents carry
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

  // Preparing (report_build.cpp) ----------------------------------------------------------
  // The template the report prepares; LoadTemplate also takes its settings (silent mode,
  // progress).
  std::shared_ptr<const TrpTemplate> Template;
  void LoadTemplate(const QString& fileName);
  void SetTemplate(std::shared_ptr<const TrpTemplate> tpl);
  // The application's data sources by the user name of their data set ("rpDBDataset1"); not owned.
  QHash<QString, TrpDataSource*> DataSources;

  // Empties the prepared pages when asked, asks the preview to attach (PreviewAttach) and arms
  // the one-shot 50 ms timer, whose tick runs BuildPages without clearing. Returns at once.
  void ShowReport(bool clearFirst = true);
  // Checks the data sets, runs the engine and adds the pages, letting pending events run after
  // every page; errors go into Errors and are shown by ShowErrors. True when there were none.
  bool BuildPages(bool clearFirst = true);
  // Reports Errors as the silent mode says: "The following error(s) have occured:", a line break
  // and the list, through ShowMessage (caption "Error"), nothing, or raised as an Error.
  void ShowErrors();
  bool TimerArmed() const;

  // Set by the GUI: a message box with a caption and a text (the engine knows no widgets).
  std::function<void(const QString& caption, const QString& text)> ShowMessage;
  // Set by the report window: attach the prepared pages to the preview control.
  std::function<void()> PreviewAttach;
  // Called after every page that BuildPages added, with the page count so far.
  std::function<void(int)> PagePrepared;

  // Prepared report files (*.tpr): saving writes the pages; loading replaces them only when the
  // whole file was read.
  void SavePreparedReport(const QString& fileName) const;
  void LoadPreparedReport(const QString& fileName);

 private:
  std::unique_ptr<TrpPreparedPages> prepared_;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace talaba
