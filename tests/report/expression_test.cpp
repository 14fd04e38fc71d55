// Texts with expressions and macros, display formats and highlight conditions.

#include <QLocale>
#include <gtest/gtest.h>

#include "core/error.h"
#include "report/expression.h"
#include "report/inline_source.h"

namespace talaba {
namespace {

// One record and a ready context for evaluating expressions. The context points at the list of
// sources, and the list at the source, all inside the same object, so a Fixture has to stay where
// it was built while it is in use.
struct Fixture {
  TrpInlineDataset data;
  std::unique_ptr<TrpInlineSource> source;
  std::vector<TrpDataSource*> sources;
  EvalContext ctx;

  Fixture() {
    data.Name = data.UserName = QStringLiteral("ds");
    data.FieldNames = {QStringLiteral("Name"), QStringLiteral("Price"), QStringLiteral("When"), QStringLiteral("Flag"),
                       QStringLiteral("Empty")};
    data.FieldTypes = {TrpFieldType::ftString, TrpFieldType::ftFloat, TrpFieldType::ftDateTime, TrpFieldType::ftBoolean,
                       TrpFieldType::ftString};
    // The values stand in the order of FieldNames and FieldTypes. The name contains quotes to show
    // that they pass through unharmed, and the last value is null.
    data.Rows.push_back({QStringLiteral("Ali \"Vali\""), 1234567.891, QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)), true,
                         QVariant()});
    source = std::make_unique<TrpInlineSource>(data);
    // Puts the source on its only record; the field expressions read from the current one.
    source->First();
    sources = {source.get()};
    ctx.sources = &sources;
    ctx.page = 3;
    ctx.line = 7;
    ctx.date = QDate(2024, 5, 17);
    ctx.time = QTime(9, 30);
  }

  // Returns the position of the data set in sources, which is 0 for "ds", or -1 on failure. For an
  // unknown field it also sets the error text. For an unknown data set it leaves that empty, and
  // the compiler supplies its own message, as the fault cases below show.
  FieldResolver Resolver() const {
    return [this](const QString& ds, QString& field, QString* error) {
      if (ds != QLatin1String("ds")) return -1;
      if (!data.FieldNames.contains(field)) {
        *error = QStringLiteral("no field \"%1\"").arg(field);
        return -1;
      }
      return 0;
    };
  }

  // Compiles and evaluates in one go, so an error from either step reaches the caller.
  QString Eval(const QString& text, TrpFormat format = {}) {
    return CompiledText::Compile(text, Resolver()).Evaluate(ctx, format);
  }
};

TEST(Expression, TextsAndMacros) {
  Fixture f;
  const QLocale loc = QLocale::system();
  // Macro names ignore case. [TOTALPAGES#] and [COPYNAME#] are not replaced but stay exactly as
  // written, capitals included, and a null field gives an empty text.
  const struct {
    QString text;
    QString expected;
  } cases[] = {
      {QStringLiteral("plain text"), QStringLiteral("plain text")},
      {QStringLiteral("[ds.\"Name\"]"), QStringLiteral("Ali \"Vali\"")},
      {QStringLiteral("Name: [ds.\"Name\"]!"), QStringLiteral("Name: Ali \"Vali\"!")},
      {QStringLiteral("[DATE]"), loc.toString(QDate(2024, 5, 17), QLocale::ShortFormat)},
      {QStringLiteral("[date] [Time]"),
       loc.toString(QDate(2024, 5, 17), QLocale::ShortFormat) + QLatin1Char(' ') + loc.toString(QTime(9, 30), QLocale::ShortFormat)},
      {QStringLiteral("Page [PAGE#] of [TOTALPAGES#]"), QStringLiteral("Page 3 of [TOTALPAGES#]")},
      {QStringLiteral("[page#]/[TotalPages#] [COPYNAME#]"), QStringLiteral("3/[TotalPages#] [COPYNAME#]")},
      {QStringLiteral("row [LINE#]"), QStringLiteral("row 7")},
      {QStringLiteral("[ds.\"Flag\"]"), QStringLiteral("True")},
      {QStringLiteral("<[ds.\"Empty\"]>"), QStringLiteral("<>")},
      {QStringLiteral("[ds.\"When\"]"),
       loc.toString(QDate(2024, 3, 9), QLocale::ShortFormat) + QLatin1Char(' ') + loc.toString(QTime(14, 5, 7), QLocale::ShortFormat)},
  };
  for (const auto& c : cases) EXPECT_EQ(f.Eval(c.text), c.expected) << c.text.toStdString();
  // A text whose only macro is one that is left in place counts as constant, while [PAGE#] depends
  // on the context and does not.
  EXPECT_TRUE(CompiledText::Compile(QStringLiteral("[TOTALPAGES#] pages"), f.Resolver()).Constant());
  EXPECT_FALSE(CompiledText::Compile(QStringLiteral("[PAGE#]"), f.Resolver()).Constant());

  // The message for an unclosed expression quotes from the opening bracket to the end, so "open "
  // is not part of it. A field reference has to end with "] and the others with a plain ].
  const struct {
    QString text;
    QString message;
  } faults[] = {
      {QStringLiteral("[NOW]"), QStringLiteral("unknown expression \"[NOW]\"")},
      {QStringLiteral("open [DATE"), QStringLiteral("the expression \"[DATE\" is not closed by ]")},
      {QStringLiteral("[ds.\"Nope\"]"), QStringLiteral("no field \"Nope\"")},
      {QStringLiteral("[other.\"Name\"]"), QStringLiteral("unknown data set \"other\"")},
      {QStringLiteral("[ds.\"Name]"), QStringLiteral("the expression \"[ds.\"Name]\" is not closed by \"]")},
  };
  for (const auto& c : faults) {
    try {
      f.Eval(c.text);
      ADD_FAILURE() << "accepted " << c.text.toStdString();
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

// FormatValue is called directly, without a template or a data source. Expected texts take their
// separators and month names from the system locale where the format names none of its own.
TEST(Expression, DisplayFormats) {
  const QString dp = QLocale::system().decimalPoint();
  const QString gs = QLocale::system().groupSeparator();
  // The date separator of the system's short date format.
  QString sep = QStringLiteral("/");
  // The first character that isn't a letter is the separator: "dd.MM.yy" gives a dot.
  for (const QChar ch : QLocale::system().dateFormat(QLocale::ShortFormat))
    if (!ch.isLetter()) {
      sep = ch;
      break;
    }
  // The last two arguments are the decimal and the thousands separator. Left empty, they stand for
  // those of the system locale.
  auto fmt = [](TrpFormatKind k, const char* s, const char* dec = "", const char* th = "") {
    return TrpFormat{k, QString::fromUtf8(s), QString::fromUtf8(dec), QString::fromUtf8(th)};
  };
  const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 7, 42));
  // Some results are easy to get wrong. "%d" rounds 42.6 to 43, and "%n" alone gives two decimals.
  // "mm" means minutes after an hour but months elsewhere. 45360.5 is a day count from 30 December
  // 1899, so it gives noon on 9 March 2024. Boolean formats list the false text first. Text that
  // isn't a number passes through unchanged, null becomes empty, and fkText ignores the format
  // string.
  const struct {
    QVariant value;
    TrpFormat format;
    QString expected;
  } cases[] = {
      {1234.5, fmt(TrpFormatKind::fkNumeric, "%2.2f"), QStringLiteral("1234") + dp + QStringLiteral("50")},
      {1234.5, fmt(TrpFormatKind::fkNumeric, "%2.2f", ","), QStringLiteral("1234,50")},
      {1234567.891, fmt(TrpFormatKind::fkNumeric, "%2.2n", ",", " "), QStringLiteral("1 234 567,89")},
      {-1234567.891, fmt(TrpFormatKind::fkNumeric, "%.1n", ".", ","), QStringLiteral("-1,234,567.9")},
      {999.0, fmt(TrpFormatKind::fkNumeric, "%n"), QStringLiteral("999") + dp + QStringLiteral("00")},
      {1000.0, fmt(TrpFormatKind::fkNumeric, "%.0n"), QStringLiteral("1") + gs + QStringLiteral("000")},
      {42.6, fmt(TrpFormatKind::fkNumeric, "%d"), QStringLiteral("43")},
      {7, fmt(TrpFormatKind::fkNumeric, "%.3d"), QStringLiteral("007")},
      {3.5, fmt(TrpFormatKind::fkNumeric, "%6.1f|%-6.1f|", "."), QStringLiteral("   3.5|3.5   |")},
      {12.0, fmt(TrpFormatKind::fkNumeric, "%.2f %%", "."), QStringLiteral("12.00 %")},
      {QStringLiteral("12.5"), fmt(TrpFormatKind::fkNumeric, "%.2f", ","), QStringLiteral("12,50")},
      {QStringLiteral("abc"), fmt(TrpFormatKind::fkNumeric, "%.2f"), QStringLiteral("abc")},
      {QVariant(), fmt(TrpFormatKind::fkNumeric, "%.2f"), QString()},
      {when, fmt(TrpFormatKind::fkDateTime, "dd.mm.yyyy"), QStringLiteral("09.03.2024")},
      {when, fmt(TrpFormatKind::fkDateTime, "d/m/yy h:nn:ss"),
       QStringLiteral("9") + sep + QStringLiteral("3") + sep + QStringLiteral("24 14:05:07")},
      {when, fmt(TrpFormatKind::fkDateTime, "hh:mm \"at\" yyyy-mm-dd"), QStringLiteral("14:05 at 2024-03-09")},
      {when, fmt(TrpFormatKind::fkDateTime, "h:nn am/pm, zzz"), QStringLiteral("2:05 pm, 042")},
      {QDate(2024, 3, 9), fmt(TrpFormatKind::fkDateTime, "yyyy mmmm"),
       QStringLiteral("2024 ") + QLocale::system().monthName(3, QLocale::LongFormat)},
      {QStringLiteral("2024-03-09"), fmt(TrpFormatKind::fkDateTime, "dd.mm.yyyy"), QStringLiteral("09.03.2024")},
      {45360.5, fmt(TrpFormatKind::fkDateTime, "dd.mm.yyyy hh:nn"), QStringLiteral("09.03.2024 12:00")},
      {true, fmt(TrpFormatKind::fkBoolean, "Yo'q,Ha"), QStringLiteral("Ha")},
      {0, fmt(TrpFormatKind::fkBoolean, "Yo'q,Ha"), QStringLiteral("Yo'q")},
      {QStringLiteral("true"), fmt(TrpFormatKind::fkBoolean, "no,yes"), QStringLiteral("yes")},
      {12.25, fmt(TrpFormatKind::fkText, "%.1f"), QStringLiteral("12") + dp + QStringLiteral("25")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatValue(c.value, c.format), c.expected) << c.format.FormatStr.toStdString() << " of "
                                                           << c.value.toString().toStdString();
}

// Two numbers are compared as numbers: "10 > 9" holds, though as text "10" sorts before "9". Other
// operands are compared as text, with or without single quotes. A condition without an operator is
// judged by its value, so a null field and "0" are false.
TEST(Expression, HighlightConditions) {
  Fixture f;
  const struct {
    const char* condition;
    bool expected;
  } cases[] = {
      {"[ds.\"Price\"] > 100", true},    {"[ds.\"Price\"] < 100", false},    {"[ds.\"Price\"] >= 1234567.891", true},
      {"[ds.\"Price\"] <> 5", true},     {"[LINE#] = 7", true},             {"[LINE#] <= 6", false},
      {"[ds.\"Name\"] = 'Ali \"Vali\"'", true}, {"[ds.\"Name\"] = Bob", false},  {"[ds.\"Flag\"]", true},
      {"[ds.\"Empty\"]", false},         {"0", false},                        {"[PAGE#] = 3", true},
      {"10 > 9", true},                  {"abc < abd", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompiledCondition::Compile(QString::fromUtf8(c.condition), f.Resolver()).Evaluate(f.ctx), c.expected)
        << c.condition;
}

// CR LF counts as one break, and a lone CR or LF also ends a line. A break at the very end adds no
// further line: "a\r\n\r\n" gives "a" and one empty line, not two. Empty input gives an empty list
// and not a list with one empty line.
TEST(Expression, LinesSplitAsATextListTakesThem) {
  EXPECT_EQ(SplitLines(QString()), QStringList());
  EXPECT_EQ(SplitLines(QStringLiteral("a")), QStringList{QStringLiteral("a")});
  EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\nc\rd")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
  EXPECT_EQ(SplitLines(QStringLiteral("a\r\n\r\n")), (QStringList{QStringLiteral("a"), QString()}));
}

}  // namespace
}  // namespace talaba
