// The talaba executable: the application, or one of the command-line verbs.

#include "app/cli.h"

int main(int argc, char** argv) { return talaba::RunTalaba(argc, argv); }
