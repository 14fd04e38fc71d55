#pragma once

namespace talaba {

// Runs the command line: with no verb the application's main window, else the verb.
// Exit status: 0 done, 1 failed with a message, 2 wrong usage.
int RunTalaba(int argc, char** argv);

}  // namespace talaba
