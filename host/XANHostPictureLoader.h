#pragma once
// Opening a large picture without a frozen, windowless wait: the file is read on a worker
// thread while a small window says what is being opened, shown as soon as the read has taken
// longer than a glance (so that a quick read flashes nothing), with a busy progress bar once
// it has taken a quarter of a second. The window goes when the picture is read (or could not
// be). Nothing else touches the toolkit model during the read: the host makes no objects
// until it has the picture.

#include <string>

class XANPixelImage;

class XANHostPictureLoader {
 public:
  // Files from this size on are read this way; smaller ones are read at once.
  static constexpr long long kLargeFileBytes = 64 << 10;

  // The picture read from path (XANPixelImage::CreateFromFile), or null with the reader's
  // one line on stderr. Without a Qt application the file is read on this thread.
  static XANPixelImage* Read(const std::string& path);
};
