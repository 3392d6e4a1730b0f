// rasterpad: edits a picture file in the editor module, as a host program embeds it.

#include "host/XANRasterPadProgram.h"

int main(int argc, char** argv) { return XANRasterPadProgram::Run(argc, argv); }
