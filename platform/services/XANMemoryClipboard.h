#pragma once
// The in-process clipboard: a copy of the last picture put there, shared by every editor of
// the process and by tests, which read and fill it through the input driver.

#include "platform/services/XANClipboard.h"

class XANMemoryClipboard : public XANClipboard {
 public:
  XANMemoryClipboard() = default;
  XANMemoryClipboard(const XANMemoryClipboard&) = delete;
  XANMemoryClipboard& operator=(const XANMemoryClipboard&) = delete;
  ~XANMemoryClipboard() override;
  XANPixelImage* GetImage() override;
  bool SetImage(const XANPixelImage& picture) override;
  // Empties it (tests, between cases).
  void Clear();

  // The one the process uses when no other is installed.
  static XANMemoryClipboard& Instance();

 private:
  XANPixelImage* picture_ = nullptr;  // RGBA, one reference held
};
