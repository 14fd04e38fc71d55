// The report's preparing operations: ShowReport with its timer, BuildPages and the error list.

#include <QCoreApplication>
#include <QTimer>

#include "core/error.h"
#include "core/resources.h"
#include "report/compact_pages.h"
#include "report/engine.h"
#include "report/prepared_file.h"
#include "report/progress.h"
#include "report/report.h"
#include "report/template_reader.h"

namespace talaba {
namespace {

// Gives the report's pages as TrpCompactPages, which the engine needs. Pages of another kind, such
// as the TrpPageList a new report starts with, are replaced by an empty object, so their content
// and any reference to them are lost.
TrpCompactPages& CompactPages(TrpReport& report) {
  auto* pages = dynamic_cast<TrpCompactPages*>(&report.PreparedPages());
  if (pages) return *pages;
  auto fresh = std::make_unique<TrpCompactPages>();
  pages = fresh.get();
  report.SetPreparedPages(std::move(fresh));
  return *pages;
}

}  // namespace

void TrpReport::SetTemplate(std::shared_ptr<const TrpTemplate> tpl) {
  Template = std::move(tpl);
  // A null template leaves the earlier settings in place; BuildPages then reports that there is no
  // template.
  if (!Template) return;
  Name = Template->Settings.Name;
  Title = Template->Settings.ReportOptions.Name;
  FileName = Template->FileName;
  SilentMode = Template->Settings.SilentMode;
  ShowProgress = Template->Settings.ShowProgress;
}

void TrpReport::LoadTemplate(const QString& fileName) { SetTemplate(talaba::LoadTemplate(fileName)); }

bool TrpReport::TimerArmed() const { return timer_ && timer_->isActive(); }

void TrpReport::ShowReport(bool clearFirst) {
  if (clearFirst) CompactPages(*this).Clear();
  // Attached after the clearing, which may have replaced the pages object.
  if (PreviewAttach) PreviewAttach();
  if (!timer_) {
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    timer_->setInterval(50);
    // The lambda holds this, which is sound because the report owns the timer and destroys it with
    // itself.
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
      timer_->stop();
      // An error cannot travel through the event loop; a re-raising silent mode keeps it in Errors.
      try {
        BuildPages(false);
      } catch (const Error&) {
      }
    });
  }
  // Starting an armed timer begins its 50 ms again, so two quick calls lead to one build.
  timer_->start();
}

bool TrpReport::BuildPages(bool clearFirst) {
  Errors.clear();
  Terminated = false;
  TrpCompactPages& pages = CompactPages(*this);
  if (clearFirst) pages.Clear();
  std::unique_ptr<TrpProgress> progress;
  if (ShowProgress) {
    progress = CreateProgress();
    // The message names the page being prepared: with 3 pages already kept it says 4.
    progress->Start(0, ResourceText(QStringLiteral("ProgressPreparing")).replace(QLatin1String("%d"), QString::number(pages.PageCount() + 1)),
                    false, true);
  }
  // A false result tells the engine to stop. Terminated can be set by the progress's Cancel or by
  // whatever runs during processEvents, so it is looked at only after the events.
  auto pageDone = [&](int count) {
    if (PagePrepared) PagePrepared(count);
    if (progress)
      progress->SetMessage(
          ResourceText(QStringLiteral("ProgressPreparing")).replace(QLatin1String("%d"), QString::number(count + 1)));
    QCoreApplication::processEvents();
    if (progress && progress->Cancelled()) Terminated = true;
    return !Terminated;
  };
  try {
    if (!Template) throw Error(QStringLiteral("The report has no template"));
    TrpEngine engine(Template, DataSources);
    engine.Run(pages, pageDone);
  } catch (const Error& e) {
    // Pages added before the error stay in the prepared pages; only the message is recorded.
    Errors << e.message();
  } catch (const std::exception& e) {
    Errors << QString::fromLocal8Bit(e.what());
  }
  // Closes the progress before ShowErrors can open a message box or throw.
  progress.reset();
  if (Errors.isEmpty()) return true;
  // With simReThrow this throws, so the caller gets an Error instead of false.
  ShowErrors();
  return false;
}

void TrpReport::ShowErrors() {
  if (Errors.isEmpty()) return;
  const QString text = ResourceText(QStringLiteral("ErrorList")) + QLatin1Char('\n') + Errors.join(QLatin1Char('\n'));
  switch (SilentMode) {
    case TrpSilentMode::simMessageBoxes:
      if (ShowMessage) ShowMessage(ResourceText(QStringLiteral("mbError")), text);
      break;
    case TrpSilentMode::simSilent: break;
    case TrpSilentMode::simReThrow: throw Error(text);
  }
}

void TrpReport::SavePreparedReport(const QString& fileName) const { SavePreparedPages(PreparedPages(), fileName); }

void TrpReport::LoadPreparedReport(const QString& fileName) {
  // Read into a new object and swap only when the whole file was good.
  std::unique_ptr<TrpCompactPages> loaded = LoadPreparedPages(fileName);
  SetPreparedPages(std::move(loaded));
}

}  // namespace talaba
