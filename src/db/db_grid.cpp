#include "db/db_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include "core/exception_handler.h"
#include "core/resources.h"
#include "db/schema.h"

namespace talaba {

QWidget* TDBGrid::Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  editor_ = editor;
  return editor;
}

void TDBGrid::Delegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  if (editor == editor_) editor_ = nullptr;
  QStyledItemDelegate::destroyEditor(editor, index);
}

void TDBGrid::Delegate::CommitOpenEditor() {
  if (editor_) emit commitData(editor_);
}

TDBGrid::TDBGrid(TDataSource* source, QWidget* parent)
    : QTableView(parent), source_(source), dataset_(source->DataSet()) {
  // The view moves its current cell while rows come and go; such moves are not the user's and
  // must not move the data set (which is in the middle of its change). The flag is raised before
  // the model and the view hear of the change, so these connections come first.
  auto changing = [this] { rows_changing_ = true; };
  connect(dataset_, &TADOQuery::RowAboutToBeInserted, this, changing);
  connect(dataset_, &TADOQuery::RowAboutToBeRemoved, this, changing);
  connect(dataset_, &TADOQuery::AboutToReset, this, changing);
  model_ = new TDBGridModel(source, this);
  delegate_ = new Delegate(this);
  setItemDelegate(delegate_);
  setModel(model_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(18);
  verticalHeader()->setFixedWidth(16);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  // Lowered after the model and the view have dealt with the change.
  auto changed = [this] { rows_changing_ = false; };
  connect(dataset_, &TADOQuery::RowInserted, this, changed);
  connect(dataset_, &TADOQuery::RowRemoved, this, changed);
  connect(dataset_, &TADOQuery::DataReset, this, [this] {
    rows_changing_ = false;
    SizeColumns();
  });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { OnCurrentRowChanged(current); });
  connect(source_, &TDataSource::RecordMoved, this, &TDBGrid::FollowDataSet);
  connect(source_, &TDataSource::UpdateRecord, this, [this] {
    if (state() == QAbstractItemView::EditingState) delegate_->CommitOpenEditor();
  });
  SizeColumns();
  FollowDataSet();
}

void TDBGrid::SizeColumns() {
  const QStringList& fields = dataset_->FieldNames();
  for (int c = 0; c < fields.size(); ++c) {
    int width = 64;
    if (fields[c] == QLatin1String(kFieldName)) width = 190;
    if (fields[c] == QLatin1String(kFieldFakultet)) width = 150;
    if (fields[c] == QLatin1String(kFieldID) || fields[c] == QLatin1String(kFieldKurs)) width = 48;
    if (fields[c] == QLatin1String(kFieldSana)) width = 80;
    setColumnWidth(c, width);
  }
}

void TDBGrid::OnCurrentRowChanged(const QModelIndex& current) {
  if (following_ || rows_changing_ || !current.isValid() || !dataset_->Active()) return;
  if (current.row() == dataset_->RecNo()) return;
  Guard([&] { dataset_->MoveTo(current.row()); });
  // A move the data set refused (a failing post) or adjusted puts the view back on its record.
  if (dataset_->RecNo() != current.row()) QTimer::singleShot(0, this, &TDBGrid::FollowDataSet);
}

void TDBGrid::FollowDataSet() {
  const int row = dataset_->RecNo();
  const QModelIndex now = currentIndex();
  if (row < 0 || (now.isValid() && now.row() == row)) return;
  following_ = true;
  const int column = now.isValid() ? now.column() : (dataset_->FieldCount() > 1 ? 1 : 0);
  setCurrentIndex(model_->index(row, column));
  following_ = false;
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
    Guard([this] { DeleteWithConfirmation(); });
    return;
  }
  if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState &&
      dataset_->State() != TDataSetState::dsBrowse) {
    Guard([this] { dataset_->Cancel(); });
    return;
  }
  QTableView::keyPressEvent(event);
}

void TDBGrid::DeleteWithConfirmation() {
  if (!dataset_->Active() || dataset_->IsEmpty()) return;
  const auto answer = QMessageBox::question(this, ResourceText(QStringLiteral("SConfirmCaption")),
                                            ResourceText(QStringLiteral("SDeleteRecordQuestion")),
                                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
  if (answer == QMessageBox::Ok) dataset_->Delete();
}

void TDBGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  // Only a move of the focus to another control of the window counts; the window losing the
  // focus (another window shown) leaves the new record alone.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  QWidget* next = QApplication::focusWidget();
  if (next && (next == this || isAncestorOf(next))) return;
  if (dataset_->State() == TDataSetState::dsInsert && !dataset_->Modified()) {
    Guard([this] { dataset_->Cancel(); });
  }
}

}  // namespace talaba
