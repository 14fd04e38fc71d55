// The report's preparing operations: ShowReport's one-shot timer, BuildPages letting events run
// between pages and stopping on cancel, and the error list in its silent modes.

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "paths.h"

#include "core/error.h"
#include "report/progress.h"
#include "report/report.h"
#include "report/template.h"
#include "sqlite_source.h"

namespace talaba {
namespace {

using testing::SqlSource;
using testing::StudentDb;

QString Students() { return testing::SourceDir() + QStringLiteral("/templates/students.xml"); }

TEST(ReportBuild, ShowReportClearsAndPreparesOnTheTimerTick) {
  StudentDb db;
  db.Add(100);
  SqlSource source(db.Db());
  TrpReport report;
  report.LoadTemplate(Students());
  EXPECT_EQ(report.Name, QStringLiteral("rpReport1"));
  report.DataSources.insert(QStringLiteral("rpDBDataset1"), &source);
  ASSERT_TRUE(report.BuildPages());
  ASSERT_EQ(report.PreparedPages().PageCount(), 3);

  int attached = 0;
  std::vector<int> prepared;
  report.PreviewAttach = [&] { ++attached; };
  report.PagePrepared = [&](int count) { prepared.push_back(count); };
  QElapsedTimer clock;
  clock.start();
  report.ShowReport();
  // It returns at once, with the pages emptied and the timer armed.
  EXPECT_EQ(report.PreparedPages().PageCount(), 0);
  EXPECT_EQ(attached, 1);
  EXPECT_TRUE(report.TimerArmed());
  QTRY_COMPARE_WITH_TIMEOUT(report.PreparedPages().PageCount(), 3, 5000);
  EXPECT_GE(clock.elapsed(), 45);
  EXPECT_FALSE(report.TimerArmed());
  EXPECT_EQ(prepared, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(report.Errors.isEmpty());
}

TEST(ReportBuild, EventsRunBetweenPagesAndCancelStopsThePreparing) {
  StudentDb db;
  db.Add(200);
  SqlSource source(db.Db());
  TrpReport report;
  report.LoadTemplate(Students());
  report.DataSources.insert(QStringLiteral("rpDBDataset1"), &source);

  // A posted event is delivered while the pages are made, not after.
  bool delivered = false;
  int pagesWhenDelivered = -1;
  QTimer::singleShot(0, [&] { delivered = true; });
  report.PagePrepared = [&](int count) {
    if (delivered && pagesWhenDelivered < 0) pagesWhenDelivered = count;
  };
  ASSERT_TRUE(report.BuildPages());
  EXPECT_EQ(pagesWhenDelivered, 2);  // delivered right after the first page
  EXPECT_EQ(report.PreparedPages().PageCount(), 5);

  // The progress's Cancel stops after the page in hand; the pages made so far stay.
  class CancelAfterTwo : public TrpProgress {
   public:
    explicit CancelAfterTwo(int* messages) : messages_(messages) {}
    void Start(int, const QString&, bool, bool) override {}
    void Step() override {}
    void SetMessage(const QString&) override { ++*messages_; }
    bool Cancelled() const override { return *messages_ >= 2; }

   private:
    int* messages_;
  };
  int messages = 0;
  SetProgressFactory([&] { return std::make_unique<CancelAfterTwo>(&messages); });
  report.PagePrepared = nullptr;
  EXPECT_TRUE(report.BuildPages());
  SetProgressFactory(nullptr);
  EXPECT_TRUE(report.Terminated);
  EXPECT_EQ(report.PreparedPages().PageCount(), 2);
}

TEST(ReportBuild, ErrorsAreShownAsTheSilentModeSays) {
  TrpReport report;
  report.LoadTemplate(Students());  // no data source for rpDBDataset1
  const QString text =
      QStringLiteral("The following error(s) have occured:\nThe data set \"rpDBDataset1\" does not exist");
  QStringList shown;
  report.ShowMessage = [&](const QString& caption, const QString& message) { shown << caption << message; };

  EXPECT_FALSE(report.BuildPages());
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Error"), text}));
  EXPECT_EQ(report.Errors, QStringList{QStringLiteral("The data set \"rpDBDataset1\" does not exist")});

  shown.clear();
  report.SilentMode = TrpSilentMode::simSilent;
  EXPECT_FALSE(report.BuildPages());
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(report.Errors.size(), 1);

  report.SilentMode = TrpSilentMode::simReThrow;
  try {
    report.BuildPages();
    ADD_FAILURE() << "not raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), text);
  }

  // Through the timer a re-raising mode keeps the error in the list instead.
  report.ShowReport();
  QTRY_VERIFY_WITH_TIMEOUT(!report.TimerArmed(), 5000);
  EXPECT_EQ(report.Errors.size(), 1);
  EXPECT_TRUE(shown.isEmpty());
}

}  // namespace
}  // namespace talaba
