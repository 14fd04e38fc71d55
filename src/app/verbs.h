#pragma once
// The command-line verbs. Each takes the arguments after its name, prints "error: MESSAGE" on
// stderr for a failure, and returns the exit status: 0 done, 1 failed, 2 wrong usage.

#include <QStringList>

namespace talaba {

int RunSeedVerb(const QStringList& args);     // seed --db DB --count N [--seed S]
int RunPrepareVerb(const QStringList& args);  // prepare [--db DB] [--template FILE] [--output F.tpr] [--dump]
int RunExportVerb(const QStringList& args);   // export FORMAT [--db DB | --prepared F] ... --output FILE
int RunPrintVerb(const QStringList& args);    // print [--db DB] [--printer NAME]

}  // namespace talaba
