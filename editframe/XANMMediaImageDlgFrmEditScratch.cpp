// The scratch copy the shape previews draw on, kept between the events of a gesture: what
// each preview drew, row by row, so that the next one puts back only that, and the change of
// each event told to the viewer, so that it redraws only there.

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/image/XANPixelImage.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

// Rows a rectangle of the change told to the navigator covers: few, so that a slanted line
// is told as a thin staircase.
constexpr int kBand = 4;

}  // namespace

// A preview costs what it changes: the scratch copy stays between the events of a gesture,
// and each event puts back only the spans the previous preview drew on. Whether it is still a
// copy is told by the working picture's change stamp, which any write to it moves (a commit,
// a command, a new picture), so a stale copy is never reused.
XANPixelImage* XANMMediaImageDlgFrmEdit::MakeScratchCopy() {
  if (PreviewImage && Image && ScratchSpans && ScratchSource == Image &&
      ScratchStamp == Image->GetChangeStamp() && PreviewImage->GetWidth() == Image->GetWidth() &&
      PreviewImage->GetHeight() == Image->GetHeight() &&
      PreviewImage->GetFormat() == Image->GetFormat()) {
    const unsigned long long stamp = PreviewImage->GetChangeStamp();
    std::size_t rowBytes = 0;
    const unsigned char* from = Image->GetRowsToRead(rowBytes);
    unsigned char* to =
        ScratchRowFrom <= ScratchRowTo ? PreviewImage->GetPixelsToModify() : nullptr;
    if (ScratchRowFrom > ScratchRowTo || (from && to)) {
      ScratchChangeCount = 0;
      ScratchChangeStamp = stamp;
      AddScratchChange();
      const std::size_t bpp = static_cast<std::size_t>(Image->GetbytesPerPixel());
      const std::size_t toRow = static_cast<std::size_t>(Image->GetWidth()) * bpp;
      for (int y = ScratchRowFrom; y <= ScratchRowTo; ++y) {
        const int* span = ScratchSpans.get() + static_cast<std::size_t>(y) * 4;
        for (int k = 0; k < 4; k += 2) {
          if (span[k] > span[k + 1]) continue;
          const std::size_t offset = static_cast<std::size_t>(span[k]) * bpp;
          std::memcpy(to + static_cast<std::size_t>(y) * toRow + offset,
                      from + static_cast<std::size_t>(y) * rowBytes + offset,
                      static_cast<std::size_t>(span[k + 1] - span[k] + 1) * bpp);
        }
      }
      ScratchRowTo = ScratchRowFrom - 1;
      return PreviewImage;
    }
  }
  if (PreviewImage) PreviewImage->Release();
  PreviewImage = Image ? Image->Duplicate() : nullptr;
  ScratchRowTo = ScratchRowFrom - 1;
  ScratchSource = nullptr;
  if (!PreviewImage) return nullptr;
  // Without room for the spans every preview copies the whole picture, as it always may.
  ScratchSpans.reset(new (std::nothrow) int[static_cast<std::size_t>(Image->GetHeight()) * 4 + 4]);
  ScratchChangeCount = -1;
  ScratchChangeCapacity = 2 * (Image->GetHeight() / kBand + 2);
  ScratchChanges.reset(new (std::nothrow) int[static_cast<std::size_t>(ScratchChangeCapacity) * 4]);
  if (!ScratchChanges) ScratchChangeCapacity = 0;
  ScratchSource = ScratchSpans ? Image : nullptr;
  ScratchStamp = Image->GetChangeStamp();
  return PreviewImage;
}

void XANMMediaImageDlgFrmEdit::KeepScratchRow(int y, long long a0, long long a1, long long b0,
                                              long long b1) {
  const long long last = static_cast<long long>(PreviewImage->GetWidth()) - 1;
  int* span = ScratchSpans.get() + static_cast<std::size_t>(y) * 4;
  span[0] = static_cast<int>(std::max(a0, 0LL));
  span[1] = static_cast<int>(std::min(a1, last));
  span[2] = static_cast<int>(std::max(b0, 0LL));
  span[3] = static_cast<int>(std::min(b1, last));
  // Spans that overlap are put back once.
  if (span[2] <= span[3] && span[0] <= span[1] && span[2] <= span[1] + 1 &&
      span[0] <= span[3] + 1) {
    span[0] = std::min(span[0], span[2]);
    span[1] = std::max(span[1], span[3]);
    span[3] = span[2] - 1;
  }
  if (ScratchRowFrom > ScratchRowTo) {
    ScratchRowFrom = ScratchRowTo = y;
  } else {
    ScratchRowFrom = std::min(ScratchRowFrom, y);
    ScratchRowTo = std::max(ScratchRowTo, y);
  }
}

void XANMMediaImageDlgFrmEdit::AddScratchChange() {
  if (ScratchChangeCount < 0 || !ScratchSpans) return;
  for (int band = ScratchRowFrom; band <= ScratchRowTo; band += kBand) {
    const int last = std::min(band + kBand - 1, ScratchRowTo);
    int x0 = INT_MAX, x1 = -1;
    for (int y = band; y <= last; ++y) {
      const int* span = ScratchSpans.get() + static_cast<std::size_t>(y) * 4;
      for (int k = 0; k < 4; k += 2) {
        if (span[k] > span[k + 1]) continue;
        x0 = std::min(x0, span[k]);
        x1 = std::max(x1, span[k + 1]);
      }
    }
    if (x0 > x1) continue;
    if (ScratchChangeCount >= ScratchChangeCapacity) {
      ScratchChangeCount = -1;
      return;
    }
    int* r = ScratchChanges.get() + static_cast<std::size_t>(ScratchChangeCount++) * 4;
    r[0] = x0;
    r[1] = band;
    r[2] = x1 + 1;
    r[3] = last + 1;
  }
}

void XANMMediaImageDlgFrmEdit::ShowScratchChange() {
  if (!Viewer || !Image || !PreviewImage) return;
  AddScratchChange();
  Viewer->ShowChange(PreviewImage, ScratchChangeStamp, ScratchChanges.get(), ScratchChangeCount,
                     false);
  if (PreviewFrame) PreviewFrame->Refresh(PreviewImage);
  ScratchChangeCount = -1;
}

namespace {
// The rows [y0, y1] that lie in a picture of the given height, as ints (empty when none).
bool ClipRows(long long& y0, long long& y1, int height) {
  y0 = std::max(y0, 0LL);
  y1 = std::min(y1, static_cast<long long>(height) - 1);
  return y0 <= y1;
}
}  // namespace

void XANMMediaImageDlgFrmEdit::KeepScratchBounds(long long x0, long long y0, long long x1,
                                                 long long y1, int margin) {
  if (!PreviewImage || !ScratchSpans) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  long long from = y0 - margin, to = y1 + margin;
  if (!ClipRows(from, to, PreviewImage->GetHeight())) return;
  for (long long y = from; y <= to; ++y)
    KeepScratchRow(static_cast<int>(y), x0 - margin, x1 + margin, 0, -1);
}

void XANMMediaImageDlgFrmEdit::KeepScratchFrame(long long x0, long long y0, long long x1,
                                                long long y1) {
  if (!PreviewImage || !ScratchSpans) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  long long from = y0 - 1, to = y1 + 1;
  if (!ClipRows(from, to, PreviewImage->GetHeight())) return;
  for (long long y = from; y <= to; ++y) {
    if (y <= y0 + 1 || y >= y1 - 1)
      KeepScratchRow(static_cast<int>(y), x0 - 1, x1 + 1, 0, -1);
    else
      KeepScratchRow(static_cast<int>(y), x0 - 1, x0 + 1, x1 - 1, x1 + 1);
  }
}

// Row y of a line holds stamps from rows y - margin to y + margin of the line, and a line
// step rounds its x by at most half a step: so row y is covered by the line's x over the rows
// one beyond that, grown by the margin and 2 for the rounding.
void XANMMediaImageDlgFrmEdit::KeepScratchLine(long long x0, long long y0, long long x1,
                                               long long y1, int margin) {
  if (!PreviewImage || !ScratchSpans) return;
  if (y0 == y1) {
    KeepScratchBounds(x0, y0, x1, y1, margin + 1);
    return;
  }
  const long long low = std::min(y0, y1), high = std::max(y0, y1);
  long long from = low - margin - 1, to = high + margin + 1;
  if (!ClipRows(from, to, PreviewImage->GetHeight())) return;
  const double slope = static_cast<double>(x1 - x0) / static_cast<double>(y1 - y0);
  const double limit = static_cast<double>(PreviewImage->GetWidth()) + margin + 4;
  auto xAt = [&](long long t) {
    const double x = static_cast<double>(x0) + static_cast<double>(t - y0) * slope;
    return static_cast<long long>(std::max(-limit, std::min(limit, x)));
  };
  for (long long y = from; y <= to; ++y) {
    const long long t0 = std::max(low, y - margin - 1), t1 = std::min(high, y + margin + 1);
    const long long a = xAt(t0), b = xAt(t1);
    KeepScratchRow(static_cast<int>(y), std::min(a, b) - margin - 2, std::max(a, b) + margin + 2, 0,
                   -1);
  }
}
