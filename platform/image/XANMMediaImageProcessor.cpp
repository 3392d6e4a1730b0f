#include "platform/image/XANMMediaImageProcessor.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include "platform/image/XANByteLookup.h"
#include "platform/image/XANPixelImage.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;

// Settings outside their range are brought into it; NaN counts as the neutral value.
double Bound(float v, double lo, double hi, double neutral) {
  // NaN is the one value unequal to itself. It must be caught first, since both comparisons below
  // are false for it.
  if (!(v == v)) return neutral;
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

void BuildTable(double b, double c, double g, unsigned char table[256]) {
  if (b == 0.0 && c == 0.0 && g == 1.0) {  // exact identity, free of rounding questions
    for (int v = 0; v < 256; ++v) table[v] = static_cast<unsigned char>(v);
    return;
  }
  // c = ±1 give f = tan(π/2) (a threshold) and tan(0) = 0 (flat grey); tan stays finite in
  // double, so no special case is needed.
  const double f = c == 0.0 ? 1.0 : std::tan((c + 1.0) * kPi / 4.0);
  for (int v = 0; v < 256; ++v) {
    double t = v + 255.0 * b;
    // At c = 1 the factor is about 1.6e16, so 127 lands far below 0 and 128 far above 255. At c =
    // -1 each value becomes 127.5, which rounds to 128 under neutral gamma.
    if (c != 0.0) t = (t - 127.5) * f + 127.5;
    if (t < 0.0) t = 0.0;
    if (t > 255.0) t = 255.0;
    // Handled apart because 1 / g would divide by zero.
    if (g == 0.0) {
      t = t >= 255.0 ? 255.0 : 0.0;
    } else if (g != 1.0) {
      // With g = 2, 64 becomes 255 * sqrt(64 / 255), about 127.7, stored as 128.
      t = 255.0 * std::pow(t / 255.0, 1.0 / g);
    }
    long r = std::lround(t);
    if (r < 0) r = 0;
    if (r > 255) r = 255;
    table[v] = static_cast<unsigned char>(r);
  }
}

// The table for the settings, and which colour channels the mask sends through it.
struct ChannelTables {
  unsigned char adjusted[256];
  bool channel[3];
  bool untouched;  // no pixel changes: no channel in the mask, or the neutral settings

  ChannelTables(float brightness, float contrast, float gamma, int channelMask)
      : channel{(channelMask & 1) != 0, (channelMask & 2) != 0, (channelMask & 4) != 0} {
    BuildTable(Bound(brightness, -1, 1, 0), Bound(contrast, -1, 1, 0), Bound(gamma, 0, 3, 1),
               adjusted);
    bool identity = true;
    for (int v = 0; v < 256; ++v) identity = identity && adjusted[v] == v;
    untouched = identity || !(channel[0] || channel[1] || channel[2]);
  }
};

std::atomic<int> assumedIdle{-1};

// The processors this process may run on that no thread is running or ready to run on at
// this moment (this one among those counted), as the system says; on a system that does not
// say, all but this one.
int IdleProcessors() {
  const int assumed = assumedIdle.load();
  if (assumed >= 0) return assumed;
  int processors = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = CPU_COUNT(&allowed);
  // The fourth field of /proc/loadavg: threads running or ready now / threads in all.
  int running = 0;
  if (std::FILE* file = std::fopen("/proc/loadavg", "re")) {
    if (std::fscanf(file, "%*f %*f %*f %d", &running) != 1) running = 0;
    std::fclose(file);
  }
  return running > 0 ? processors - running : processors - 1;
#else
  return processors - 1;
#endif
}

bool Adjustable(int format) {
  return format == XANPixelImage::kGrey || format == XANPixelImage::kRGB ||
         format == XANPixelImage::kRGBA;
}

// The rows of a picture, from -> to: the pass both forms share, in bands of 64 rows (the
// progress step). fromRow is the distance between from's rows; to's rows lie one after the
// other.
class Pass {
 public:
  Pass(const unsigned char* from, std::size_t fromRow, unsigned char* to, int width, int height,
       int bpp, const ChannelTables& t)
      : from_(from),
        fromRow_(fromRow),
        to_(to),
        row_(static_cast<std::size_t>(width) * bpp),
        width_(width),
        height_(height),
        bands_((height + kBand - 1) / kBand),
        untouched_(t.untouched),
        lookup_(t.adjusted, bpp, t.channel) {}

  // Progress is called from this thread, band by band in order; a stop leaves the rows from
  // the band after the last one reported as from's (untouched when from is to). Other threads
  // help with a large picture when what they may have run ahead can be put back: always when
  // from is not to, else only without progress. This thread takes the bands from the first
  // on, the helpers from the last one back, each into a band of its own that it copies in
  // once done; from another picture, a band a helper has taken but not begun to copy in when
  // this thread reaches it is done again here (the helper's is dropped), so that a helper the
  // scheduler leaves waiting does not hold the pass up.
  void Run(XANMMIProgressCallback progress, void* userData) {
    const bool canPutBack = from_ != to_ || !progress;
    int helpers = canPutBack ? Helpers() : 0;
    state_.reset(helpers ? new (std::nothrow) std::atomic<int>[static_cast<std::size_t>(bands_)]
                         : nullptr);
    if (!state_) helpers = 0;
    std::unique_ptr<unsigned char[]> own[kMaxThreads - 1];
    const std::size_t bandBytes = row_ * kBand;
    for (int i = 0; i < helpers; ++i) {
      own[i].reset(new (std::nothrow) unsigned char[bandBytes]);
      if (!own[i]) helpers = i;
    }
    if (helpers == 0) {
      RunAlone(progress, userData);
      return;
    }
    for (int b = 0; b < bands_; ++b) state_[static_cast<std::size_t>(b)].store(kFree);
    back_.store(bands_ - 1);
    std::thread threads[kMaxThreads - 1];
    int started = 0;
    for (; started < helpers; ++started) {
      try {
        unsigned char* band = own[started].get();
        threads[started] = std::thread([this, band] { Help(band); });
      } catch (...) {  // no thread now: this one does the rest
        break;
      }
    }
    int reported = 0;
    while (reported < bands_) {
      std::atomic<int>& state = state_[static_cast<std::size_t>(reported)];
      int seen = kFree;
      // A band is taken over only from another picture: in place, the helper still reads the
      // rows this thread would write.
      if (state.compare_exchange_strong(seen, kDone) ||
          (seen == kTaken && from_ != to_ && state.compare_exchange_strong(seen, kDone))) {
        DoBand(reported, to_ + static_cast<std::size_t>(reported) * kBand * row_);
      } else {
        // A helper is doing it in place, or copying its band in: a copy of a band at most.
        while (state.load() != kDone) std::this_thread::yield();
      }
      ++reported;
      if (progress && Report(progress, userData, reported)) break;
    }
    stop_.store(true);
    for (int i = 0; i < started; ++i) threads[i].join();
    PutBackFrom(reported);
  }

 private:
  static constexpr int kBand = 64;
  static constexpr int kMaxThreads = 4;
  // Below about this many pixels a thread, starting one costs more than it saves.
  static constexpr long long kPixelsPerThread = 1LL << 17;

  // One helper fewer than the idle processors: the count is of a moment, and a helper that
  // has to wait for a processor makes the pass slower than this thread alone.
  int Helpers() const {
    const long long pixels = static_cast<long long>(width_) * height_;
    long long helpers = pixels / kPixelsPerThread - 1;
    if (helpers > kMaxThreads - 1) helpers = kMaxThreads - 1;
    if (helpers > bands_ - 1) helpers = bands_ - 1;
    if (helpers <= 0) return 0;
    const int idle = IdleProcessors() - 1;
    return helpers < idle ? static_cast<int>(helpers) : (idle > 0 ? idle : 0);
  }

  void RunAlone(XANMMIProgressCallback progress, void* userData) {
    int band = 0;
    while (band < bands_) {
      DoBand(band, to_ + static_cast<std::size_t>(band) * kBand * row_);
      ++band;
      if (progress && Report(progress, userData, band)) break;
    }
    PutBackFrom(band);
  }

  // After bands [0, bands) are done: true when progress asks to stop.
  bool Report(XANMMIProgressCallback progress, void* userData, int bands) const {
    const int y = bands * kBand < height_ ? bands * kBand : height_;
    return progress(static_cast<float>(y) / static_cast<float>(height_), userData) != 0;
  }

  // A helper: bands from the last one back into its own band of rows, each copied in unless
  // the calling thread has taken it over meanwhile; ends where the calling thread has been.
  void Help(unsigned char* own) {
    while (!stop_.load()) {
      const int band = back_.fetch_sub(1);
      if (band < 0) return;
      std::atomic<int>& state = state_[static_cast<std::size_t>(band)];
      int seen = kFree;
      if (!state.compare_exchange_strong(seen, kTaken)) return;
      DoBand(band, own);
      seen = kTaken;
      if (!state.compare_exchange_strong(seen, kCopying)) return;
      const int rows = (band + 1) * kBand < height_ ? kBand : height_ - band * kBand;
      std::memcpy(to_ + static_cast<std::size_t>(band) * kBand * row_, own,
                  static_cast<std::size_t>(rows) * row_);
      state.store(kDone);
    }
  }

  // Band band's rows from from_ into out, rows one after the other.
  void DoBand(int band, unsigned char* out) {
    const int end = (band + 1) * kBand < height_ ? (band + 1) * kBand : height_;
    for (int y = band * kBand; y < end; ++y) {
      const unsigned char* source = from_ + static_cast<std::size_t>(y) * fromRow_;
      unsigned char* target = out + static_cast<std::size_t>(y - band * kBand) * row_;
      if (untouched_) {
        if (source != target) std::memcpy(target, source, row_);
      } else {
        lookup_.Row(source, target, row_);
      }
    }
  }

  // The rows from band on as from's, after a stop (nothing to do when from is to).
  void PutBackFrom(int band) {
    if (from_ == to_) return;
    for (int y = band * kBand; y < height_; ++y) {
      std::memcpy(to_ + static_cast<std::size_t>(y) * row_,
                  from_ + static_cast<std::size_t>(y) * fromRow_, row_);
    }
  }

  const unsigned char* from_;
  std::size_t fromRow_;
  unsigned char* to_;
  std::size_t row_;
  int width_, height_, bands_;
  bool untouched_;
  XANByteLookup lookup_;
  // A band's state: free, taken by a helper, being copied in by it, done (by either).
  static constexpr int kFree = 0, kTaken = 1, kCopying = 2, kDone = 3;
  std::unique_ptr<std::atomic<int>[]> state_;
  std::atomic<int> back_{0};  // the next band a helper takes
  std::atomic<bool> stop_{false};
};

}  // namespace

void XANMMediaImageProcessor::AssumeIdleProcessors(int count) { assumedIdle.store(count); }

int XANMMediaImageProcessor::AdjustColor(XANPixelImage* image, float brightness, float contrast,
                                         float gamma, int channelMask,
                                         XANMMIProgressCallback progress, int, void* userData) {
  if (!image || !Adjustable(image->GetFormat())) return -1;
  const int width = image->GetWidth(), height = image->GetHeight();
  if (width <= 0 || height <= 0) return 0;
  const ChannelTables tables(brightness, contrast, gamma, channelMask);
  unsigned char* pixels = image->GetPixelsToModify();
  if (!pixels) return -1;
  const int bpp = image->GetbytesPerPixel();
  Pass(pixels, static_cast<std::size_t>(width) * bpp, pixels, width, height, bpp, tables)
      .Run(progress, userData);
  return 0;
}

int XANMMediaImageProcessor::AdjustColor(const XANPixelImage& from, XANPixelImage* to,
                                         float brightness, float contrast, float gamma,
                                         int channelMask, XANMMIProgressCallback progress, int,
                                         void* userData) {
  if (to == &from) {
    return AdjustColor(to, brightness, contrast, gamma, channelMask, progress, 1, userData);
  }
  if (!to || !Adjustable(from.GetFormat()) || to->GetFormat() != from.GetFormat() ||
      to->GetWidth() != from.GetWidth() || to->GetHeight() != from.GetHeight())
    return -1;
  const int width = from.GetWidth(), height = from.GetHeight();
  if (width <= 0 || height <= 0) return 0;
  const ChannelTables tables(brightness, contrast, gamma, channelMask);
  // to first: a buffer it shared is copied now, and from's rows are read after that.
  unsigned char* pixels = to->GetPixelsToModify();
  if (!pixels) return -1;
  std::size_t fromRow = 0;
  const unsigned char* source = from.GetRowsToRead(fromRow);
  if (!source) return -1;
  Pass(source, fromRow, pixels, width, height, from.GetbytesPerPixel(), tables)
      .Run(progress, userData);
  return 0;
}
