/*
 * Shows the prepared pages of a report as one scrolling column and handles search, printing,
 * saving and loading from the keyboard. PagesChanged compares the report's pages with the known
 * ones and appends or starts over; Relayout turns the page sizes into the positions that
 * scrolling, painting and search hits share. Painting asks PageImage for the visible pages, which
 * keeps recent images and corrects sizes that were only assumed. While the preview is locked,
 * neither PagesChanged nor painting reads the report's pages.
 */
#include "report/ui/preview.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "core/error.h"
#include "core/resources.h"
#include "export/export_loop.h"
#include "export/page_geometry.h"
#include "report/objects.h"
#include "report/report.h"
#include "report/ui/find_dialog.h"
#include "report/ui/page_painter.h"
#include "report/ui/printing.h"

namespace talaba {
namespace {

constexpr int kGap = 10;             // around and between pages
constexpr int kPageScroll = 300;     // Page Up / Page Down
constexpr int kArrowScroll = 8;      // arrow keys
// This bounds the memory used: a page of 794 x 1123 pixels at 4 bytes each takes about 3.5 MB, so
// eight take about 28 MB, and more on a high-density screen.
constexpr size_t kCachedPages = 8;   // page images kept for scrolling back and forth
constexpr int kPollMs = 200;         // how often pages being built are looked for

// Returns an empty string when the user cancels. Saving needs a dialog object because of the
// default suffix, which turns a typed "report" into "report.tpr".
QString AskWithDialog(QWidget* parent, bool save) {
  const QString filter = ResourceText(QStringLiteral("PreparedReport")) + QStringLiteral(" (*.tpr)");
  if (!save) return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
  QFileDialog dialog(parent, QString(), QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("tpr"));
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

TrpPreview::TrpPreview(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("rpPreview1"));
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills the whole viewport itself, so a fill by Qt beforehand would be wasted.
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(kArrowScroll);
  horizontalScrollBar()->setSingleStep(kArrowScroll);
  AskFileName = [this](bool save) { return AskWithDialog(this, save); };
  // The timer finds new pages even when nobody calls PagesChanged; with an unchanged count a tick
  // costs next to nothing.
  connect(&poll_, &QTimer::timeout, this, [this] { PagesChanged(); });
  poll_.start(kPollMs);
}

TrpPreview::~TrpPreview() {
  if (report_) {
    report_->LockPreview = nullptr;
    report_->HasPreview = false;
  }
}

// The old report is released first, so that its lock calls no longer reach this preview. A null
// report is allowed and leaves an empty view.
void TrpPreview::SetReport(TrpReport* report) {
  if (report_) {
    report_->LockPreview = nullptr;
    report_->HasPreview = false;
  }
  report_ = report;
  if (report_) {
    report_->HasPreview = true;
    report_->LockPreview = [this](bool lock) { Lock(lock); };
  }
  Reset();
}

void TrpPreview::Reset() {
  sizes_.clear();
  sizeKnown_.clear();
  cache_.clear();
  current_ = 0;
  hitPage_ = hitObject_ = -1;
  // This must be set before PagesChanged runs, which would otherwise see a foreign page list and
  // call Reset again without end.
  pages_ = report_ ? &report_->PreparedPages() : nullptr;
  Relayout();
  PagesChanged();
  viewport()->update();
}

void TrpPreview::PagesChanged() {
  if (!report_ || locked_) return;
  const TrpPreparedPages& pages = report_->PreparedPages();
  const int count = pages.PageCount();
  // Another list or a smaller count means that the known pages are gone. Reset empties the sizes
  // and takes the new list, so its own call to PagesChanged goes on to append.
  if (&pages != pages_ || count < PageCount()) return Reset();
  if (count == PageCount()) return;
  // New pages take the size of the page before them until they are painted; a report of one
  // paper size is laid out right at once, without building a page tree per page.
  if (sizes_.empty()) {
    const auto first = pages.PageAt(0);
    sizes_.push_back(QSize(static_cast<int>(first->Width), static_cast<int>(first->Height)));
    sizeKnown_.push_back(true);
  }
  // Example: with 3 pages known and 5 prepared, pages 4 and 5 get the size of page 3 and are
  // marked as not yet measured.
  sizes_.resize(count, sizes_.back());
  sizeKnown_.resize(count, false);
  Relayout();
  viewport()->update();
}

// Example: two pages of 800 x 1000 get the tops 10 and 1020, a content height of 2030 and a
// content width of 820.
void TrpPreview::Relayout() {
  tops_.resize(sizes_.size());
  int y = kGap, width = 0;
  for (size_t i = 0; i < sizes_.size(); ++i) {
    tops_[i] = y;
    y += sizes_[i].height() + kGap;
    width = std::max(width, sizes_[i].width());
  }
  contentHeight_ = sizes_.empty() ? 0 : y;
  contentWidth_ = sizes_.empty() ? 0 : width + 2 * kGap;
  UpdateScrollBars();
}

void TrpPreview::UpdateScrollBars() {
  const QSize view = viewport()->size();
  verticalScrollBar()->setPageStep(view.height());
  horizontalScrollBar()->setPageStep(view.width());
  // Content smaller than the viewport gives the range 0 to 0, never a negative end.
  verticalScrollBar()->setRange(0, std::max(0, contentHeight_ - view.height()));
  horizontalScrollBar()->setRange(0, std::max(0, contentWidth_ - view.width()));
}

// The result is in content coordinates, before scrolling. A viewport 1000 wide puts an 800 wide
// page at x = 100; when the content is too wide for the view, narrower pages are centred on the
// widest one instead.
QRect TrpPreview::PageRect(int index) const {
  const QSize size = sizes_.at(index);
  const int viewWidth = viewport()->width();
  const int x = contentWidth_ <= viewWidth ? (viewWidth - size.width()) / 2
                                           : kGap + (contentWidth_ - 2 * kGap - size.width()) / 2;
  return QRect(QPoint(x, tops_.at(index)), size);
}

int TrpPreview::PageAtY(int y) const {
  // The first page whose bottom lies below y: the page in view at that height, or the next one
  // when y falls into the gap above it.
  int low = 0, high = PageCount();
  // Binary search, which works because the page bottoms only grow. With pages at 10 to 1010 and
  // 1020 to 2020, y = 1015 gives page 1. A y below the last page gives the last page, and an empty
  // list gives 0, so callers must check the count.
  while (low < high) {
    const int mid = (low + high) / 2;
    if (tops_[mid] + sizes_[mid].height() > y) high = mid;
    else low = mid + 1;
  }
  return std::min(low, std::max(0, PageCount() - 1));
}

void TrpPreview::GoToPage(int index) {
  if (PageCount() == 0) return;
  index = std::clamp(index, 0, PageCount() - 1);
  // Near the end the scroll bar may stop before the page reaches the top of the view. placing_
  // keeps scrollContentsBy from then taking an earlier page as the current one.
  placing_ = true;
  verticalScrollBar()->setValue(tops_[index] - kGap);
  placing_ = false;
  current_ = index;
}

void TrpPreview::scrollContentsBy(int, int) {
  if (!placing_) current_ = PageAtY(verticalScrollBar()->value());
  viewport()->update();
}

void TrpPreview::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Returns the page's image from the cache or paints it. A page that is used moves to the front, so
// the one dropped from the back is the one unused for longest. The reference holds only until its
// image is dropped or the cache is cleared.
const QImage& TrpPreview::PageImage(int index) {
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->index != index) continue;
    cache_.splice(cache_.begin(), cache_, it);
    return cache_.front().image;
  }
  std::unique_ptr<TrpReportPage> page = report_->PreparedPages().PageAt(index);
  const QSize size(static_cast<int>(page->Width), static_cast<int>(page->Height));
  // The assumed size was wrong, so the pages below have to move.
  if (!sizeKnown_[index] && size != sizes_[index]) {
    sizes_[index] = size;
    Relayout();
  }
  sizeKnown_[index] = true;
  const qreal ratio = devicePixelRatioF();
  // Example: a page of 800 x 1000 at ratio 1.5 becomes an image of 1200 x 1500 pixels that is
  // still laid out as 800 x 1000. A new QImage has undefined content, hence the white fill.
  QImage image(size * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    PaintPreparedPage(*report_, *page, index, painter, 1.0, QPointF(0, 0));
  }
  cache_.push_front(Cached{index, std::move(image)});
  if (cache_.size() > kCachedPages) cache_.pop_back();
  return cache_.front().image;
}

void TrpPreview::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  // This comes before the early return, so that a locked or empty preview still gets its
  // background.
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
  if (!report_ || locked_ || PageCount() == 0) return;
  const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const int bottom = scroll.y() + viewport()->height();
  for (int i = PageAtY(scroll.y()); i < PageCount() && tops_[i] < bottom; ++i) {
    try {
      // Fetch the image before asking for PageRect: painting a page for the first time can change
      // its size and the layout.
      const QImage& image = PageImage(i);
      const QRect box = PageRect(i).translated(-scroll);
      painter.fillRect(box.translated(3, 3), Qt::black);  // a small shadow
      painter.drawImage(box.topLeft(), image);
      if (i == hitPage_) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(hitBox_.translated(box.topLeft()).adjusted(-1, -1, 1, 1));
      }
    } catch (const std::exception&) {
      // A page that cannot be built is left blank here; printing and exports report it.
    }
  }
}

// The flag is set first, because PagesChanged does nothing while locked_ is true. Unlocking then
// catches up with the pages built in the meantime.
void TrpPreview::Lock(bool lock) {
  locked_ = lock;
  viewport()->setUpdatesEnabled(!lock);
  if (!lock) {
    PagesChanged();
    viewport()->update();
  }
}

// Looks for the text from fromPage to the last page, ignoring case, and skips objects up to
// afterObject on the first of these pages; -1 skips none. After a hit on object 5 of page 2, the
// search goes on with object 6 there and then with page 3 from its start. Each memo line is tested
// alone, so text that runs over two lines is not found.
bool TrpPreview::Search(int fromPage, int afterObject) {
  if (!report_ || findText_.isEmpty()) return false;
  const TrpPreparedPages& pages = report_->PreparedPages();
  for (int i = std::max(fromPage, 0); i < pages.PageCount(); ++i) {
    std::unique_ptr<TrpReportPage> page = pages.PageAt(i);
    // Painting places the page in the same way, so the hit box matches the drawn image.
    PlacePageOnPaper(*page, i);
    int ordinal = 0;
    for (const auto& band : page->Objects()) {
      for (const auto& object : band->Objects()) {
        // Objects without text are counted too, so the number stays a plain position on the page.
        const int at = ordinal++;
        if (i == fromPage && at <= afterObject) continue;
        const auto* memo = As<TrpCustomMemoView>(object.get());
        if (!memo) continue;
        bool found = false;
        for (const QString& line : memo->Memo) found = found || line.contains(findText_, Qt::CaseInsensitive);
        if (!found) continue;
        hitPage_ = i;
        hitObject_ = at;
        hitBox_ = QRectF(memo->AbsLeft(), memo->AbsTop(), memo->Width, memo->Height);
        ScrollToHit();
        return true;
      }
    }
  }
  // With the hit cleared, the next FindNext starts again at the first page.
  hitPage_ = hitObject_ = -1;
  viewport()->update();
  return false;
}

void TrpPreview::ScrollToHit() {
  // The search reads the report directly and can hit a page that is not laid out yet; then there
  // is nowhere to scroll to.
  if (hitPage_ < 0 || hitPage_ >= PageCount()) return;
  const int top = tops_[hitPage_] + static_cast<int>(hitBox_.top());
  const int view = viewport()->height();
  const int scroll = verticalScrollBar()->value();
  placing_ = true;
  // The view moves only if the hit is not fully visible, and then puts it a third of the way down:
  // a top of 2000 in a view 600 high scrolls to 1800.
  if (top < scroll || top + hitBox_.height() > scroll + view) verticalScrollBar()->setValue(top - view / 3);
  placing_ = false;
  current_ = hitPage_;
  viewport()->update();
}

// Starts at the current page, including its first object, and does not look at earlier pages.
bool TrpPreview::Find(const QString& text) {
  findText_ = text;
  const bool found = Search(current_, -1);
  if (!found) QApplication::beep();
  return found;
}

bool TrpPreview::FindNext() {
  if (findText_.isEmpty()) return false;
  const bool found = hitPage_ < 0 ? Search(0, -1) : Search(hitPage_, hitObject_);
  if (!found) QApplication::beep();
  return found;
}

void TrpPreview::OpenFindDialog() {
  TrpFindDialog dialog(this, findText_);
  if (dialog.exec() == 1 && !dialog.Text().isEmpty()) Find(dialog.Text());
}

void TrpPreview::Print() {
  if (!report_) return;
  // current_ counts from 0 and CurrentPage from 1.
  report_->PreparedPages().CurrentPage = current_ + 1;
  PrintPages(*report_, this);
}

void TrpPreview::SaveToFile() {
  if (!report_ || !SavePrepared) return;
  const QString path = AskFileName(true);
  if (!path.isEmpty()) SavePrepared(path);
}

void TrpPreview::LoadFromFile() {
  if (!report_ || !LoadPrepared) return;
  const QString path = AskFileName(false);
  if (path.isEmpty()) return;
  LoadPrepared(path);
  // The loaded report may have as many pages as the old one, which PagesChanged alone would take
  // for no change.
  Reset();
}

template <class F>
void TrpPreview::Guarded(F&& action) {
  // Keys run inside the event loop: an error is shown, never thrown into the window system.
  try {
    action();
  } catch (const ExportCancelled&) {
  } catch (const Error& e) {
    ShowErrorBox(ResourceText(QStringLiteral("mbError")), e.message());
  } catch (const std::exception& e) {
    ShowErrorBox(ResourceText(QStringLiteral("mbError")), QString::fromLocal8Bit(e.what()));
  }
}

void TrpPreview::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = horizontalScrollBar();
  // A letter key without Ctrl breaks out of the switch and goes to the base class. GoToPage limits
  // its index, so stepping past either end stays on the first or last page.
  switch (event->key()) {
    case Qt::Key_P: if (ctrl) return Guarded([this] { Print(); }); break;
    case Qt::Key_S: if (ctrl) return Guarded([this] { SaveToFile(); }); break;
    case Qt::Key_O: if (ctrl) return Guarded([this] { LoadFromFile(); }); break;
    case Qt::Key_F: if (ctrl) return Guarded([this] { OpenFindDialog(); }); break;
    case Qt::Key_F3: return Guarded([this] { FindNext(); });
    case Qt::Key_Home: return GoToPage(0);
    case Qt::Key_End: return GoToPage(PageCount() - 1);
    case Qt::Key_PageUp: return ctrl ? GoToPage(current_ - 1) : v->setValue(v->value() - kPageScroll);
    case Qt::Key_PageDown: return ctrl ? GoToPage(current_ + 1) : v->setValue(v->value() + kPageScroll);
    case Qt::Key_Up: return v->setValue(v->value() - kArrowScroll);
    case Qt::Key_Down: return v->setValue(v->value() + kArrowScroll);
    case Qt::Key_Left: return h->setValue(h->value() - kArrowScroll);
    case Qt::Key_Right: return h->setValue(h->value() + kArrowScroll);
    default: break;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

}  // namespace talaba
