/*
 * Parses memo texts and conditions once into parts, then evaluates them as often as needed.
 * Compile cuts a text into literals, data set fields and macros, asking the caller's resolver for
 * the source index and real name of a field. Evaluate joins the parts using the records and
 * counters in the context. A condition is two such texts around an operator, or a single text
 * tested for truth.
 */
#include "report/expression.h"

#include "core/error.h"
#include "report/dataset.h"

namespace talaba {
namespace {

// Makes macro names insensitive to case and outer spaces, so "[ page# ]" is read as PAGE#.
QString Macro(const QString& name) { return name.trimmed().toUpper(); }

// These two are not evaluated here: Compile copies them with their brackets into the literal text,
// and they do not make a text dynamic.
bool IsKeptMacro(const QString& upper) {
  return upper == QLatin1String("TOTALPAGES#") || upper == QLatin1String("COPYNAME#");
}

// The raw value of a condition side, without display format.
QString SideText(const CompiledText& side, const EvalContext& ctx) { return side.Evaluate(ctx, TrpFormat()); }

// Ignores outer spaces and reads the C locale's form whatever the user's locale, so "1.5" is a
// number and "1,5" is not.
bool ToNumber(const QString& s, double* v) {
  bool ok = false;
  *v = s.trimmed().toDouble(&ok);
  return ok;
}

}  // namespace

// Skips parsing and resolving, so source and field must already be resolved.
CompiledText CompiledText::Field(int source, const QString& field) {
  CompiledText t;
  t.parts_.push_back({Kind::Field, source, field});
  t.constant_ = false;
  return t;
}

CompiledText CompiledText::Compile(const QString& text, const FieldResolver& resolve) {
  CompiledText t;
  QString literal;
  // Literal text is gathered until a field or macro begins, so neighbouring plain pieces and kept
  // macros end up in one part.
  auto flush = [&] {
    if (literal.isEmpty()) return;
    t.parts_.push_back({Kind::Literal, -1, literal});
    literal.clear();
  };
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar ch = text[i];
    if (ch != QLatin1Char('[')) {
      literal += ch;
      ++i;
      continue;
    }
    // A data set field: [name."field"]; the field name may hold any character but the quote.
    const qsizetype dot = text.indexOf(QLatin1String(".\""), i + 1);
    const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
    if (close < 0) throw Error(QStringLiteral("the expression \"%1\" is not closed by ]").arg(text.mid(i, 40)));
    // The dot must come before the first bracket, or it belongs to a later expression: in "[DATE]
    // [a."b"]" the first bracket pair is a macro. A field name may itself contain a bracket, so
    // its end is found by the quote and not by close.
    if (dot > i && dot < close) {
      const qsizetype quote = text.indexOf(QLatin1Char('"'), dot + 2);
      if (quote < 0 || quote + 1 >= n || text[quote + 1] != QLatin1Char(']'))
        throw Error(QStringLiteral("the expression \"%1\" is not closed by \"]").arg(text.mid(i, 40)));
      const QString dataset = text.mid(i + 1, dot - i - 1).trimmed();
      QString field = text.mid(dot + 2, quote - dot - 2);
      QString error;
      // The resolver may replace field with the source's own name, and that name is what the part
      // stores.
      const int source = resolve ? resolve(dataset, field, &error) : -1;
      if (!error.isEmpty() || source < 0)
        throw Error(error.isEmpty() ? QStringLiteral("unknown data set \"%1\"").arg(dataset) : error);
      flush();
      t.parts_.push_back({Kind::Field, source, field});
      t.constant_ = false;
      // Steps over the closing quote and the bracket after it.
      i = quote + 2;
      continue;
    }
    const QString raw = text.mid(i + 1, close - i - 1);
    const QString name = Macro(raw);
    Kind kind;
    if (name == QLatin1String("DATE")) kind = Kind::Date;
    else if (name == QLatin1String("TIME")) kind = Kind::Time;
    else if (name == QLatin1String("PAGE#")) kind = Kind::Page;
    else if (name == QLatin1String("LINE#")) kind = Kind::Line;
    else if (IsKeptMacro(name)) {
      literal += text.mid(i, close - i + 1);
      i = close + 1;
      continue;
    } else {
      throw Error(QStringLiteral("unknown expression \"[%1]\"").arg(raw));
    }
    flush();
    t.parts_.push_back({kind, -1, QString()});
    t.constant_ = false;
    i = close + 1;
  }
  flush();
  return t;
}

// Appends to out without clearing it, which lets Runner collect a page's texts in one buffer. The
// display format applies to fields, date and time; page and line numbers are written plainly.
void CompiledText::Evaluate(const EvalContext& ctx, const TrpFormat& format, QString& out) const {
  const bool formatted = format.Kind != TrpFormatKind::fkText;
  for (const Part& p : parts_) {
    switch (p.kind) {
      case Kind::Literal: out += p.text; break;
      case Kind::Field: {
        // Reads the record the source stands on now, so the caller must evaluate before moving on.
        const QVariant v = (*ctx.sources)[p.source]->FieldValue(p.text);
        out += formatted ? FormatValue(v, format) : ValueToText(v);
        break;
      }
      case Kind::Date: out += formatted ? FormatValue(ctx.date, format) : ValueToText(ctx.date); break;
      case Kind::Time: out += formatted ? FormatValue(ctx.time, format) : ValueToText(ctx.time); break;
      case Kind::Page: out += QString::number(ctx.page); break;
      case Kind::Line: out += QString::number(ctx.line); break;
    }
  }
}

QString CompiledText::Evaluate(const EvalContext& ctx, const TrpFormat& format) const {
  QString out;
  Evaluate(ctx, format, out);
  return out;
}

// Splits at the first operator and compiles both sides as texts. In [ds."a=b"] > 5 the equals sign
// lies within brackets and quotes, so the split falls at the greater sign.
CompiledCondition CompiledCondition::Compile(const QString& condition, const FieldResolver& resolve) {
  CompiledCondition c;
  // The operator is the first one outside brackets and quotes.
  int depth = 0;
  bool quoted = false;
  qsizetype at = -1, len = 0;
  for (qsizetype i = 0; i < condition.size() && at < 0; ++i) {
    const QChar ch = condition[i];
    if (ch == QLatin1Char('"')) quoted = !quoted;
    if (quoted) continue;
    if (ch == QLatin1Char('[')) ++depth;
    else if (ch == QLatin1Char(']')) --depth;
    else if (depth == 0 && (ch == QLatin1Char('=') || ch == QLatin1Char('<') || ch == QLatin1Char('>'))) {
      at = i;
      // Two characters are looked at first; otherwise "<=" would be taken as "<" and leave "=" on
      // the right side.
      const QStringView two = QStringView(condition).mid(i, 2);
      len = (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")) ? 2 : 1;
      const QStringView op = QStringView(condition).mid(i, len);
      c.op_ = op == QLatin1String("=")    ? Op::Eq
              : op == QLatin1String("<>") ? Op::Ne
              : op == QLatin1String("<")  ? Op::Lt
              : op == QLatin1String("<=") ? Op::Le
              : op == QLatin1String(">")  ? Op::Gt
                                          : Op::Ge;
    }
  }
  auto side = [&](QString s) {
    s = s.trimmed();
    // One pair of single quotes around a whole side is removed, so 'Paid' compares as Paid.
    // Bracketed expressions inside the quotes are still compiled.
    if (s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''))) s = s.mid(1, s.size() - 2);
    return CompiledText::Compile(s, resolve);
  };
  if (at < 0) {
    c.left_ = side(condition);
  } else {
    c.left_ = side(condition.left(at));
    c.right_ = side(condition.mid(at + len));
  }
  return c;
}

// Compares as numbers when both sides read as such, and otherwise as text with case respected. So
// 10 is greater than 9 and 1.0 equals 1, though as text neither would hold. Without an operator,
// empty text, "0" and "False" in any case are false.
bool CompiledCondition::Evaluate(const EvalContext& ctx) const {
  const QString a = SideText(left_, ctx);
  if (op_ == Op::Truthy)
    return !a.isEmpty() && a != QLatin1String("0") && a.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
  const QString b = SideText(right_, ctx);
  double x = 0, y = 0;
  int cmp;
  if (ToNumber(a, &x) && ToNumber(b, &y)) cmp = x < y ? -1 : (x > y ? 1 : 0);
  else cmp = QString::compare(a, b);
  switch (op_) {
    case Op::Eq: return cmp == 0;
    case Op::Ne: return cmp != 0;
    case Op::Lt: return cmp < 0;
    case Op::Le: return cmp <= 0;
    case Op::Gt: return cmp > 0;
    case Op::Ge: return cmp >= 0;
    case Op::Truthy: break;
  }
  return false;
}

// Splits at CR, LF or CRLF. "a\n\nb" gives three lines with an empty one in the middle, "a\n"
// gives one, and an empty text gives none.
QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = text[i];
    if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n')) continue;
    lines << text.mid(start, i - start);
    // Takes CRLF as one break; otherwise an empty line would appear between the two characters.
    if (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  // As a list of lines takes a text: a line break at the end starts no further line.
  if (start < n) lines << text.mid(start);
  return lines;
}

}  // namespace talaba
