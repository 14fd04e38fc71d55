// talaba seed --db DB --count N [--seed S]: demo students for a new database.

#include <QTextStream>

#include "app/cli_args.h"
#include "app/verbs.h"
#include "db/connection.h"
#include "db/seed.h"

namespace talaba {

int RunSeedVerb(const QStringList& args) {
  return RunVerb([&] {
    const TArgs parsed(args, {"--db", "--count", "--seed"});
    if (!parsed.Positionals().isEmpty()) {
      throw UsageError(QStringLiteral("unexpected argument %1").arg(parsed.Positionals().first()));
    }
    // The fallback -1 lies outside the accepted 0 to 10,000,000, so a negative count below means
    // the option was missing, while --count 0 passes. The upper limit fits an int, so the cast
    // loses nothing.
    const int count = static_cast<int>(parsed.Integer("--count", -1, 0, 10'000'000));
    if (count < 0) throw UsageError(QStringLiteral("--count is required"));
    const std::uint64_t seed = parsed.Unsigned("--seed", 1);
    const TDatabaseAddress address = ResolveDatabase(parsed.Value("--db"));
    // Opened with omCreate, where the report verbs use omExisting, because seeding is meant for a
    // new database.
    TADOConnection connection(address, TADOConnection::TOpenMode::omCreate);
    SeedStudents(connection, count, seed);
    QTextStream(stdout) << count << " students added to " << address.Display() << Qt::endl;
    return 0;
  });
}

}  // namespace talaba
