#pragma once
// The command line of rasterpad.

#include <string>

class XANHostOptions {
 public:
  // Reads argv; a bad command line leaves Error() set.
  static XANHostOptions Parse(int argc, char** argv);
  static const char* Usage();

  const std::string& Error() const { return error_; }
  bool Help() const { return help_; }
  bool Version() const { return version_; }
  // Messages add what the picture readers and libraries said.
  bool Verbose() const { return verbose_; }
  bool NewIcon() const { return newIcon_; }
  // The picture to open ("" for the bundled sample); with --new-icon, where OK saves.
  const std::string& File() const { return file_; }
  const std::string& Output() const { return output_; }
  const std::string& Screenshot() const { return screenshot_; }
  // Hidden, for tests in a real X server: once the editor is on the screen, print where each
  // of its widgets is ("layout <path> <x> <y> <width> <height>", screen pixels).
  bool ReportLayout() const { return reportLayout_; }

 private:
  std::string error_, file_, output_, screenshot_;
  bool help_ = false, newIcon_ = false, reportLayout_ = false, version_ = false, verbose_ = false;
};
