// The preview control on the offscreen platform: its keys, find, printing's current page,
// pages arriving while they are built, and that only the pages in view are built and painted.

#include "report/ui/preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "core/error.h"
#include "export/export_loop.h"
#include "report/objects.h"
#include "report/prepared_pages.h"
#include "report/report.h"
#include "report/ui/find_dialog.h"

namespace talaba {
namespace {

// Prepared pages that count how many page trees were asked for.
class CountingPages : public TrpPageList {
 public:
  mutable int built = 0;
  std::unique_ptr<TrpReportPage> PageAt(int index) const override {
    ++built;
    return TrpPageList::PageAt(index);
  }
};

std::unique_ptr<TrpReportPage> MakePage(int number, const QStringList& texts) {
  auto page = std::make_unique<TrpReportPage>();
  auto* band = page->Add(std::make_unique<TrpMasterData>());
  band->Width = 700;
  band->Height = 600;
  double top = 0;
  for (const QString& text : texts) {
    auto memo = std::make_unique<TrpMemoView>();
    memo->Name = QStringLiteral("Memo%1").arg(number);
    memo->Top = top;
    memo->Width = 300;
    memo->Height = 20;
    memo->Memo = QStringList{text};
    band->Add(std::move(memo));
    top += 100;
  }
  return page;
}

class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    auto pages = std::make_unique<CountingPages>();
    counting = pages.get();
    for (int i = 0; i < 6; ++i) {
      QStringList texts{QStringLiteral("Page %1").arg(i + 1)};
      if (i == 1) texts << "a Needle here" << "another needle";
      if (i == 4) texts << "NEEDLE";
      pages->Append(MakePage(i, texts));
    }
    report.SetPreparedPages(std::move(pages));
    preview.resize(600, 500);
    preview.SetReport(&report);
    preview.show();
    preview.setFocus();
    SetErrorBox([this](const QString&, const QString& text) { errors << text; });
  }
  void TearDown() override { SetErrorBox(nullptr); }
  int Scroll() const { return preview.verticalScrollBar()->value(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&preview, key, mods); }

  TrpReport report;
  CountingPages* counting = nullptr;
  TrpPreview preview;
  QStringList errors;
};

TEST_F(Preview, KeysScrollAndTurnPages) {
  EXPECT_TRUE(report.HasPreview);
  EXPECT_EQ(preview.PageCount(), 6);
  const int pageStep = 1123 + 10;  // A4 height and the gap between pages
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int scroll;
    int page;
  } steps[] = {
      {Qt::Key_PageDown, Qt::NoModifier, 300, 0},
      {Qt::Key_Down, Qt::NoModifier, 308, 0},
      {Qt::Key_Up, Qt::NoModifier, 300, 0},
      {Qt::Key_PageUp, Qt::NoModifier, 0, 0},
      {Qt::Key_PageUp, Qt::NoModifier, 0, 0},
      {Qt::Key_PageDown, Qt::ControlModifier, pageStep, 1},
      {Qt::Key_PageDown, Qt::ControlModifier, 2 * pageStep, 2},
      {Qt::Key_PageUp, Qt::ControlModifier, pageStep, 1},
      {Qt::Key_End, Qt::NoModifier, 5 * pageStep, 5},
      {Qt::Key_PageDown, Qt::ControlModifier, 5 * pageStep, 5},
      {Qt::Key_Home, Qt::NoModifier, 0, 0},
      {Qt::Key_PageUp, Qt::ControlModifier, 0, 0},
  };
  for (const Step& s : steps) {
    Key(s.key, s.mods);
    EXPECT_EQ(Scroll(), s.scroll) << "key " << s.key;
    EXPECT_EQ(preview.CurrentPage(), s.page) << "key " << s.key;
  }
  // The page is wider than the view: the arrows scroll sideways too.
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  EXPECT_EQ(preview.horizontalScrollBar()->value(), 16);
  Key(Qt::Key_Left);
  EXPECT_EQ(preview.horizontalScrollBar()->value(), 8);
  // Scrolling into the next page makes it the current one.
  preview.verticalScrollBar()->setValue(pageStep + 400);
  EXPECT_EQ(preview.CurrentPage(), 1);
}

TEST_F(Preview, FindsTextWithTheDialogAndF3) {
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TrpFindDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Find text");
    QTest::keyClicks(dialog->TextE, "needle");
    QTest::keyClick(dialog->TextE, Qt::Key_Return);
  });
  Key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(preview.FoundPage(), 1);
  EXPECT_EQ(preview.CurrentPage(), 1);
  EXPECT_DOUBLE_EQ(preview.FoundBox().top(), 10 * 3.77953 + 100);  // margin plus the memo's top
  const int scroll = Scroll();
  EXPECT_LE(scroll, preview.PageRect(1).top() + 138);
  EXPECT_GE(scroll + preview.viewport()->height(), preview.PageRect(1).top() + 158);

  Key(Qt::Key_F3);  // the second occurrence on the same page
  EXPECT_EQ(preview.FoundPage(), 1);
  EXPECT_DOUBLE_EQ(preview.FoundBox().top(), 10 * 3.77953 + 200);
  Key(Qt::Key_F3);  // letters in any case
  EXPECT_EQ(preview.FoundPage(), 4);
  Key(Qt::Key_F3);  // no more: nothing found
  EXPECT_EQ(preview.FoundPage(), -1);
  Key(Qt::Key_F3);  // and from the top again
  EXPECT_EQ(preview.FoundPage(), 1);
  EXPECT_FALSE(preview.Find("no such text"));
}

TEST_F(Preview, CtrlPRecordsTheCurrentPage) {
  Key(Qt::Key_End);
  Key(Qt::Key_PageUp, Qt::ControlModifier);
  // With printers the print dialog opens: cancel it. Without, the error box is recorded.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(report.PreparedPages().CurrentPage, 5);
  EXPECT_TRUE(errors.isEmpty() || errors == QStringList{"No printers installed on your system"});
}

TEST_F(Preview, BuildsOnlyThePagesInViewAndKeepsThem) {
  auto pages = std::make_unique<CountingPages>();
  CountingPages* big = pages.get();
  for (int i = 0; i < 2000; ++i) big->Append(MakePage(i, {QStringLiteral("Page %1").arg(i + 1)}));
  report.SetPreparedPages(std::move(pages));
  preview.Reset();
  EXPECT_EQ(preview.PageCount(), 2000);
  EXPECT_LE(big->built, 1);  // the layout needs no page trees beyond the first
  preview.grab();
  const int first = big->built;
  EXPECT_LE(first, 2);  // the view of 500 pixels shows one page, perhaps two
  Key(Qt::Key_End);
  preview.grab();
  const int afterEnd = big->built;
  EXPECT_LE(afterEnd - first, 2);
  Key(Qt::Key_Home);  // back to a page painted before: taken from the cache
  preview.grab();
  EXPECT_EQ(big->built, afterEnd);
}

TEST_F(Preview, TakesInPagesWhileTheyAreBuiltAndStaysStillWhileLocked) {
  auto pages = std::make_unique<TrpPageList>();
  TrpPageList* growing = pages.get();
  report.SetPreparedPages(std::move(pages));
  preview.Reset();
  EXPECT_EQ(preview.PageCount(), 0);
  EXPECT_EQ(preview.verticalScrollBar()->maximum(), 0);
  growing->Append(MakePage(0, {"first"}));
  growing->Append(MakePage(1, {"second"}));
  QTest::qWait(300);  // the preview looks for new pages by itself
  EXPECT_EQ(preview.PageCount(), 2);
  EXPECT_EQ(preview.verticalScrollBar()->maximum(), 10 + 2 * (1123 + 10) - preview.viewport()->height());

  report.LockPreview(true);
  growing->Append(MakePage(2, {"third"}));
  QTest::qWait(300);
  EXPECT_EQ(preview.PageCount(), 2);
  report.LockPreview(false);
  EXPECT_EQ(preview.PageCount(), 3);

  growing->Clear();  // emptied for a new run: everything shown before is forgotten
  preview.PagesChanged();
  EXPECT_EQ(preview.PageCount(), 0);
}

TEST_F(Preview, SaveAndLoadKeysUseTheChosenFile) {
  QStringList calls;
  QString answer = "/tmp/saved.tpr";
  preview.AskFileName = [&](bool save) { return calls << (save ? "ask save" : "ask load"), answer; };
  preview.SavePrepared = [&](const QString& path) { calls << "save " + path; };
  preview.LoadPrepared = [&](const QString& path) {
    calls << "load " + path;
    throw Error("damaged file");
  };
  Key(Qt::Key_S, Qt::ControlModifier);
  Key(Qt::Key_O, Qt::ControlModifier);
  answer.clear();  // cancelled
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(calls, (QStringList{"ask save", "save /tmp/saved.tpr", "ask load", "load /tmp/saved.tpr", "ask save"}));
  EXPECT_EQ(errors, QStringList{"damaged file"});
  EXPECT_EQ(preview.PageCount(), 6);  // a failed load changes nothing
}

}  // namespace
}  // namespace talaba
