#pragma once
// What every test reads and writes pictures with: colour words, pixel readers, the picture
// notation (a picture as text) and the holders that release pictures and destroy dialogs at the
// end of a scope, so that a failing ASSERT leaks nothing.
//
// A colour word has red in bits 0-7, green 8-15, blue 16-23 and alpha 24-31, the bytes of an
// RGBA pixel in order. Pixel (x, y) counts from the bottom-left corner, as a viewer shows it.
//
// In namespace xantest: the older helper headers (EditorHost.h, the suites' *TestSupport.h)
// bring these in under the names their tests use.

#include <array>
#include <initializer_list>
#include <map>
#include <string>

#include "platform/image/XANPixelImage.h"

class XANCommand;
class XANViewer;

namespace xantest {

// Colour words.
constexpr unsigned int Rgba(int r, int g, int b, int a = 255) {
  return static_cast<unsigned int>(r) | static_cast<unsigned int>(g) << 8 |
         static_cast<unsigned int>(b) << 16 | static_cast<unsigned int>(a) << 24;
}

// Pixel readers. The colour word of an RGBA picture's pixel; 0 outside, for another format or
// without a picture.
unsigned int PixelAt(const XANPixelImage* picture, int x, int y);
// The same pixel as its channels (r, g, b, a); -1s where PixelAt gives 0 for want of a pixel.
using Channels = std::array<int, 4>;
Channels ChannelsAt(const XANPixelImage* picture, int x, int y);
// Pixels of an RGBA picture equal to the word.
int CountPixels(const XANPixelImage* picture, unsigned int rgba);
// True when both pictures have the same size, format and bytes.
bool SamePixels(const XANPixelImage* a, const XANPixelImage* b);
// What a viewer's drawing area shows (row 0 at the bottom), or null.
const XANPixelImage* FramebufferOf(const XANViewer* viewer);

// Pictures for tests; the caller releases them (or holds them in an ImageRef).
// Every pixel of the colour (RGBA word; formats with fewer bytes take its first bytes).
XANPixelImage* MakeFilledPicture(int width, int height, int format, unsigned int rgba);
// Bytes counting up from `start` in steps of 7 (each byte distinct modulo 256).
XANPixelImage* CountingPicture(int width, int height, int format = XANPixelImage::kRGBA,
                               int start = 1);

// The picture notation: a picture as text, one line a row, top row first (as it looks), each
// pixel the legend's character for its colour word, '?' for a colour not in the legend.
std::string Picture(const XANPixelImage* picture, const std::map<unsigned int, char>& legend);
// The same with the legend '.' for 0, '#' for `ink` and `otherChar` for `other` (when not 0).
std::string Grid(const XANPixelImage* picture, unsigned int ink, unsigned int other = 0,
                 char otherChar = 'o');
// Expected pictures in the same notation. Art: a raw string, one row a line, leading blanks and
// empty lines dropped. Rows: one literal a row.
std::string Art(const char* text);
std::string Rows(std::initializer_list<const char*> rows);

// Holds one reference to a picture and releases it at the end of the scope. It converts to
// the picture's pointer, so it goes wherever the pointer went.
class ImageRef {
 public:
  explicit ImageRef(XANPixelImage* image = nullptr) : image_(image) {}
  ImageRef(const ImageRef&) = delete;
  ImageRef& operator=(const ImageRef&) = delete;
  ~ImageRef() { Reset(nullptr); }
  void Reset(XANPixelImage* image) {
    if (image_) image_->Release();
    image_ = image;
  }
  XANPixelImage* get() const { return image_; }
  XANPixelImage* operator->() const { return image_; }
  operator XANPixelImage*() const { return image_; }

 private:
  XANPixelImage* image_;
};

// Destroys a dialog object (an editor, a dialog, a panel) with its children at the end of the
// scope, unless it is gone by then. It converts to the object's pointer.
void DestroyIfAlive(XANCommand* command);
template <class T>
class CommandRef {
 public:
  explicit CommandRef(T* command = nullptr) : command_(command) {}
  CommandRef(const CommandRef&) = delete;
  CommandRef& operator=(const CommandRef&) = delete;
  ~CommandRef() { DestroyIfAlive(command_); }
  T* get() const { return command_; }
  T* operator->() const { return command_; }
  operator T*() const { return command_; }

 private:
  T* command_;
};

}  // namespace xantest
