// The talaba executable: the application, or one of the command-line verbs.

#include "app/cli.h"
#include "app/startup_probe.h"

int main(int argc, char** argv) {
  talaba::NoteProcessStart();
  return talaba::RunTalaba(argc, argv);
}
