/*
 * Writes prepared pages as indented plain text, with a line for the page, then its bands and their
 * objects. The stream overload does the work: it takes the pages by index, puts them at their
 * margins and walks two levels down; the string overload runs it into a local buffer.
 */
#include "report/dump.h"

#include "core/units.h"

namespace talaba {
namespace {

// Up to four decimals, without trailing zeros: stable across runs and readable.
QString Num(double v) {
  // Four fixed decimals guarantee a point in a finite number, so the chopping stops there and
  // cannot eat zeros of the integer part: 100 gives 100.0000, then "100." and at last 100.
  QString s = QString::number(v, 'f', 4);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  // A tiny negative such as -0.00001 rounds to -0.0000 and is trimmed to -0.
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}

QString Box(const TrpComponent& c) {
  return QStringLiteral("%1 %2 %3 %4").arg(Num(c.AbsLeft()), Num(c.AbsTop()), Num(c.Width), Num(c.Height));
}

QString Quote(const QString& text) {
  QString out = QStringLiteral("\"");
  for (const QChar ch : text) {
    switch (ch.unicode()) {
      case '"': out += QLatin1String("\\\""); break;
      case '\\': out += QLatin1String("\\\\"); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case '\t': out += QLatin1String("\\t"); break;
      default:
        // Other control characters become two hex digits, so 0x1B is written as \x1b.
        if (ch.unicode() < 0x20) out += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
        else out += ch;
    }
  }
  return out + QLatin1Char('"');
}

}  // namespace

void DumpPreparedPages(const TrpPreparedPages& pages, QTextStream& out) {
  const int count = pages.PageCount();
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TrpReportPage> page = pages.PageAt(i);
    // Positions as the export loop sets them: the page at its (possibly mirrored) margins.
    const bool mirrored = page->MirrorMargins && i % 2 == 1;
    // Must come before the Box calls, which read absolute positions. i counts from 0, so mirroring
    // swaps the second, fourth and later even pages.
    page->Left = (mirrored ? page->RightMargin : page->LeftMargin) * kPixelsPerMm;
    page->Top = page->TopMargin * kPixelsPerMm;
    out << "page " << (i + 1) << " of " << count << ": " << page->ClassName() << ' ' << page->Name << ", size "
        << Num(page->Width) << " x " << Num(page->Height) << " px (" << Num(page->PaperWidth) << " x "
        << Num(page->PaperHeight) << " mm), margins " << Num(page->LeftMargin) << ' ' << Num(page->TopMargin) << ' '
        << Num(page->RightMargin) << ' ' << Num(page->BottomMargin) << " mm\n";
    for (const auto& band : page->Objects()) {
      out << "  " << band->ClassName() << ' ' << (band->Name.isEmpty() ? QStringLiteral("-") : band->Name) << ": "
          << Box(*band) << '\n';
      for (const auto& obj : band->Objects()) {
        out << "    " << obj->ClassName() << ' ' << (obj->Name.isEmpty() ? QStringLiteral("-") : obj->Name) << ": "
            << Box(*obj);
        // The joined lines are escaped by Quote, so a memo of two lines still takes one line here.
        if (auto* memo = As<TrpCustomMemoView>(obj.get())) out << ' ' << Quote(memo->Memo.join(QLatin1Char('\n')));
        out << '\n';
      }
    }
  }
}

QString DumpPreparedPages(const TrpPreparedPages& pages) {
  QString text;
  QTextStream out(&text);
  DumpPreparedPages(pages, out);
  out.flush();
  return text;
}

}  // namespace talaba
