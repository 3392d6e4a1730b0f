/*
 * Turns argv into an options object in one pass from left to right, comparing whole arguments
 * exactly. The pass ends at the first error, so the other fields then hold only what came before
 * it. A repeated option with a value keeps the last one.
 */
#include "host/XANHostOptions.h"

#include <cstring>

const char* XANHostOptions::Usage() {
  return "Usage: rasterpad [OPTIONS] [FILE]\n"
         "Edits the picture in FILE (BMP, PNG, JPEG or ICO, told by its content); OK saves it\n"
         "back to FILE, Cancel and the close box leave it as it was. Without FILE the bundled\n"
         "sample picture opens.\n"
         "\n"
         "  --output PATH      save to PATH on OK instead (its extension names the type:\n"
         "                     .bmp, .png, .jpg, .ico)\n"
         "  --new-icon         start a new icon; its size is chosen in the New Icon window\n"
         "                     (OK saves to FILE, or to --output)\n"
         "  --screenshot PNG   write a picture of the editor window to PNG and exit\n"
         "  --verbose          add what the picture readers said to a message\n"
         "  --version          show the version and exit\n"
         "  --help             show this help and exit\n"
         "\n"
         "With no display, rasterpad says so and writes a screenshot instead.\n";
}

XANHostOptions XANHostOptions::Parse(int argc, char** argv) {
  XANHostOptions o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // Takes the next argument and moves i past it, so that the loop does not read it as FILE: in
    // "--output out.png in.bmp", out.png goes to output_ and in.bmp to file_. A missing or empty
    // value is an error.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc || !*argv[i + 1]) {
        o.error_ = std::string(a) + " needs a value";
        return;
      }
      into = argv[++i];
    };
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      o.help_ = true;
    } else if (!std::strcmp(a, "--version")) {
      o.version_ = true;
    } else if (!std::strcmp(a, "--verbose")) {
      o.verbose_ = true;
    } else if (!std::strcmp(a, "--new-icon")) {
      o.newIcon_ = true;
    } else if (!std::strcmp(a, "--output")) {
      value(o.output_);
    } else if (!std::strcmp(a, "--screenshot")) {
      value(o.screenshot_);
    } else if (!std::strcmp(a, "--report-layout")) {
      o.reportLayout_ = true;
    } else if (a[0] == '-' && a[1] != '\0') {
      // A lone "-" does not come here but is taken as FILE; "--output=a.png" equals no option name
      // and is refused here.
      o.error_ = std::string("unknown option '") + a + "'";
    } else if (!o.file_.empty()) {
      o.error_ = "one FILE at most";
    } else {
      o.file_ = a;
    }
    if (!o.error_.empty()) break;
  }
  return o;
}
