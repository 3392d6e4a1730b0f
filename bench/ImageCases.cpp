// Platform services the editor calls: the navigator's resampling and the file writers, with
// libpng at its default settings as the reference for PNG.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/ReferencePictures.h"
#include "bench/Scaling.h"
#include "platform/base/XANString.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"

namespace {

// A folder in memory when there is one, so that the disk does not dominate.
std::string OutputPath(const char* name) {
  struct stat info;
  // The name alone is not enough: /dev/shm must exist and be a directory, otherwise the files go
  // to /tmp.
  const std::string folder =
      ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp";
  // The process id keeps two runs at the same time from writing each other's files; within one
  // run, the name passed in does that.
  return folder + "/rasterpad-bench-" + std::to_string(::getpid()) + "-" + name;
}

// Gives -1 when the file cannot be examined, so a "bytes" counter of -1 means that there was no
// file to measure. The double holds every whole number up to 2^53 exactly, far beyond these files.
double FileSize(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : -1.0;
}

// The navigator's view of the picture: its longer side is 200 pixels.
void BM_NavigatorImage(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakePhotoPicture(side);
  // After SkipWithError the loop below runs no iteration, but the lines after it still run, which
  // is why the release at the end tests for null.
  if (!picture) state.SkipWithError("no picture");
  for (auto _ : state) {
    // Each iteration makes a new reduced picture and releases it, so the time includes allocating
    // and freeing it as well as the resampling.
    XANPixelImage* small = picture ? picture->CreateZoomedImage(200, 200, 1) : nullptr;
    benchmark::DoNotOptimize(small);
    if (small) small->Release();
  }
  state.counters["pixels"] = static_cast<double>(side) * side;
  if (picture) picture->Release();
}
BENCHMARK(BM_NavigatorImage)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMillisecond);

// Times repeated writes of one photo picture to the same path, so every write but the first finds
// a file already there. The picture is made before the loop and is not timed. The size is read
// after the loop and before the file is removed, and so describes the last write.
void SaveCase(benchmark::State& state, int type, const char* name) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakePhotoPicture(side);
  const std::string path = OutputPath(name);
  if (!picture) state.SkipWithError("no picture");
  for (auto _ : state) {
    if (picture &&
        XANMMediaImageFileManager::Write(picture, XANUnicodeString(path.c_str()), type) != 0) {
      state.SkipWithError("the write failed");
      // Google Benchmark does not leave the loop by itself after an error raised inside it, so the
      // break is needed.
      break;
    }
  }
  state.counters["bytes"] = FileSize(path);
  state.counters["pixels"] = static_cast<double>(side) * side;
  ::unlink(path.c_str());
  if (picture) picture->Release();
}

void BM_SaveBmp(benchmark::State& state) {
  SaveCase(state, XANMMediaImageFileManager::kBMP, "a.bmp");
}
BENCHMARK(BM_SaveBmp)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SavePng(benchmark::State& state) {
  SaveCase(state, XANMMediaImageFileManager::kPNG, "a.png");
}
BENCHMARK(BM_SavePng)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMillisecond);

// An icon: the photo inside a disc with a soft edge, transparent around it.
XANPixelImage* MakeIconPicture(int side) {
  XANPixelImage* picture = MakePhotoPicture(side);
  unsigned char* p = picture ? picture->GetPixelsToModify() : nullptr;
  if (!p) return picture;
  // The disc's radius is 45% of the side and its centre lies between the middle pixels: for side
  // 256, r is 115.2 and c is 127.5.
  const double r = side * 0.45, c = (side - 1) / 2.0;
  for (int y = 0; y < side; ++y) {
    // p runs on from row to row without a reset, which relies on rows of side * 4 bytes with no
    // padding between them.
    for (int x = 0; x < side; ++x, p += 4) {
      const double d = std::hypot(x - c, y - c);
      // Opacity falls in a straight line over the four pixels around the radius. For side 256 it
      // is full below a distance of 113.2, half at 115.2 (stored as 127) and zero beyond 117.2.
      const double a = d < r - 2 ? 1.0 : d > r + 2 ? 0.0 : (r + 2 - d) / 4;
      p[3] = static_cast<unsigned char>(a * 255);
      // Tests the stored byte, not a: an opacity under 1/255 is cut to 0 as well, and that pixel
      // must lose its colour like the rest of the surroundings.
      if (p[3] == 0) p[0] = p[1] = p[2] = 0;
    }
  }
  return picture;
}

// The same icon saved as an icon file (all seven sizes) and as PNG, and each read back.
void IconCase(benchmark::State& state, int type, const char* name, bool read) {
  // The file is written once before the timing in both modes: reading needs it, and when writing,
  // it means that the timed writes all replace an existing file. If the picture or this first
  // write fails, no iteration runs, so the loop can use picture without a test.
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeIconPicture(side);
  const std::string path = OutputPath(name);
  if (!picture ||
      XANMMediaImageFileManager::Write(picture, XANUnicodeString(path.c_str()), type) != 0) {
    state.SkipWithError("no picture");
  }
  for (auto _ : state) {
    if (read) {
      XANPixelImage* back = XANMMediaImageFileManager::Read(path.c_str());
      if (!back) {
        state.SkipWithError("the read failed");
        break;
      }
      // Releasing the picture is part of the timed read.
      back->Release();
    } else if (XANMMediaImageFileManager::Write(picture, XANUnicodeString(path.c_str()), type) !=
               0) {
      state.SkipWithError("the write failed");
      break;
    }
  }
  state.counters["bytes"] = FileSize(path);
  ::unlink(path.c_str());
  if (picture) picture->Release();
}

void BM_SaveIconIco(benchmark::State& state) {
  IconCase(state, XANMMediaImageFileManager::kICO, "icon.ico", false);
}
BENCHMARK(BM_SaveIconIco)->Arg(256)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_SaveIconPng(benchmark::State& state) {
  IconCase(state, XANMMediaImageFileManager::kPNG, "icon.png", false);
}
BENCHMARK(BM_SaveIconPng)->Arg(256)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_ReadIconIco(benchmark::State& state) {
  IconCase(state, XANMMediaImageFileManager::kICO, "read.ico", true);
}
BENCHMARK(BM_ReadIconIco)->Arg(256)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_ReadIconPng(benchmark::State& state) {
  IconCase(state, XANMMediaImageFileManager::kPNG, "read.png", true);
}
BENCHMARK(BM_ReadIconPng)->Arg(256)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same opaque picture through libpng with nothing set but what the picture needs (8-bit
// RGB, top row first).
bool WriteReferencePng(const XANPixelImage* picture, const std::string& path,
                       std::vector<unsigned char>& row) {
  // The row buffer belongs to the caller for two reasons: its memory is reused from one write to
  // the next, and a longjmp out of libpng cannot skip its destructor here.
  FILE* file = ::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // An error inside libpng jumps back to this setjmp with a nonzero value. The block is then
  // passed over with ok still false, and control reaches the clean-up below, which serves success
  // and failure alike.
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    const int w = picture->GetWidth(), h = picture->GetHeight();
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    row.resize(static_cast<std::size_t>(w) * 3);
    const unsigned char* pixels = picture->GetPixelsToRead();
    // The picture keeps its bottom row first while PNG wants the top one first, so the rows are
    // taken from the last to the first.
    for (int y = h - 1; y >= 0; --y) {
      const unsigned char* from = pixels + static_cast<std::size_t>(y) * w * 4;
      for (int x = 0; x < w; ++x) {
        // Four bytes a pixel become three: the fourth, opacity, is dropped, which loses nothing on
        // the opaque photo picture.
        row[x * 3] = from[x * 4];
        row[x * 3 + 1] = from[x * 4 + 1];
        row[x * 3 + 2] = from[x * 4 + 2];
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  ::fclose(file);
  return ok;
}

void BM_PngReference(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakePhotoPicture(side);
  const std::string path = OutputPath("reference.png");
  // Kept outside the loop so that only the first iteration allocates it.
  std::vector<unsigned char> row;
  if (!picture) state.SkipWithError("no picture");
  for (auto _ : state) {
    if (picture && !WriteReferencePng(picture, path, row)) {
      state.SkipWithError("libpng failed");
      break;
    }
  }
  state.counters["bytes"] = FileSize(path);
  state.counters["pixels"] = static_cast<double>(side) * side;
  ::unlink(path.c_str());
  if (picture) picture->Release();
}
BENCHMARK(BM_PngReference)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMillisecond);

// The file-write floor for a save: as many bytes as the BMP of the picture, written in large
// blocks to a new file in the same folder, synced, closed and renamed over the target, with
// the folder synced: what any safe save must do whatever its format.
void BM_WriteFloor(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, 0xFF808080u);
  const std::string path = OutputPath("floor.bmp");
  // This untimed save exists to learn how many bytes the floor must write; the picture itself is
  // not needed afterwards.
  if (!picture || XANMMediaImageFileManager::Write(picture, XANUnicodeString(path.c_str()),
                                                   XANMMediaImageFileManager::kBMP) != 0) {
    state.SkipWithError("no BMP to size the floor on");
  }
  if (picture) picture->Release();
  const double size = FileSize(path);
  // The contents do not matter, only the amount: the same 1 MiB block is written over and over.
  std::vector<unsigned char> block(1 << 20, 0x80);
  const std::string folder = path.substr(0, path.rfind('/'));
  for (auto _ : state) {
    // mkstemp replaces the six X's in place, so the template must be a writable string built
    // afresh for each iteration.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    bool ok = fd >= 0;
    // Whole blocks first, then the remainder: 2.5 MiB goes out as 1, 1 and 0.5 MiB. A write that
    // fails or comes up short ends the loop with ok false.
    for (double left = size; ok && left > 0; left -= static_cast<double>(block.size())) {
      const std::size_t n = left < block.size() ? static_cast<std::size_t>(left) : block.size();
      ok = ::write(fd, block.data(), n) == static_cast<ssize_t>(n);
    }
    // The data is synced before the rename, so that the target's name does not come to stand for
    // contents that are not yet stored.
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    // The rename changes the folder, not the file, so making it last takes a sync of the folder
    // too.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    // Until the rename succeeds the temporary file is still under its own name and has to be
    // removed here.
    if (!ok) {
      ::unlink(temporary.c_str());
      state.SkipWithError("the floor write failed");
      break;
    }
  }
  state.counters["bytes"] = size;
  state.counters["pixels"] = static_cast<double>(side) * side;
  ::unlink(path.c_str());
}
BENCHMARK(BM_WriteFloor)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMillisecond);

// The raster helper's flood fill alone, the whole picture one region: exact on a uniform
// picture, and with tolerance 10 on a ramp whose every pixel is within 5 of the seed (the same
// region). The picture is put back between fills, untimed.
void FillCase(benchmark::State& state, bool ramp) {
  // Every pixel starts as opaque grey 100 (0x64). The ramp replaces only the first byte of each
  // with 95 + (x + y) % 11, that is 95 to 105, so no two pixels differ by more than the tolerance
  // of 10, whichever is the seed. On a 512 picture the seed at (256, 256) holds 95 + 512 % 11 =
  // 101.
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, 0xFF646464u);
  unsigned char* p = picture ? picture->GetPixelsToModify() : nullptr;
  if (!p) {
    state.SkipWithError("no picture");
    if (picture) picture->Release();
    return;
  }
  if (ramp)
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        p[(static_cast<std::size_t>(y) * side + x) * 4] =
            static_cast<unsigned char>(95 + (x + y) % 11);
  // Copied after the ramp is painted, so that the same bytes serve to restore either kind of
  // picture.
  const std::vector<unsigned char> original(p, p + picture->GetByteCount());
  for (auto _ : state) {
    // The helper is made anew for each fill, so setting it up is timed, and so is its destruction
    // at the end of the iteration, after the clock has been resumed.
    XANMMIHelperRGBA helper(picture);
    if (ramp)
      helper.Fill(side / 2, side / 2, 0xFF0000FFu, 10);
    else
      helper.Fill(side / 2, side / 2, 0xFF0000FFu);
    state.PauseTiming();
    // Without this, the second fill would start on a picture already in the fill colour, and the
    // ramp would be gone.
    std::memcpy(picture->GetPixelsToModify(), original.data(), original.size());
    state.ResumeTiming();
  }
  state.counters["pixels"] = static_cast<double>(side) * side;
  picture->Release();
}

void BM_FillExact(benchmark::State& state) { FillCase(state, false); }
BENCHMARK(BM_FillExact)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FillTolerance(benchmark::State& state) { FillCase(state, true); }
BENCHMARK(BM_FillTolerance)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMillisecond);

// Opening a PNG as the host does (the file read into a picture, the editor launched on it and
// drawn), against libpng decoding the same file alone into RGBA rows.
std::string PhotoPng(int side) {
  // The side is part of the name: 4000 gives a file ending in open-4000.png. An empty result means
  // that the picture or the write failed; otherwise the caller has to remove the file.
  const std::string path = OutputPath(("open-" + std::to_string(side) + ".png").c_str());
  XANPixelImage* picture = MakePhotoPicture(side);
  const bool ok =
      picture && XANMMediaImageFileManager::Write(picture, XANUnicodeString(path.c_str()),
                                                  XANMMediaImageFileManager::kPNG) == 0;
  if (picture) picture->Release();
  return ok ? path : std::string();
}

void BM_OpenPng(benchmark::State& state) {
  const std::string path = PhotoPng(static_cast<int>(state.range(0)));
  if (path.empty()) state.SkipWithError("no PNG");
  for (auto _ : state) {
    if (path.empty()) break;
    // Unlike in BM_Launch, building the host window is timed here, along with reading the file and
    // launching the editor.
    BenchHost* host = new BenchHost();
    XANPixelImage* picture = XANPixelImage::CreateFromFile(path.c_str(), 1, 0);
    if (!picture || !host->Launch(*picture)) state.SkipWithError("the open failed");
    if (picture) picture->Release();
    // Closing the editor and its window is not part of opening a picture, so it happens with the
    // clock stopped.
    state.PauseTiming();
    delete host;
    state.ResumeTiming();
  }
  state.counters["pixels"] = static_cast<double>(state.range(0)) * state.range(0);
  if (!path.empty()) ::unlink(path.c_str());
}
BENCHMARK(BM_OpenPng)->Arg(4000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PngDecodeReference(benchmark::State& state) {
  const std::string path = PhotoPng(static_cast<int>(state.range(0)));
  // Lives across iterations, so that a decode can reuse the memory of the one before.
  std::vector<unsigned char> pixels;
  if (path.empty()) state.SkipWithError("no PNG");
  for (auto _ : state) {
    if (path.empty() || !DecodeWithLibpng(path, &pixels)) {
      state.SkipWithError("libpng failed");
      break;
    }
  }
  state.counters["pixels"] = static_cast<double>(state.range(0)) * state.range(0);
  if (!path.empty()) ::unlink(path.c_str());
}
BENCHMARK(BM_PngDecodeReference)->Arg(4000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
