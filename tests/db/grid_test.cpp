// The grid and the data-aware controls over a real SQLite database: following the current
// record both ways, in-place editing, Ctrl+Delete with its question, a large table.

#include "db/db_grid.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "db/data_controls.h"
#include "db/seed.h"
#include "db/test_database.h"
#include "db/widget_helpers.h"

namespace talaba::testing {
namespace {

// Each test drives a window that holds a grid and an edit, both bound to one data source over one
// query, so a change made through either control passes through the query to the other. Open
// builds that chain from the database up to the window and has to run before the query, window or
// control pointers are used. The tests then send mouse and key events or call the query directly,
// and compare its state, the texts in the controls and the names stored in the table. Widgets that
// follow a move are read after processEvents.
class GridTest : public ::testing::Test {
 protected:
  // An ASSERT that fails here returns from Open only, so the calling test goes on and its own
  // checks fail after it.
  void Open(const QStringList& names) {
    db_.Create(names);
    connection_ = db_.Connect();
    query_ = std::make_unique<TADOQuery>(*connection_);
    query_->Open();
    source_ = std::make_unique<TDataSource>(query_.get());
    window_ = std::make_unique<QWidget>();
    window_->resize(640, 400);
    // The window is the parent of both controls and deletes them, so these stay plain pointers.
    grid_ = new TDBGrid(source_.get(), window_.get());
    grid_->setGeometry(8, 8, 585, 297);
    edit_ = new TDBEdit(source_.get(), kFieldName, window_.get());
    edit_->setGeometry(8, 320, 161, 21);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QApplication::processEvents();
  }

  int NameColumn() const { return query_->FieldByName(kFieldName); }
  // The point is in viewport coordinates, so clicks must go to grid_->viewport() and the row must
  // be scrolled into view.
  QPoint CellCenter(int row, int column) const {
    return grid_->visualRect(grid_->model()->index(row, column)).center();
  }

  // Members are destroyed from the bottom up: the window and its controls go before the source,
  // query and connection they use, and the database folder goes last.
  TestDatabase db_{Engine::SQLite};
  std::unique_ptr<TADOConnection> connection_;
  std::unique_ptr<TADOQuery> query_;
  std::unique_ptr<TDataSource> source_;
  std::unique_ptr<QWidget> window_;
  TDBGrid* grid_ = nullptr;
  TDBEdit* edit_ = nullptr;
  ShownErrors errors_;
};

TEST_F(GridTest, ShowsEveryFieldAndFollowsTheCurrentRecordBothWays) {
  Open({"Karimov Jasur", "Yoʻldosheva Gʻuncha", "Saʼdullayev Niʼmatjon"});
  QAbstractItemModel* model = grid_->model();
  ASSERT_EQ(model->columnCount(), 5);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), TalabaFields()[c]);
  EXPECT_EQ(model->data(model->index(1, NameColumn())).toString(), "Yoʻldosheva Gʻuncha");
  // The vertical header marks the current row, here the first one after Open.
  EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), "\u25B6");
  EXPECT_EQ(edit_->text(), "Karimov Jasur");

  // A click on a row moves the data set; the edit follows.
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, CellCenter(2, NameColumn()));
  // Record numbers count from 0, so grid row 2 is record 2.
  EXPECT_EQ(query_->RecNo(), 2);
  QApplication::processEvents();
  EXPECT_EQ(edit_->text(), "Saʼdullayev Niʼmatjon");
  EXPECT_EQ(model->headerData(2, Qt::Vertical).toString(), "\u25B6");
  // A row that is not current has no header value at all, not an empty string.
  EXPECT_TRUE(model->headerData(0, Qt::Vertical).isNull());

  // A move of the data set moves the grid.
  query_->First();
  QApplication::processEvents();
  EXPECT_EQ(grid_->currentIndex().row(), 0);
  EXPECT_EQ(edit_->text(), "Karimov Jasur");
}

TEST_F(GridTest, TypingInTheEditEntersEditStateAndAMovePostsIt) {
  Open({"A", "B"});
  // The key is appended to the "A" already in the edit, which gives "Ax".
  QTest::keyClicks(edit_, "x");
  EXPECT_EQ(query_->State(), TDataSetState::dsEdit);
  EXPECT_EQ(grid_->model()->headerData(0, Qt::Vertical).toString(), "I");
  // The grid shows the pending text before anything is posted.
  EXPECT_EQ(grid_->model()->data(grid_->model()->index(0, NameColumn())).toString(), "Ax");
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, CellCenter(1, NameColumn()));
  EXPECT_EQ(query_->State(), TDataSetState::dsBrowse);
  // StoredNames reads on a connection of its own, so "Ax" must really have reached the table.
  EXPECT_EQ(db_.StoredNames(), QStringList({"Ax", "B"}));
}

TEST_F(GridTest, CellsEditInPlaceAndEscapeCancels) {
  Open({"A", "B"});
  window_->activateWindow();
  // QApplication::focusWidget() finds the cell editor only while the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  grid_->setFocus();
  grid_->setCurrentIndex(grid_->model()->index(0, NameColumn()));
  QTest::keyClick(grid_, Qt::Key_F2);
  auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(cell, nullptr) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
  // With the old text selected, typing replaces "A" instead of adding to it.
  cell->selectAll();
  QTest::keyClicks(cell, "Rahimova Malika");
  QTest::keyClick(cell, Qt::Key_Return);
  QApplication::processEvents();  // the cell editor commits after the key
  // Closing the cell editor only puts the text into the record; the post waits for the row change
  // below.
  EXPECT_EQ(query_->State(), TDataSetState::dsEdit);
  QTest::keyClick(grid_, Qt::Key_Down);  // leaving the row posts
  EXPECT_EQ(query_->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(db_.StoredNames(), QStringList({"Rahimova Malika", "B"}));

  // The counter is not editable; Escape discards a pending change.
  EXPECT_FALSE(grid_->model()->flags(grid_->model()->index(0, 0)) & Qt::ItemIsEditable);
  // The Down key above made the second record current, so this pending text belongs to "B", and
  // "B" must survive the Escape.
  query_->SetFieldText(NameColumn(), "changed");
  QTest::keyClick(grid_, Qt::Key_Escape);
  EXPECT_EQ(query_->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(db_.StoredNames(), QStringList({"Rahimova Malika", "B"}));

  // A post takes the text of a cell editor that is still open.
  grid_->setCurrentIndex(grid_->model()->index(1, NameColumn()));
  QTest::keyClick(grid_, Qt::Key_F2);
  cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(cell, nullptr);
  // End clears any selection in the editor, so "ek" is added to "B" and gives "Bek".
  QTest::keyClick(cell, Qt::Key_End);
  QTest::keyClicks(cell, "ek");
  query_->Post();
  EXPECT_EQ(db_.StoredNames(), QStringList({"Rahimova Malika", "Bek"}));
  EXPECT_TRUE(errors_.Messages().isEmpty()) << errors_.Messages().join("; ").toStdString();
}

TEST_F(GridTest, CtrlDeleteAsksDeleteRecord) {
  Open({"A", "B", "C"});
  query_->MoveTo(1);
  QString question;
  // The answer is queued before the key is sent, because the modal box blocks keyClick; the timer
  // fires inside the event loop of the box.
  AnswerNextBox(QMessageBox::Cancel, &question);
  QTest::keyClick(grid_, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(question, "Delete record?");
  EXPECT_EQ(db_.StoredNames(), QStringList({"A", "B", "C"}));

  AnswerNextBox(QMessageBox::Ok, &question);
  QTest::keyClick(grid_, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(db_.StoredNames(), QStringList({"A", "C"}));
  // Deleting record 1 of A, B, C leaves the position at 1, which is now "C".
  EXPECT_EQ(query_->RecNo(), 1);
  EXPECT_EQ(grid_->model()->rowCount(), 2);
  QApplication::processEvents();
  EXPECT_EQ(edit_->text(), "C");
}

TEST_F(GridTest, LeavingTheGridDropsAnUnchangedNewRecordOnly) {
  Open({"A", "B"});
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  // The unchanged pass comes first because it ends in browse state with two records, while the
  // changed pass leaves its insert pending.
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed" : "unchanged");
    grid_->setFocus(Qt::OtherFocusReason);
    query_->Insert();
    if (changed) query_->SetFieldText(NameColumn(), "C");
    edit_->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(query_->State(), changed ? TDataSetState::dsInsert : TDataSetState::dsBrowse);
    // The pending record is already counted, so two stored names and one insert give 3.
    EXPECT_EQ(query_->RecordCount(), changed ? 3 : 2);
  }
}

TEST_F(GridTest, LargeTableScrollsWithoutReadingEveryRow) {
  // The rows are seeded in a scope of their own, so that connection is closed before Open makes
  // another. Open creates the table again, which must keep the rows already there.
  db_.Create({});
  {
    auto connection = db_.Connect();
    SeedStudents(*connection, 100'000, 3);
  }
  Open({});
  ASSERT_EQ(grid_->model()->rowCount(), 100'000);
  grid_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->maximum());
  // repaint() draws at once, so the blocks of the last screen are requested before the reads are
  // counted.
  grid_->viewport()->repaint();
  QApplication::processEvents();
  const QModelIndex last = grid_->model()->index(99'999, NameColumn());
  EXPECT_FALSE(grid_->model()->data(last).toString().isEmpty());
  // The first screen and the last one: a few blocks, not 100,000 reads.
  EXPECT_LE(query_->BlockReads(), 4);
}

}  // namespace
}  // namespace talaba::testing
