#pragma once
// Colour adjustment of pictures, in place or from one into another, through one 256-entry
// look-up table per channel.
// Formulas, per channel value v in 0..255, applied in this order in real numbers; the value is
// clamped to 0..255 before gamma (a power of a negative number has no meaning) and rounded to
// the nearest integer at the end:
//   brightness b in [-1, 1]:  v + 255 b
//   contrast c in [-1, 1]:    (v - 127.5) f + 127.5, f = tan((c + 1) π/4) (f = 1 at c = 0;
//                             c = 1 maps to a threshold at 127.5, c = -1 to flat grey)
//   gamma g in [0, 3]:        255 (v / 255)^(1 / g); g = 0 maps every value below 255 to 0
//                             (the limit), g = 1 changes nothing
// Neutral settings (0, 0, 1) leave every pixel exactly as it was. A setting outside its range
// is brought to the nearest end of it; NaN counts as the neutral value.
// Channel mask: 1 red, 2 green, 4 blue (bits 8 and 16 are accepted and ignored: alpha is never
// adjusted). Works on formats 1 (grey, channel bit 1), 2 and 3; any other format is refused.
// Progress: called with the fraction done (0..1) every 64 rows and at the end; a non-zero
// return stops the adjustment (rows done stay adjusted). The last flag is not used.
// A large picture's rows are shared among a few threads when processors are idle (on a machine
// whose processors are all busy a thread started waits its turn behind the other programs,
// and the adjustment would wait for it); progress is still called from the calling thread, in
// order, and the result is the same byte for byte.
// Returns 0, or -1 when refused (null picture, format 4 or unknown, or the pixels cannot be
// made writable because a shared buffer could not be copied).

class XANPixelImage;

using XANMMIProgressCallback = int (*)(float fraction, void* userData);

class XANMMediaImageProcessor {
 public:
  static int AdjustColor(XANPixelImage* image, float brightness, float contrast, float gamma,
                         int channelMask, XANMMIProgressCallback progress, int = 1,
                         void* userData = nullptr);
  // The same adjustment in one pass from one picture into another of the same size and
  // format: to ends as if from's pixels had been copied into it and then adjusted in place,
  // a stop included (the rows not reached are from's as they are). from may be to itself.
  // Refused (-1, to unchanged) also when the sizes or formats differ.
  static int AdjustColor(const XANPixelImage& from, XANPixelImage* to, float brightness,
                         float contrast, float gamma, int channelMask,
                         XANMMIProgressCallback progress, int = 1, void* userData = nullptr);

  // How many processors the adjustments take as idle from now on, whatever the system says;
  // a negative count (the default) asks the system at each adjustment. For the tests of the
  // shared work, on a machine that may be busy.
  static void AssumeIdleProcessors(int count);
};
