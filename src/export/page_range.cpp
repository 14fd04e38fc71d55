#include "export/page_range.h"

#include <algorithm>

#include "core/error.h"

namespace talaba {
namespace {

// A number of the range text: decimal digits only, as the page field lets through.
long long ToPageNumber(const QString& digits) {
  bool ok = !digits.isEmpty();
  for (QChar c : digits) ok = ok && c >= u'0' && c <= u'9';
  const long long value = ok ? digits.toLongLong(&ok) : 0;
  if (!ok || value > 0x7FFFFFFF) throw Error(QStringLiteral("'%1' is not a valid integer value").arg(digits));
  return value;
}

}  // namespace

bool TrpPageSelection::Contains(int pageNumber) const {
  if (!listed_) return true;
  return pageNumber >= 1 && pageNumber <= static_cast<int>(pages_.size()) && pages_[pageNumber - 1];
}

TrpPageSelection ParsePageNumbers(const QString& text, int pageCount) {
  TrpPageSelection selection;
  QString s = text;
  s.remove(u' ');
  if (s.isEmpty()) return selection;
  pageCount = std::max(pageCount, 0);
  selection.pages_.assign(pageCount, false);
  if (s.endsWith(u'-')) s += QString::number(pageCount);
  s += u',';

  // Numbers outside the report make the list non-empty but mark nothing, so a range is walked
  // only over the report's own pages: "1-2000000000" costs no more than "1-20".
  auto mark = [&](long long from, long long to) {
    selection.listed_ = true;
    for (long long n = std::max(from, 1LL); n <= std::min(to, static_cast<long long>(pageCount)); ++n)
      selection.pages_[n - 1] = true;
  };
  qsizetype numberStart = 0;
  bool inRange = false;
  long long rangeStart = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == u',') {
      const long long n = ToPageNumber(s.mid(numberStart, i - numberStart));
      if (!inRange) mark(n, n);
      else if (rangeStart <= n) mark(rangeStart, n);
      inRange = false;
      numberStart = i + 1;
    } else if (c == u'-') {
      rangeStart = ToPageNumber(s.mid(numberStart, i - numberStart));
      inRange = true;
      numberStart = i + 1;
    }
  }
  return selection;
}

}  // namespace talaba
