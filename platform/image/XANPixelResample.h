#pragma once
// The resampling kernels behind XANPixelImage::CreateZoomedImage. Pixels are rows of bpp bytes
// a pixel; the source is W × H, the destination w × h, rows one after the other unless said.

#include <cstddef>

// Nearest neighbour: destination pixel (i, j) takes source pixel (⌊i·W/w⌋, ⌊j·H/h⌋). srcRow is
// the distance between source rows in bytes, so a region of a wider picture is read in place;
// columns is scratch room for w entries.
void XANResampleNearest(const unsigned char* src, int W, int H, std::size_t srcRow, int bpp,
                        unsigned char* dst, int w, int h, std::size_t* columns);

// The destination indices [first, last) of a nearest resample of n source pixels to m (of which
// the first kept are kept) whose source index ⌊i·n/m⌋ lies in [from, to): what a change of the
// source there changes of the destination.
void XANNearestRange(long long from, long long to, long long n, long long m, long long kept,
                     long long& first, long long& last);

// For dst, a w × h XANResampleNearest of src (W × H) of which only the bottom-left keptW ×
// keptH pixels are kept, rows one after the other: takes again from src the kept pixels whose
// source pixel lies in any of the count rectangles (x0, y0, x1, y1, half-open, source pixels),
// so that after a change of src inside them dst is what a new resample would give, at a cost
// in proportion to the rectangles' destination pixels. bounds gets the destination rectangle
// rewritten (x0, y0, x1, y1; x0 >= x1 when none).
void XANResampleNearestUpdate(const unsigned char* src, int W, int H, std::size_t srcRow, int bpp,
                              unsigned char* dst, int w, int h, int keptW, int keptH,
                              const int* rectangles, int count, int bounds[4]);

// Area averaging: each destination pixel is the rounded mean of the source area it covers
// (nearest neighbour along an axis that is magnified). False when its scratch memory cannot be
// allocated.
bool XANResampleArea(const unsigned char* src, int W, int H, int bpp, unsigned char* dst, int w,
                     int h);

// The pixels of an area-averaged out (w × h, from rows W × H, rowBytes apart) whose
// source areas meet any of the count rectangles (x0, y0, x1, y1, half-open, source pixels),
// computed again with the weights and rounding of XANResampleArea: the same bytes. False when
// its scratch memory cannot be allocated.
bool XANResampleAreaUpdate(const unsigned char* rows, std::size_t rowBytes, int W, int H, int bpp,
                           unsigned char* out, int w, int h, const int* rectangles, int count);
