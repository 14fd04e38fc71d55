#pragma once
// The preview control of the report window: the prepared pages one under the other at 100 per
// cent, shown while they are being built. Only the pages in view are painted, and the last
// pages painted are kept as images, so that large reports scroll smoothly. Keys: Ctrl+P prints,
// Ctrl+S and Ctrl+O save and load a prepared report, Ctrl+F finds text and F3 the next
// occurrence, Home and End go to the first and last page, Ctrl+Page Up/Down to the previous and
// next page, Page Up/Down scroll by 300 pixels and the arrow keys by 8.

#include <QAbstractScrollArea>
#include <QImage>
#include <QRectF>
#include <QTimer>
#include <functional>
#include <list>
#include <vector>

namespace talaba {

class TrpPreparedPages;
class TrpReport;

class TrpPreview : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TrpPreview(QWidget* parent = nullptr);
  ~TrpPreview() override;

  // Shows the report's prepared pages; the report learns that it has a preview and can lock it.
  void SetReport(TrpReport* report);
  TrpReport* Report() const { return report_; }
  // The prepared pages were emptied or replaced: forget what was shown.
  void Reset();
  // Pages were added: they are taken in (also checked a few times a second).
  void PagesChanged();

  int PageCount() const { return static_cast<int>(sizes_.size()); }
  int CurrentPage() const { return current_; }  // zero-based
  void GoToPage(int index);
  // The page's rectangle in the scrolled content.
  QRect PageRect(int index) const;

  // Finds the text in the text objects, from the current page; FindNext from the last hit
  // onwards, starting over at the first page after a miss.
  bool Find(const QString& text);
  bool FindNext();
  int FoundPage() const { return hitPage_; }
  QRectF FoundBox() const { return hitBox_; }  // pixels from the paper's corner

  void Print();          // Ctrl+P: records the page shown as the current page, then prints
  void SaveToFile();     // Ctrl+S
  void LoadFromFile();   // Ctrl+O

  // The file the user picks for saving (true) or loading (false); empty when cancelled.
  std::function<QString(bool save)> AskFileName;
  // Write and read a prepared report file.
  std::function<void(const QString& path)> SavePrepared;
  std::function<void(const QString& path)> LoadPrepared;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  struct Cached {
    int index;
    QImage image;
  };
  void Lock(bool lock);
  void Relayout();
  void UpdateScrollBars();
  int PageAtY(int y) const;
  const QImage& PageImage(int index);
  bool Search(int fromPage, int afterObject);
  void OpenFindDialog();
  void ScrollToHit();
  template <class F>
  void Guarded(F&& action);

  TrpReport* report_ = nullptr;
  const TrpPreparedPages* pages_ = nullptr;  // to notice replaced prepared pages
  std::vector<QSize> sizes_;
  std::vector<bool> sizeKnown_;
  std::vector<int> tops_;
  int contentWidth_ = 0;
  int contentHeight_ = 0;
  int current_ = 0;
  bool placing_ = false;
  bool locked_ = false;
  std::list<Cached> cache_;  // most recently painted first
  QTimer poll_;

  QString findText_;
  int hitPage_ = -1;
  int hitObject_ = -1;
  QRectF hitBox_;
};

}  // namespace talaba
