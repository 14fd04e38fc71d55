// Value texts and display formats of text objects.

#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "report/expression.h"

namespace talaba {
namespace {

QString DecimalPoint() { return QLocale::system().decimalPoint(); }

// Takes the first character of the system's short date pattern that is not a letter: "dd.MM.yyyy"
// gives ".".
QString DateSeparator() {
  const QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
  for (const QChar ch : f)
    if (!ch.isLetter()) return ch;
  return QStringLiteral("/");
}

QString TimeText(const QTime& t) { return QLocale::system().toString(t, QLocale::ShortFormat); }

// Text may be written with the system's decimal point: where that is a comma, "1,5" is read as
// 1.5. Infinities and NaN count as failures. The output is written even then, so it may be used
// only after a true result.
bool ToDouble(const QVariant& v, double* out) {
  bool ok = false;
  if (v.typeId() == QMetaType::QString) {
    QString s = v.toString().trimmed();
    s.replace(DecimalPoint(), QStringLiteral("."));
    *out = s.toDouble(&ok);
  } else {
    *out = v.toDouble(&ok);
  }
  return ok && std::isfinite(*out);
}

QDateTime ToDateTime(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime: return v.toDateTime();
    // A time alone is placed on day zero of the day count used for numbers below.
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString: {
      const QString s = v.toString().trimmed();
      QDateTime d = QDateTime::fromString(s, Qt::ISODate);
      // Text that is no full date and time is tried as a date alone, at midnight. If that fails
      // too the result is invalid, and FormatValue falls back to the plain text.
      if (!d.isValid()) d = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
      return d;
    }
    default: {
      double days = 0;
      if (!ToDouble(v, &days)) return QDateTime();
      // Days since 30 December 1899, the fraction being the time of day.
      const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
      // A day has 86400000 milliseconds, so 1.5 becomes noon on 31 December 1899. Rounding keeps a
      // fraction that is slightly off in binary from losing a millisecond.
      return base.addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
    }
  }
}

// Groups the digits of the integer part in threes.
QString Group(const QString& digits, const QString& sep) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A separator goes in wherever the digits still to come are a multiple of three, except at the
    // very start: "1234567" breaks with 6 and with 3 left, giving "1,234,567" with a comma.
    if (i > 0 && (n - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return out;
}

// One "%[-][width][.precision]type" of a numeric format text.
QString FormatNumber(double v, const QString& pattern, const TrpFormat& f) {
  // Index 0 is the percent sign; FormatNumeric passes the piece from there through its type
  // character.
  qsizetype i = 1;
  bool leftAlign = false;
  if (i < pattern.size() && pattern[i] == QLatin1Char('-')) {
    leftAlign = true;
    ++i;
  }
  int width = 0;
  while (i < pattern.size() && pattern[i].isDigit()) width = width * 10 + pattern[i++].digitValue();
  // -1 marks a missing precision, which differs from zero: "%f" prints two decimals, "%.0f" none.
  // A dot without digits counts as zero.
  int precision = -1;
  if (i < pattern.size() && pattern[i] == QLatin1Char('.')) {
    ++i;
    precision = 0;
    while (i < pattern.size() && pattern[i].isDigit()) precision = precision * 10 + pattern[i++].digitValue();
  }
  // The case of the type does not matter. A type other than d, e or g ends in the fixed-point
  // branch, where everything but "f" gets its thousands grouped.
  const QChar type = pattern.back().toLower();
  const QString dec = f.DecimalSeparator.isEmpty() ? DecimalPoint() : f.DecimalSeparator;
  const QString thousands = f.ThousandSeparator.isEmpty() ? QLocale::system().groupSeparator() : f.ThousandSeparator;
  QString text;
  if (type == QLatin1Char('d')) {
    // Here the value is rounded to a whole number, halves away from zero, and the precision is the
    // least number of digits: "%.3d" turns -7 into "-007". The sign is taken off first so that the
    // zeros go behind it.
    text = QString::number(static_cast<qlonglong>(std::llround(v)));
    const bool neg = text.startsWith(QLatin1Char('-'));
    QString digits = neg ? text.mid(1) : text;
    if (precision > digits.size()) digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
    text = (neg ? QStringLiteral("-") : QString()) + digits;
  } else if (type == QLatin1Char('e')) {
    // The precision counts significant digits while QString::number wants decimals, hence one
    // less: "%.3e" prints 1234.5 as 1.23E+03 when the separator is a point.
    text = QString::number(v, 'E', precision < 0 ? 15 : qMax(0, precision - 1));
    text.replace(QLatin1Char('.'), dec);
  } else if (type == QLatin1Char('g')) {
    text = QString::number(v, 'g', precision < 0 ? 15 : qMax(1, precision));
    text.replace(QLatin1Char('.'), dec);
  } else {  // f, n, m
    text = QString::number(v, 'f', precision < 0 ? 2 : precision);
    const bool neg = text.startsWith(QLatin1Char('-'));
    // Group must see digits only: given "-123456" it would put a separator right behind the minus,
    // where six digits are still to come.
    if (neg) text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    const QString frac = point < 0 ? QString() : text.mid(point + 1);
    if (type != QLatin1Char('f')) whole = Group(whole, thousands);
    text = (neg ? QStringLiteral("-") : QString()) + whole + (frac.isEmpty() ? QString() : dec + frac);
  }
  // The width only pads and never cuts: "%8.2f" prints 3.14159 as four spaces and "3.14", while
  // "%-8.2f" puts the spaces behind.
  if (text.size() < width) {
    const QString pad(width - text.size(), QLatin1Char(' '));
    text = leftAlign ? text + pad : pad + text;
  }
  return text;
}

QString FormatNumeric(const QVariant& value, const TrpFormat& f) {
  double v = 0;
  // A value that cannot be read as a number is shown as plain text, and the format is ignored.
  if (!ToDouble(value, &v)) return ValueToText(value);
  if (f.FormatStr.isEmpty()) return ValueToText(v);
  QString out;
  const QString& s = f.FormatStr;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != QLatin1Char('%')) {
      out += s[i];
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      ++i;
      continue;
    }
    // Collects digits, dots and dashes; the first other character, whatever it is, becomes the
    // type.
    qsizetype j = i + 1;
    while (j < s.size() && (s[j].isDigit() || s[j] == QLatin1Char('.') || s[j] == QLatin1Char('-'))) ++j;
    // The format ended before a type character came, so the unfinished piece is printed as it
    // stands.
    if (j >= s.size()) {
      out += s.mid(i);
      break;
    }
    out += FormatNumber(v, s.mid(i, j - i + 1), f);
    i = j;
  }
  return out;
}

// Date patterns: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh,
// n nn, s ss, z zzz, am/pm, a/p, "/" and ":" for the separators, quoted literals.
QString FormatDateTime(const QDateTime& dt, const QString& pattern) {
  const QLocale loc = QLocale::system();
  const QDate d = dt.date();
  const QTime t = dt.time();
  QString out;
  // In "hh:mm dd.mm" the first "mm" prints minutes, because h was the last letter, and the second
  // prints the month, because d came in between. Quoted text and am/pm marks skip the update at
  // the end of the loop and leave the flag alone.
  bool afterHour = false;
  const qsizetype n = pattern.size();
  // Length of the stretch of one repeated character from i on, ignoring case; it selects the
  // short, padded or named form of a part.
  auto run = [&](qsizetype i) {
    qsizetype j = i;
    while (j < n && pattern[j].toLower() == pattern[i].toLower()) ++j;
    return j - i;
  };
  // The mark usually stands behind the hour, so the whole pattern is searched beforehand to choose
  // the 12-hour clock.
  const bool twelve = pattern.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                      pattern.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
  for (qsizetype i = 0; i < n;) {
    const QChar ch = pattern[i].toLower();
    if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
      // A literal runs to the next quote of the same kind, or to the end of the pattern when there
      // is none, so one kind of quote can enclose the other.
      const qsizetype end = pattern.indexOf(pattern[i], i + 1);
      out += pattern.mid(i + 1, (end < 0 ? n : end) - i - 1);
      i = end < 0 ? n : end + 1;
      continue;
    }
    // Has to be tested before single letters: otherwise the "a" would be copied as text and the
    // "m" read as a month or minute.
    if (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
      out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
      i += 5;
      continue;
    }
    if (pattern.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
      out += t.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
      i += 3;
      continue;
    }
    const qsizetype len = run(i);
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (ch == QLatin1Char('d')) {
      // Five letters print the system's short date, and six or more its long date.
      out += len == 1   ? QString::number(d.day())
             : len == 2 ? two(d.day())
             : len == 3 ? loc.dayName(d.dayOfWeek(), QLocale::ShortFormat)
             : len == 4 ? loc.dayName(d.dayOfWeek(), QLocale::LongFormat)
             : len == 5 ? loc.toString(d, QLocale::ShortFormat)
                        : loc.toString(d, QLocale::LongFormat);
    } else if (ch == QLatin1Char('m') && !afterHour) {
      out += len == 1   ? QString::number(d.month())
             : len == 2 ? two(d.month())
             : len == 3 ? loc.monthName(d.month(), QLocale::ShortFormat)
                        : loc.monthName(d.month(), QLocale::LongFormat);
    } else if (ch == QLatin1Char('n') || ch == QLatin1Char('m')) {
      out += len == 1 ? QString::number(t.minute()) : two(t.minute());
    } else if (ch == QLatin1Char('y')) {
      // Up to two letters give the last two digits of the year, more give the full year: 2007
      // prints as "07" or "2007".
      out += len <= 2 ? two(d.year() % 100) : QString::number(d.year());
    } else if (ch == QLatin1Char('h')) {
      int h = t.hour();
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      if (twelve) h = h % 12 == 0 ? 12 : h % 12;
      out += len == 1 ? QString::number(h) : two(h);
    } else if (ch == QLatin1Char('s')) {
      out += len == 1 ? QString::number(t.second()) : two(t.second());
    } else if (ch == QLatin1Char('z')) {
      // Seven milliseconds print as "7" with one or two letters and as "007" from three on.
      out += len < 3 ? QString::number(t.msec()) : QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
    } else if (ch == QLatin1Char('/')) {
      out += QString(len, DateSeparator().front());
    } else if (ch == QLatin1Char(':')) {
      out += QString(len, QLatin1Char(':'));
    } else {
      out += pattern.mid(i, len);
    }
    // "m" means minutes right after an hour, with only separators between them.
    if (ch.isLetter()) afterHour = ch == QLatin1Char('h');
    i += len;
  }
  return out;
}

}  // namespace

QString ValueToText(const QVariant& value) {
  // A null gives an empty text, not "0" or "False".
  if (!value.isValid() || value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
      // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 prints as 0.3.
      QString s = QString::number(value.toDouble(), 'g', 15);
      s.replace(QLatin1Char('.'), DecimalPoint());
      return s;
    }
    case QMetaType::QDate: return QLocale::system().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime: return TimeText(value.toTime());
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      QString s = QLocale::system().toString(dt.date(), QLocale::ShortFormat);
      // Midnight is taken to mean that there is no time of day, so only the date is shown.
      if (dt.time() != QTime(0, 0)) s += QLatin1Char(' ') + TimeText(dt.time());
      return s;
    }
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    default: return value.toString();
  }
}

QString FormatValue(const QVariant& value, const TrpFormat& format) {
  // Tested before the kind, so that a null stays blank under a boolean format too and does not
  // turn into the false text.
  if (!value.isValid() || value.isNull()) return QString();
  switch (format.Kind) {
    case TrpFormatKind::fkText: return ValueToText(value);
    case TrpFormatKind::fkNumeric: return FormatNumeric(value, format);
    case TrpFormatKind::fkDateTime: {
      const QDateTime dt = ToDateTime(value);
      if (!dt.isValid()) return ValueToText(value);
      // The converted value is printed, not the original, so a number under an empty date format
      // still appears as a date.
      if (format.FormatStr.isEmpty()) return ValueToText(dt);
      return FormatDateTime(dt, format.FormatStr);
    }
    case TrpFormatKind::fkBoolean: {
      // The false text comes first: "No,Yes" prints "Yes" for a true value. An empty format splits
      // into a single piece, so it gets the words True and False below.
      const QStringList texts = format.FormatStr.split(QLatin1Char(','));
      bool truth;
      double d = 0;
      // A number is true when it is not zero. Text that is no number is true only if it reads
      // "True" in any letter case; everything else counts as false.
      if (value.typeId() == QMetaType::Bool) truth = value.toBool();
      else if (ToDouble(value, &d)) truth = d != 0;
      else truth = value.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
      if (texts.size() < 2) return truth ? QStringLiteral("True") : QStringLiteral("False");
      return truth ? texts[1] : texts[0];
    }
  }
  // Each case above returns, so this is reached only by a Kind outside the listed values.
  return ValueToText(value);
}

}  // namespace talaba
