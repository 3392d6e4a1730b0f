#pragma once
// The rasterpad program, apart from main so that a benchmark can time its start in its own
// process: the command line, the checks that need no window, the application, the host and
// its event loop until the editor ends.

class XANRasterPadProgram {
 public:
  // What main returns.
  static int Run(int argc, char** argv);
};
