#pragma once
// A failure that ends the program before the editor opens is told in a message box as well
// as on stderr when someone is at a screen: a user who started rasterpad from the file
// manager sees no terminal.

#include <string>

class XANHostErrorBox {
 public:
  // A display a person looks at: DISPLAY or WAYLAND_DISPLAY, and no Qt platform without
  // windows (offscreen, minimal) asked for.
  static bool HasUser();
  // Shows the message modally and returns when it is dismissed; makes its own application
  // object when there is none.
  static void Show(int& argc, char** argv, const std::string& message);
};
