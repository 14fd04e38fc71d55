#pragma once
// Texts with expressions, compiled once per template object and evaluated for every output:
// "[dataset."field"]" gives the field's value, "[DATE]" and "[TIME]" the date and time of the
// run, "[PAGE#]" the page number and "[LINE#]" the row number of the data band. "[TOTALPAGES#]"
// and "[COPYNAME#]" stay in the text: the export loop and printing resolve them when the page
// count and the copy are known. Macro names are read in any case.

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <vector>

#include "report/objects.h"

namespace talaba {

class TrpDataSource;

struct EvalContext {
  const std::vector<TrpDataSource*>* sources = nullptr;
  int page = 1;  // page number, counted from 1
  int line = 0;  // row number of the current data band, counted from 1
  QDate date;
  QTime time;
};

// Finds the data source index for a data set and checks the field, which it may replace by the
// name under which the source knows it; sets error and returns -1 when not found.
using FieldResolver = std::function<int(const QString& dataset, QString& field, QString* error)>;

class CompiledText {
 public:
  CompiledText() = default;
  // Compiles a text; raises Error with a message that the caller prefixes with the object name.
  static CompiledText Compile(const QString& text, const FieldResolver& resolve);
  static CompiledText Field(int source, const QString& field);

  // True when the text holds no expression that changes between outputs.
  bool Constant() const { return constant_; }
  // Appends the value to out; values are formatted by the format (fkText: as they are).
  void Evaluate(const EvalContext& ctx, const TrpFormat& format, QString& out) const;
  QString Evaluate(const EvalContext& ctx, const TrpFormat& format) const;

 private:
  enum class Kind : std::uint8_t { Literal, Field, Date, Time, Page, Line };
  struct Part {
    Kind kind;
    int source = -1;
    QString text;  // the literal, or the field name
  };
  std::vector<Part> parts_;
  bool constant_ = true;
};

// A highlight condition: "[ds."field"] > 100", "[LINE#] = 2", or a single value that counts as
// true unless it is empty, "0" or "False". Comparisons are numeric when both sides are numbers.
class CompiledCondition {
 public:
  static CompiledCondition Compile(const QString& condition, const FieldResolver& resolve);
  bool Evaluate(const EvalContext& ctx) const;

 private:
  enum class Op : std::uint8_t { Truthy, Eq, Ne, Lt, Le, Gt, Ge };
  CompiledText left_, right_;
  Op op_ = Op::Truthy;
};

// The text of a value as the platform writes it: dates in the system's short date format,
// numbers with the system's decimal separator, Booleans as True and False.
QString ValueToText(const QVariant& value);

// Formats a value by a display format: fkNumeric with a format text such as "%2.2f" or "%n",
// fkDateTime with date patterns such as "dd.mm.yyyy hh:nn", fkBoolean with "false text,true text".
QString FormatValue(const QVariant& value, const TrpFormat& format);

// Splits a memo text into its lines at CR LF, CR or LF.
QStringList SplitLines(const QString& text);

}  // namespace talaba
