#pragma once
// A measuring hook for the start-up time: with the environment variable TALABA_MEASURE_STARTUP
// set, the application prints "startup-ms N" on stdout once the grid has painted its first rows
// (N: milliseconds since the process began) and quits. bench/run times the main window with it.

class QAbstractItemView;

namespace talaba {

// Marks the moment the process began; called first thing in main.
void NoteProcessStart();
bool StartupProbeWanted();
// Watches the grid's viewport; its first paint with rows ends the run.
void ArmStartupProbe(QAbstractItemView& grid);

}  // namespace talaba
