#pragma once
// The arguments of one command-line verb: options with a value (--db DB or --db=DB, the last
// one counts unless read with Values), flags, and positional words. A malformed command line
// raises UsageError, which the verb reports with exit status 2.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/error.h"

namespace talaba {

class UsageError : public Error {
 public:
  using Error::Error;
};

class TArgs {
 public:
  TArgs(const QStringList& args, const QStringList& options, const QStringList& flags = {});

  bool Has(const QString& name) const { return values_.contains(name) || flags_.contains(name); }
  QString Value(const QString& name, const QString& fallback = {}) const;
  QStringList Values(const QString& name) const { return values_.value(name); }
  const QStringList& Positionals() const { return positionals_; }

  QString Required(const QString& name) const;                  // raises UsageError when missing
  long long Integer(const QString& name, long long fallback, long long min, long long max) const;
  std::uint64_t Unsigned(const QString& name, std::uint64_t fallback) const;

 private:
  QHash<QString, QStringList> values_;
  QStringList flags_;
  QStringList positionals_;
};

// Runs a verb: a UsageError gives exit status 2, any other error 1, each with "error: MESSAGE"
// on stderr.
int RunVerb(const std::function<int()>& verb);

}  // namespace talaba
