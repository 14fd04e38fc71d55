#include "app/cli_args.h"

#include <cstdio>
#include <exception>

namespace talaba {

TArgs::TArgs(const QStringList& args, const QStringList& options, const QStringList& flags) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
      positionals_ << arg;
      continue;
    }
    const int equals = arg.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? arg : arg.left(equals);
    if (flags.contains(name)) {
      if (equals >= 0) throw UsageError(QStringLiteral("%1 takes no value").arg(name));
      flags_ << name;
    } else if (options.contains(name)) {
      if (equals >= 0) {
        values_[name] << arg.mid(equals + 1);
      } else if (i + 1 < args.size()) {
        values_[name] << args[++i];
      } else {
        throw UsageError(QStringLiteral("%1 needs a value").arg(name));
      }
    } else {
      throw UsageError(QStringLiteral("unknown option %1").arg(name));
    }
  }
}

QString TArgs::Value(const QString& name, const QString& fallback) const {
  const QStringList values = values_.value(name);
  return values.isEmpty() ? fallback : values.last();
}

QString TArgs::Required(const QString& name) const {
  const QString value = Value(name);
  if (value.isEmpty()) throw UsageError(QStringLiteral("%1 is required").arg(name));
  return value;
}

long long TArgs::Integer(const QString& name, long long fallback, long long min, long long max) const {
  if (!values_.contains(name)) return fallback;
  bool ok = false;
  const long long value = Value(name).toLongLong(&ok);
  if (!ok || value < min || value > max) {
    throw UsageError(QStringLiteral("%1 must be a whole number from %2 to %3").arg(name).arg(min).arg(max));
  }
  return value;
}

std::uint64_t TArgs::Unsigned(const QString& name, std::uint64_t fallback) const {
  if (!values_.contains(name)) return fallback;
  bool ok = false;
  const std::uint64_t value = Value(name).toULongLong(&ok);
  if (!ok) throw UsageError(QStringLiteral("%1 must be a whole number not below 0").arg(name));
  return value;
}

int RunVerb(const std::function<int()>& verb) {
  auto fail = [](const QString& message, int status) {
    std::fprintf(stderr, "error: %s\n", message.toLocal8Bit().constData());
    return status;
  };
  try {
    return verb();
  } catch (const UsageError& e) {
    return fail(e.message() + QStringLiteral(" (see talaba --help)"), 2);
  } catch (const Error& e) {
    return fail(e.message(), 1);
  } catch (const std::exception& e) {
    return fail(QString::fromLocal8Bit(e.what()), 1);
  }
}

}  // namespace talaba
