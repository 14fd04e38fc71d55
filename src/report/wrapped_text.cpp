/*
 * Returns a memo's text with its layout's line breaks, or unbroken with allowed tags removed.
 */
#include "report/objects.h"
#include "report/paint_memo.h"
#include "text/html_tags.h"

namespace talaba {

QString TrpCustomMemoView::WrappedText(bool wrap) const {
  if (wrap) return MemoLayout(*this).JoinedText();
  return AllowHTMLTags ? StripTags(Text()) : Text();
}

}  // namespace talaba
