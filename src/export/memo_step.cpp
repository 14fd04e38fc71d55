/*
 * Readies one text object for an export filter. PrepareMemoForExport settles the font and the page
 * numbers first, then ResolvePageMacros rewrites the lines, and SetAutoWidth measures last,
 * because the width depends on both the final font and the final text. All of it changes the memo
 * itself.
 */
#include "export/memo_step.h"

#include <QRect>
#include <cmath>

#include "report/objects.h"
#include "text/draw_text.h"

namespace talaba {
namespace {

void SetAutoWidth(TrpCustomMemoView& memo) {
  TrpLayoutLock layout;
  layout->UseFont(memo.Font);
  // Unwrapped, in a box wide enough for any line: the widest line gives the width.
  layout->UseTextOptions(false, memo.AllowHTMLTags, memo.RTLReading, memo.WordBreak, memo.Clipped, memo.Wysiwyg,
                         memo.Rotation);
  layout->UseSpacing(memo.ParagraphGap, memo.CharSpacing, memo.LineSpacing);
  const QRect box(0, 0, 1 << 20, std::max(1, static_cast<int>(std::ceil(memo.Height))));
  layout->UseBox(box, box, 1, 1, 1);
  layout->UseLines(memo.Memo);
  // The gap counts on both sides: a widest line of 100 with GapX 2 gives a Width of 104.
  memo.Width = layout->LayoutTextWidth() + 2 * memo.GapX;
}

}  // namespace

void ResolvePageMacros(TrpCustomMemoView& memo, const QHash<QString, QVariant>& globals) {
  if (!memo.AllowExpressions) return;
  const QString total = QString::number(memo.TotalPages);
  QString copy;
  bool copyLooked = false;
  for (QString& line : memo.Memo) {
    if (!line.contains(u'[')) continue;  // most lines hold no macro
    line.replace(QLatin1String("[TOTALPAGES#]"), total, Qt::CaseInsensitive);
    if (line.contains(QLatin1String("[COPYNAME#]"), Qt::CaseInsensitive)) {
      // The variable is looked up at the first line that needs it, then reused for the memo's
      // later lines.
      if (!copyLooked) {
        copy = globals.value(QStringLiteral("CopyName%1").arg(memo.CopyNo)).toString();
        copyLooked = true;
      }
      line.replace(QLatin1String("[COPYNAME#]"), copy, Qt::CaseInsensitive);
    }
  }
}

void PrepareMemoForExport(TrpCustomMemoView& memo, int totalPages, const QHash<QString, QVariant>& globals) {
  if (memo.Highlight.Active) memo.Font = memo.Highlight.Font;
  memo.TotalPages = totalPages;
  memo.CopyNo = 1;
  ResolvePageMacros(memo, globals);
  if (memo.AutoWidth) SetAutoWidth(memo);
}

}  // namespace talaba
