#pragma once
// The desktop's clipboard as a service: a picture put there by one program can be read by
// another. The front end installs its face (the system clipboard); with none installed, an
// in-process clipboard (XANMemoryClipboard) holds the picture, for headless runs and tests.

class XANPixelImage;

class XANClipboard {
 public:
  virtual ~XANClipboard() = default;
  // A new RGBA picture, upright (row 0 the bottom row), of what the clipboard holds; the
  // caller releases it. Null when it holds no picture or it cannot be made.
  virtual XANPixelImage* GetImage() = 0;
  // The clipboard holds a copy of picture (any format) from now on. False, and the
  // clipboard is as it was, when the copy cannot be made.
  virtual bool SetImage(const XANPixelImage& picture) = 0;

  // The clipboard in use: the installed one, else the in-process one.
  static XANClipboard& Get();
  // Null goes back to the in-process clipboard. The caller keeps the object alive while it
  // is installed.
  static void Install(XANClipboard* clipboard);
};
