/*
 * Holds one RGBA copy of a picture and hands out duplicates of it, releasing its own reference
 * when it is replaced or cleared.
 */
#include "platform/services/XANMemoryClipboard.h"

#include "platform/image/XANPixelImage.h"

XANMemoryClipboard::~XANMemoryClipboard() { Clear(); }

XANPixelImage* XANMemoryClipboard::GetImage() {
  // A copy: the reader may change it without changing what the clipboard holds.
  return picture_ ? picture_->Duplicate() : nullptr;
}

bool XANMemoryClipboard::SetImage(const XANPixelImage& picture) {
  XANPixelImage* copy = picture.Duplicate(XANPixelImage::kRGBA);
  if (!copy) return false;
  // Emptied only once the copy exists, so a failed copy leaves the old picture in place.
  Clear();
  picture_ = copy;
  return true;
}

void XANMemoryClipboard::Clear() {
  if (picture_) picture_->Release();
  picture_ = nullptr;
}

XANMemoryClipboard& XANMemoryClipboard::Instance() {
  static XANMemoryClipboard clipboard;
  return clipboard;
}
