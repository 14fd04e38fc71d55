#pragma once
// The data-aware grid DBGrid1: shows every record of a data source, follows and sets its current
// record, edits cells in place (Escape cancels the pending edit), deletes the current record with
// Ctrl+Delete after the question "Delete record?", and discards an unchanged new record when the
// focus leaves the grid.

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include "db/data_source.h"
#include "db/grid_model.h"

namespace talaba {

class TDBGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TDBGrid(TDataSource* source, QWidget* parent = nullptr);
  TDBGridModel* Model() const { return model_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The cell editor of the grid; remembered so that a post can take its text first.
  class Delegate : public QStyledItemDelegate {
   public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void CommitOpenEditor();

   private:
    mutable QPointer<QWidget> editor_;
  };

  void OnCurrentRowChanged(const QModelIndex& current);
  void FollowDataSet();  // puts the view's current cell on the data set's current record
  void SizeColumns();
  void DeleteWithConfirmation();

  TDataSource* source_;
  TADOQuery* dataset_;
  TDBGridModel* model_;
  Delegate* delegate_;
  bool following_ = false;     // the view moves because the data set moved
  bool rows_changing_ = false; // the model is inserting or removing rows
};

}  // namespace talaba
