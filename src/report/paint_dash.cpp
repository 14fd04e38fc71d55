#include "report/paint_dash.h"

#include <QPainter>
#include <QPen>
#include <array>

namespace talaba {
namespace {

constexpr std::array<qreal, 2> kDash{6, 6};
constexpr std::array<qreal, 2> kDot{2, 6};
constexpr std::array<qreal, 4> kDashDot{6, 6, 2, 6};
constexpr std::array<qreal, 6> kDashDotDot{6, 6, 2, 6, 2, 6};
// Alternate dots: one width on, one off. Squares: blocks twice the width, as far apart.
constexpr std::array<qreal, 2> kAltDot{1, 1};
constexpr std::array<qreal, 2> kSquare{2, 2};

}  // namespace

std::span<const qreal> DashPatternOf(TrpFrameStyle style) {
  switch (style) {
    case TrpFrameStyle::fsDash:
      return kDash;
    case TrpFrameStyle::fsDot:
      return kDot;
    case TrpFrameStyle::fsDashDot:
      return kDashDot;
    case TrpFrameStyle::fsDashDotDot:
      return kDashDotDot;
    case TrpFrameStyle::fsAltDot:
      return kAltDot;
    case TrpFrameStyle::fsSquare:
      return kSquare;
    case TrpFrameStyle::fsSolid:
    case TrpFrameStyle::fsDouble:
      break;
  }
  return {};
}

void SetLinePen(QPainter& canvas, const QColor& color, int width, TrpFrameStyle style) {
  // Qt takes dash patterns as lists; build each once and share it with every pen.
  static const std::array<QList<qreal>, 8> lists = [] {
    std::array<QList<qreal>, 8> all;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const std::span<const qreal> d = DashPatternOf(static_cast<TrpFrameStyle>(i));
      all[i] = QList<qreal>(d.begin(), d.end());
    }
    return all;
  }();
  const QList<qreal>& dashes = lists[static_cast<std::size_t>(style) % lists.size()];
  QPen pen(color, width, Qt::SolidLine, dashes.isEmpty() ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
  if (!dashes.isEmpty()) pen.setDashPattern(dashes);
  canvas.setPen(pen);
}

}  // namespace talaba
