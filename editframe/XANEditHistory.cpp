#include "editframe/XANEditHistory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "platform/base/XANMetaClass.h"
#include "platform/base/XANSystem.h"
#include "platform/image/XANPixelImage.h"

namespace {

// Every allocation of the history is one the fault injector can fail.
constexpr const char* kAllocation = "XANEditHistory";

void* Allocate(std::size_t bytes) { return XANAllocateObject(bytes, kAllocation); }

// Marks a literal header. The remaining 31 bits hold the count, which Pack's callers limit to
// kTileWords.
constexpr std::uint32_t kLiteral = 0x80000000u;
constexpr std::size_t kTileWords = std::size_t{XANEditHistory::kTile} * XANEditHistory::kTile;

// Scratch for one tile at a time (the toolkit runs on one thread).
struct Scratch {
  std::uint32_t delta[kTileWords];
  std::uint32_t packed[2 * kTileWords + 2];
};
Scratch g_scratch;

// A band of tiles is surveyed (see Survey) this many at most at a time, and at least this many
// (fewer are examined straight away).
constexpr int kBandTiles = 64;
constexpr int kMinBandTiles = 4;

// The exclusive-or of count words (at most a tile's row) into the pixels at p: through a
// word buffer, so that the compiler may vectorise the loop; a whole tile row has a fixed size,
// which lets the copies in and out be inlined too.
template <class Word>
void XorInto(unsigned char* p, std::size_t count, Word word) {
  // The local buffer holds one tile row, so count must not exceed kTile. Copying with memcpy also
  // avoids any alignment demand on the byte pointer.
  constexpr std::size_t kRow = XANEditHistory::kTile;
  std::uint32_t w[kRow];
  if (count == kRow) {
    std::memcpy(w, p, sizeof w);
    for (std::size_t i = 0; i < kRow; ++i) w[i] ^= word(i);
    std::memcpy(p, w, sizeof w);
    return;
  }
  std::memcpy(w, p, count * 4);
  for (std::size_t i = 0; i < count; ++i) w[i] ^= word(i);
  std::memcpy(p, w, count * 4);
}

// out := old ^ the words at now (count of them); old(i) is the word before. any: the OR of
// out; differ: the OR of out ^ first. One plain pass, so that the compiler vectorises it.
template <class Old>
void XorWords(std::uint32_t* __restrict out, const Old& old, const unsigned char* __restrict now,
              std::size_t count, std::uint32_t first, std::uint32_t& any, std::uint32_t& differ) {
  std::uint32_t a = 0, d = 0;
  for (std::size_t c = 0; c < count; ++c) {
    std::uint32_t v;
    std::memcpy(&v, now + c * 4, 4);
    v ^= old(c);
    out[c] = v;
    a |= v;
    d |= v ^ first;
  }
  any = a;
  differ = d;
}

// One tile row of the exclusive-or into out (count words, at least one): whether any word
// changed, and (uniform) whether every word of out is the same. A whole tile row has a fixed
// size, which lets the compiler vectorise the pass.
template <class Old>
bool XorRow(std::uint32_t* __restrict out, const Old& old, const unsigned char* __restrict now,
            std::size_t count, bool& uniform) {
  std::uint32_t first;
  std::memcpy(&first, now, 4);
  first ^= old(0);
  std::uint32_t any = 0, differ = 0;
  if (count == XANEditHistory::kTile) {
    XorWords(out, old, now, XANEditHistory::kTile, first, any, differ);
  } else {
    XorWords(out, old, now, count, first, any, differ);
  }
  uniform = differ == 0;
  return any != 0;
}

// The OR of each of count words from p with v (a whole tile row: a fixed size, vectorised).
std::uint32_t DifferFrom(const unsigned char* p, std::size_t count, std::uint32_t v) {
  auto pass = [p, v](std::size_t n) {
    std::uint32_t differ = 0;
    for (std::size_t c = 0; c < n; ++c) {
      std::uint32_t u;
      std::memcpy(&u, p + c * 4, 4);
      differ |= u ^ v;
    }
    return differ;
  };
  return count == XANEditHistory::kTile ? pass(XANEditHistory::kTile) : pass(count);
}

// The OR of each of count words from p, each exclusive-or the word before, with v.
std::uint32_t DifferFrom(const unsigned char* p, const std::uint32_t* before, std::size_t count,
                         std::uint32_t v) {
  auto pass = [p, before, v](std::size_t n) {
    std::uint32_t differ = 0;
    for (std::size_t c = 0; c < n; ++c) {
      std::uint32_t u;
      std::memcpy(&u, p + c * 4, 4);
      differ |= u ^ before[c] ^ v;
    }
    return differ;
  };
  return count == XANEditHistory::kTile ? pass(XANEditHistory::kTile) : pass(count);
}

// Where a tile lies in the picture.
struct Place {
  int x0, y0, w, h;
};

// Whether each of count tiles of one band (the same rows of the picture) is of one colour,
// read row by row across the band, as the memory lies.
void FindUniform(const Place* places, int count, const unsigned char* rows, std::size_t rowBytes,
                 bool* uniform) {
  std::uint32_t word[kBandTiles];
  auto corner = [&](const Place& p) {
    return rows + static_cast<std::size_t>(p.y0) * rowBytes + static_cast<std::size_t>(p.x0) * 4;
  };
  for (int j = 0; j < count; ++j) {
    std::memcpy(&word[j], corner(places[j]), 4);
    uniform[j] = true;
  }
  int alive = count;
  for (int r = 0; r < XANEditHistory::kTile && alive > 0; ++r) {
    for (int j = 0; j < count; ++j) {
      const Place& p = places[j];
      if (!uniform[j] || r >= p.h) continue;
      if (DifferFrom(corner(p) + static_cast<std::size_t>(r) * rowBytes,
                     static_cast<std::size_t>(p.w), word[j])) {
        uniform[j] = false;
        --alive;
      }
    }
  }
}

// The end of the run of words equal to in[i], from i + 1 (eight at a time while it can).
std::size_t RunEnd(const std::uint32_t* in, std::size_t i, std::size_t n) {
  // Needs i < n. The or of eight differences is zero only if all eight words match; the
  // single-word loop then finds the exact end inside the last group.
  const std::uint32_t v = in[i];
  std::size_t j = i + 1;
  while (j + 8 <= n) {
    std::uint32_t differ = 0;
    for (int k = 0; k < 8; ++k) differ |= in[j + k] ^ v;
    if (differ) break;
    j += 8;
  }
  while (j < n && in[j] == v) ++j;
  return j;
}

// Run-length packing of words: a header word with the top bit set is followed by that many
// literal words; one without it is a count followed by the word repeated that many times.
std::size_t Pack(const std::uint32_t* in, std::size_t n, std::uint32_t* out) {
  // Here literal is the start of the words not yet written, and flush writes them as one block up
  // to a given end. For example 7 7 7 7 5 6 becomes 4, 7, kLiteral | 2, 5, 6: five words instead
  // of six.
  std::size_t o = 0, i = 0, literal = 0;
  auto flush = [&](std::size_t end) {
    if (end > literal) {
      out[o++] = kLiteral | static_cast<std::uint32_t>(end - literal);
      std::memcpy(out + o, in + literal, (end - literal) * 4);
      o += end - literal;
    }
  };
  while (i < n) {
    const std::size_t j = RunEnd(in, i, n);
    // A run costs two words, so a pair gains nothing and would split a literal block, adding a
    // header. Shorter runs therefore stay among the pending literals.
    if (j - i >= 3) {
      flush(i);
      out[o++] = static_cast<std::uint32_t>(j - i);
      out[o++] = in[i];
      literal = j;
    }
    i = j;
  }
  // Words after the last run are still pending here and would be lost without this call.
  flush(n);
  return o;
}

// A tile of the open step: its pixels before the step, then what End found.
struct TileRecord {
  int x0, y0, w, h;
  std::uint32_t* pixels;  // w * h words, row by row, right after the header; null: uniform
  std::uint32_t value;    // every pixel, when uniform (a background, what a fill leaves)
  XANEditArea changed;    // the pixels that differ now; empty: the tile came back as it was
  std::size_t words;      // the record: the exclusive-or, packed or as it is
  bool packed;
  std::uint32_t head[2];  // the record, when Survey found it: one run
  bool uniformNow;        // of one colour now (known when it was before and the record says so)
};

// The tile's first pixel in the picture (its others follow, rows rowBytes apart).
const unsigned char* Corner(const TileRecord& tile, const unsigned char* rows,
                            std::size_t rowBytes) {
  return rows + static_cast<std::size_t>(tile.y0) * rowBytes +
         static_cast<std::size_t>(tile.x0) * 4;
}

// Copies the tile's pixels from the picture (when it keeps them).
void CopyTile(TileRecord& tile, const unsigned char* rows, std::size_t rowBytes) {
  if (!tile.pixels) return;
  for (int r = 0; r < tile.h; ++r) {
    std::memcpy(tile.pixels + static_cast<std::size_t>(r) * tile.w,
                Corner(tile, rows, rowBytes) + static_cast<std::size_t>(r) * rowBytes,
                static_cast<std::size_t>(tile.w) * 4);
  }
}

// The record of what the tile kept: in scratch.packed when packed, else in scratch.delta.
const std::uint32_t* RecordOf(const TileRecord& tile, const Scratch& scratch) {
  return tile.packed ? scratch.packed : scratch.delta;
}

// The exclusive-or of the tile with the picture now (in scratch.delta), its record (see
// RecordOf) and the area that changed.
void Examine(TileRecord& tile, const unsigned char* rows, std::size_t rowBytes, Scratch& scratch) {
  std::uint32_t* const delta0 = scratch.delta;
  const std::size_t n = static_cast<std::size_t>(tile.w) * tile.h;
  // The exclusive-or, and the rows and columns that changed; whether it is one word.
  int minX = tile.w, maxX = -1, minY = tile.h, maxY = -1;
  bool oneWord = true;
  for (int r = 0; r < tile.h; ++r) {
    const unsigned char* row =
        Corner(tile, rows, rowBytes) + static_cast<std::size_t>(r) * rowBytes;
    std::uint32_t* delta = delta0 + static_cast<std::size_t>(r) * tile.w;
    bool uniform = false;
    bool any = false;
    if (tile.pixels) {
      const std::uint32_t* before = tile.pixels + static_cast<std::size_t>(r) * tile.w;
      any = XorRow(
          delta, [before](std::size_t i) { return before[i]; }, row,
          static_cast<std::size_t>(tile.w), uniform);
    } else {
      const std::uint32_t v = tile.value;
      any = XorRow(
          delta, [v](std::size_t) { return v; }, row, static_cast<std::size_t>(tile.w), uniform);
    }
    oneWord = oneWord && uniform && delta[0] == delta0[0];
    if (!any) continue;
    int first = 0, last = tile.w - 1;
    if (!uniform) {
      while (delta[first] == 0) ++first;
      while (last > first && delta[last] == 0) --last;
    }
    if (first < minX) minX = first;
    if (last > maxX) maxX = last;
    if (r < minY) minY = r;
    maxY = r;
  }
  tile.changed = XANEditArea{};
  tile.words = 0;
  tile.packed = false;
  if (maxX < 0) return;
  tile.changed =
      XANEditArea{tile.x0 + minX, tile.y0 + minY, tile.x0 + maxX + 1, tile.y0 + maxY + 1};
  std::size_t packedWords = 0;
  if (oneWord && n >= 3) {
    // What Pack makes of one run.
    scratch.packed[0] = static_cast<std::uint32_t>(n);
    scratch.packed[1] = delta0[0];
    packedWords = 2;
  } else {
    packedWords = Pack(delta0, n, scratch.packed);
  }
  tile.packed = packedWords < n;
  tile.words = tile.packed ? packedWords : n;
}

// The tiles of one band (the same rows of the picture), read row by row across the band, as the
// memory lies: whether each tile now differs from before by one word, the same for every pixel
// (a fill, a clear); then it has its record (in head: one run, or none when the word is 0) and
// its changed area, and found is set. The others are left to Examine.
void Survey(TileRecord* const* tiles, int count, const unsigned char* rows, std::size_t rowBytes,
            bool* found) {
  std::uint32_t word[kBandTiles];
  int alive = 0;
  for (int j = 0; j < count; ++j) {
    const TileRecord& tile = *tiles[j];
    std::uint32_t now;
    std::memcpy(&now, Corner(tile, rows, rowBytes), 4);
    word[j] = now ^ (tile.pixels ? tile.pixels[0] : tile.value);
    // What Pack makes of a whole tile of one word needs at least 3 of them.
    found[j] = static_cast<std::size_t>(tile.w) * tile.h >= 3;
    alive += found[j] ? 1 : 0;
  }
  for (int r = 0; r < XANEditHistory::kTile && alive > 0; ++r) {
    for (int j = 0; j < count; ++j) {
      const TileRecord& tile = *tiles[j];
      if (!found[j] || r >= tile.h) continue;
      const unsigned char* row =
          Corner(tile, rows, rowBytes) + static_cast<std::size_t>(r) * rowBytes;
      const std::size_t w = static_cast<std::size_t>(tile.w);
      const std::uint32_t differ =
          tile.pixels ? DifferFrom(row, tile.pixels + static_cast<std::size_t>(r) * w, w, word[j])
                      : DifferFrom(row, w, word[j] ^ tile.value);
      if (differ) {
        found[j] = false;
        --alive;
      }
    }
  }
  for (int j = 0; j < count; ++j) {
    if (!found[j]) continue;
    TileRecord& tile = *tiles[j];
    tile.changed = XANEditArea{};
    tile.words = 0;
    tile.packed = false;
    if (word[j] == 0) continue;  // the tile came back as it was
    tile.changed = XANEditArea{tile.x0, tile.y0, tile.x0 + tile.w, tile.y0 + tile.h};
    tile.head[0] = static_cast<std::uint32_t>(static_cast<std::size_t>(tile.w) * tile.h);
    tile.head[1] = word[j];
    tile.words = 2;
    tile.packed = true;
  }
}

}  // namespace

// --- Areas --------------------------------------------------------------------------------

void XANEditArea::Add(const XANEditArea& other) {
  // An empty area is ignored, and an empty target is replaced rather than extended, because its
  // coordinates would otherwise stretch the union.
  if (other.IsEmpty()) return;
  if (IsEmpty()) {
    *this = other;
    return;
  }
  if (other.x0 < x0) x0 = other.x0;
  if (other.y0 < y0) y0 = other.y0;
  if (other.x1 > x1) x1 = other.x1;
  if (other.y1 > y1) y1 = other.y1;
}

XANEditArea XANEditArea::Clipped(int width, int height) const {
  XANEditArea c = *this;
  if (c.x0 < 0) c.x0 = 0;
  if (c.y0 < 0) c.y0 = 0;
  if (c.x1 > width) c.x1 = width;
  if (c.y1 > height) c.y1 = height;
  // Areas wholly outside the picture come back as the default empty area, not with crossed
  // coordinates.
  if (c.IsEmpty()) return XANEditArea{};
  return c;
}

XANEditArea XANEditArea::Around(long long ax, long long ay, long long bx, long long by,
                                long long reach) {
  // Far points are held to the int range: the area is clipped to a picture anyway.
  auto hold = [](long long v) {
    constexpr long long kLimit = 1LL << 30;
    return static_cast<int>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
  };
  XANEditArea a;
  // The far edges are exclusive, hence the extra 1. For x values 10 and 4 with a reach of 2, x0 is
  // 2 and x1 is 13, covering columns 2 to 12.
  a.x0 = hold((ax < bx ? ax : bx) - reach);
  a.y0 = hold((ay < by ? ay : by) - reach);
  a.x1 = hold((ax > bx ? ax : bx) + reach + 1);
  a.y1 = hold((ay > by ? ay : by) + reach + 1);
  return a;
}

// --- Records ------------------------------------------------------------------------------

struct XANEditHistory::Tile : TileRecord {};

// The difference for one tile, in tile order. It owns data; words is the stored length, which
// equals w * h when not packed.
struct XANEditHistory::Patch {
  int x0, y0, w, h;
  std::uint32_t* data;  // the exclusive-or of before and after, packed or as it is
  std::size_t words;
  bool packed;
};

// A whole picture, its words packed or as they are.
struct XANEditHistory::Whole {
  int w, h;
  std::uint32_t* data;
  std::size_t words;
  bool packed;
};

// One entry of the list, oldest to newest. It owns its patches or its two whole pictures; bytes is
// what it adds to bytes_, and state identifies the picture once the step is in effect.
struct XANEditHistory::Step {
  Step* older;
  Step* newer;
  Patch* patches;
  int count;
  Whole* before;  // both set for a change of size, null otherwise
  Whole* after;
  XANEditArea area;
  std::size_t bytes;
  unsigned long state;
};

XANEditHistory::XANEditHistory(std::size_t budget) : budget_(budget) { Reset(true); }

XANEditHistory::~XANEditHistory() {
  FreeOpenTiles();
  XANFreeObject(known_);
  DropNewerThan(nullptr);
}

std::size_t XANEditHistory::BudgetFromEnvironment() {
  const char* text = XANGetEnv("XAN_HISTORY_BUDGET");
  if (!text || !*text) return kDefaultBudget;
  char* end = nullptr;
  // strtoull reports overflow through errno alone, so it is cleared first. Trailing characters, as
  // in 64M, and a leading minus, which strtoull would wrap to a huge number, give the default. A
  // plain 0 is accepted and turns recording off.
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || !end || *end != '\0' || *text == '-') return kDefaultBudget;
  return static_cast<std::size_t>(value);
}

void XANEditHistory::Reset(bool saved) {
  FreeOpenTiles();
  knownStamp_ = 0;
  open_ = false;
  DropNewerThan(nullptr);
  baseState_ = ++serial_;
  savedState_ = saved ? baseState_ : 0;
}

unsigned long XANEditHistory::CurrentState() const {
  // baseState_ stands for the picture before the oldest kept step.
  return current_ ? current_->state : baseState_;
}

bool XANEditHistory::CanUndo() const { return current_ != nullptr; }

// With nothing in effect, the next step to redo is the oldest one.
bool XANEditHistory::CanRedo() const { return (current_ ? current_->newer : oldest_) != nullptr; }

int XANEditHistory::GetStepCount() const {
  int n = 0;
  for (const Step* s = oldest_; s; s = s->newer) ++n;
  return n;
}

void XANEditHistory::MarkSaved() {
  if (open_) {
    // The open step may still end with this picture (nothing touched after the save) or not.
    savedWhileOpen_ = true;
    touchedSinceSave_ = false;
    // The saved picture has no state number until End settles the open step, so the mark is
    // withdrawn for now.
    savedState_ = 0;
    return;
  }
  savedState_ = CurrentState();
}

bool XANEditHistory::IsModified() const {
  // Must come before the touched_ test: changes made before a save in mid-step are part of the
  // saved picture, and those made after it alone count.
  if (open_ && savedWhileOpen_) return touchedSinceSave_;
  if (open_ && touched_) return true;
  return CurrentState() != savedState_;
}

// --- Steps kept ---------------------------------------------------------------------------

void XANEditHistory::FreeStep(Step* step) {
  for (int i = 0; i < step->count; ++i) XANFreeObject(step->patches[i].data);
  XANFreeObject(step->patches);
  for (Whole* whole : {step->before, step->after}) {
    if (whole) XANFreeObject(whole->data);
    XANFreeObject(whole);
  }
  // Takes the step off the total, so it is for steps that Append has counted; BuildStep frees its
  // unfinished work by hand. The caller does the unlinking.
  bytes_ -= step->bytes;
  XANFreeObject(step);
}

void XANEditHistory::DropNewerThan(Step* step) {
  // A null step means the whole list is dropped. The link is read before the step holding it is
  // freed.
  Step* s = step ? step->newer : oldest_;
  while (s) {
    Step* next = s->newer;
    FreeStep(s);
    s = next;
  }
  if (step) {
    step->newer = nullptr;
    newest_ = step;
  } else {
    oldest_ = newest_ = current_ = nullptr;
  }
}

void XANEditHistory::DropOldest() {
  Step* s = oldest_;
  // The picture after the dropped step becomes the earliest one reachable, so its number moves to
  // baseState_. If that state was the saved one, undoing back to it still reads as unmodified.
  baseState_ = s->state;
  oldest_ = s->newer;
  if (oldest_) oldest_->older = nullptr;
  if (current_ == s) current_ = nullptr;
  if (newest_ == s) newest_ = nullptr;
  FreeStep(s);
}

// The newest step stays even if it exceeds the budget by itself, so the latest change can still be
// undone.
void XANEditHistory::EnforceBudget() {
  while (bytes_ > budget_ && oldest_ && oldest_ != newest_) DropOldest();
}

void XANEditHistory::Empty() {
  DropNewerThan(nullptr);
  knownStamp_ = 0;
  baseState_ = ++serial_;
}

// --- Recording ----------------------------------------------------------------------------

void XANEditHistory::Begin() {
  FreeOpenTiles();
  open_ = true;
  knownAtStart_ = false;
  openFailed_ = false;
  savedWhileOpen_ = false;
  touchedSinceSave_ = false;
  touched_ = false;
  touchedArea_ = XANEditArea{};
}

void XANEditHistory::FreeOpenTiles() {
  if (tiles_) {
    // Walks the kept indices instead of the whole table. If Touch failed to allocate kept_,
    // keptCount_ is still 0 and kept_ is not read.
    for (int i = 0; i < keptCount_; ++i) XANFreeObject(tiles_[kept_[i]]);
  }
  XANFreeObject(tiles_);
  XANFreeObject(kept_);
  tiles_ = nullptr;
  kept_ = nullptr;
  keptCount_ = 0;
  tilesX_ = tilesY_ = 0;
}

XANEditHistory::Tile* XANEditHistory::NewTile(int index, int width, int height,
                                              const unsigned char* rows, std::size_t rowBytes,
                                              bool uniform) {
  const int x0 = index % tilesX_ * kTile, y0 = index / tilesX_ * kTile;
  const int w = width - x0 < kTile ? width - x0 : kTile;
  const int h = height - y0 < kTile ? height - y0 : kTile;
  const std::size_t words = uniform ? 0 : static_cast<std::size_t>(w) * h;
  Tile* tile = static_cast<Tile*>(Allocate(sizeof(Tile) + words * 4));
  if (!tile) return nullptr;
  *tile = Tile{};
  tile->x0 = x0;
  tile->y0 = y0;
  tile->w = w;
  tile->h = h;
  tile->pixels = uniform ? nullptr : reinterpret_cast<std::uint32_t*>(tile + 1);
  std::memcpy(&tile->value,
              rows + static_cast<std::size_t>(y0) * rowBytes + static_cast<std::size_t>(x0) * 4, 4);
  tiles_[index] = tile;
  kept_[keptCount_++] = index;
  return tile;
}

void XANEditHistory::Touch(const XANPixelImage& picture, XANEditArea area) {
  if (!open_) return;
  const int width = picture.GetWidth(), height = picture.GetHeight();
  area = area.Clipped(width, height);
  if (area.IsEmpty()) return;
  touched_ = true;
  touchedSinceSave_ = true;
  touchedArea_.Add(area);
  if (budget_ == 0 || openFailed_ || picture.GetbytesPerPixel() != 4) {
    openFailed_ = openFailed_ || budget_ != 0;
    return;
  }
  if (!tiles_) {
    tilesX_ = (width + kTile - 1) / kTile;
    tilesY_ = (height + kTile - 1) / kTile;
    const std::size_t count = static_cast<std::size_t>(tilesX_) * tilesY_;
    // An array of tile pointers, one a tile.
    tiles_ =
        static_cast<Tile**>(Allocate(count * sizeof(Tile*)));  // NOLINT(bugprone-sizeof-expression)
    kept_ = static_cast<int*>(Allocate(count * sizeof(int)));
    if (!tiles_ || !kept_) {
      openFailed_ = true;
      return;
    }
    std::memset(tiles_, 0, count * sizeof(Tile*));  // NOLINT(bugprone-sizeof-expression)
    // The first touch of the step: is what the last step told still true?
    knownAtStart_ = knownStamp_ != 0 && knownStamp_ == picture.GetChangeStamp() &&
                    knownX_ == tilesX_ && knownY_ == tilesY_;
    knownStamp_ = 0;
  }
  std::size_t rowBytes = 0;
  const unsigned char* rows = picture.GetRowsToRead(rowBytes);
  if (!rows) {
    openFailed_ = true;
    return;
  }
  // The tiles of the area not kept yet, in order, listed after the kept ones.
  const int base = keptCount_;
  int fresh = 0;
  for (int ty = area.y0 / kTile; ty <= (area.y1 - 1) / kTile; ++ty) {
    for (int tx = area.x0 / kTile; tx <= (area.x1 - 1) / kTile; ++tx) {
      const int index = ty * tilesX_ + tx;
      if (!tiles_[index]) kept_[base + fresh++] = index;
    }
  }
  // Kept band by band (see FindUniform), in the order listed.
  for (int j = 0; j < fresh;) {
    const int band = kept_[base + j] / tilesX_;
    Place places[kBandTiles];
    bool uniform[kBandTiles];
    int count = 0;
    for (; count < kBandTiles && j + count < fresh && kept_[base + j + count] / tilesX_ == band;
         ++count) {
      const int x0 = kept_[base + j + count] % tilesX_ * kTile, y0 = band * kTile;
      places[count] = Place{x0, y0, width - x0 < kTile ? width - x0 : kTile,
                            height - y0 < kTile ? height - y0 : kTile};
    }
    // The tiles known to be of one colour need no reading.
    Place unknown[kBandTiles];
    bool found[kBandTiles];
    int unknownCount = 0;
    for (int i = 0; i < count; ++i) {
      uniform[i] = knownAtStart_ && known_[kept_[base + j + i]];
      if (!uniform[i]) unknown[unknownCount++] = places[i];
    }
    FindUniform(unknown, unknownCount, rows, rowBytes, found);
    for (int i = 0, u = 0; i < count; ++i) {
      if (!uniform[i]) uniform[i] = found[u++];
    }
    for (int i = 0; i < count; ++i, ++j) {
      Tile* tile = NewTile(kept_[base + j], width, height, rows, rowBytes, uniform[i]);
      if (!tile) {
        openFailed_ = true;
        return;
      }
      CopyTile(*tile, rows, rowBytes);
    }
  }
}

XANEditHistory::Step* XANEditHistory::BuildStep(const XANPixelImage& picture, bool keepUnchanged,
                                                XANEditArea& changed, bool& failed) {
  failed = false;
  std::size_t rowBytes = 0;
  const unsigned char* rows = picture.GetRowsToRead(rowBytes);
  if (!rows || keptCount_ == 0) {
    failed = true;
    return nullptr;
  }
  Patch* patches =
      static_cast<Patch*>(Allocate(static_cast<std::size_t>(keptCount_) * sizeof(Patch)));
  if (!patches) {
    failed = true;
    return nullptr;
  }
  int count = 0;
  std::size_t bytes = static_cast<std::size_t>(keptCount_) * sizeof(Patch) + sizeof(Step);
  // The record of a changed tile (from: where it is now).
  auto record = [&](const TileRecord& tile, const std::uint32_t* from) {
    std::uint32_t* data = static_cast<std::uint32_t*>(Allocate(tile.words * 4));
    if (!data) return false;
    std::memcpy(data, from, tile.words * 4);
    patches[count++] = Patch{tile.x0, tile.y0, tile.w, tile.h, data, tile.words, tile.packed};
    bytes += tile.words * 4;
    changed.Add(tile.changed);
    return true;
  };
  // Band by band, in the order kept: a band of enough tiles is surveyed first (a fill or a
  // clear of a large area), and what Survey left examined tile by tile.
  for (int k = 0; k < keptCount_ && !failed;) {
    const int band = kept_[k] / tilesX_;
    TileRecord* tiles[kBandTiles];
    bool found[kBandTiles] = {};
    int n = 0;
    for (; n < kBandTiles && k + n < keptCount_ && kept_[k + n] / tilesX_ == band; ++n) {
      tiles[n] = tiles_[kept_[k + n]];
    }
    if (n >= kMinBandTiles) Survey(tiles, n, rows, rowBytes, found);
    for (int i = 0; i < n && !failed; ++i, ++k) {
      TileRecord& tile = *tiles[i];
      if (!found[i]) Examine(tile, rows, rowBytes, g_scratch);
      tile.uniformNow = !tile.pixels && (found[i] || tile.words == 0);
      if (tile.words > 0) failed = !record(tile, found[i] ? tile.head : RecordOf(tile, g_scratch));
    }
  }
  Step* step = nullptr;
  if (!failed && (count > 0 || keepUnchanged)) {
    step = static_cast<Step*>(Allocate(sizeof(Step)));
    failed = step == nullptr;
  }
  if (failed || !step) {
    for (int i = 0; i < count; ++i) XANFreeObject(patches[i].data);
    XANFreeObject(patches);
    return nullptr;
  }
  *step = Step{nullptr, nullptr, patches, count, nullptr, nullptr, changed, bytes, 0};
  return step;
}

XANEditArea XANEditHistory::End(const XANPixelImage& picture, bool keepUnchanged) {
  if (!open_) return XANEditArea{};
  open_ = false;
  XANEditArea changed;
  if (touched_) {
    bool failed = openFailed_ || budget_ == 0;
    Step* step = failed ? nullptr : BuildStep(picture, keepUnchanged, changed, failed);
    if (failed) {
      // The change stands; what came before it can no longer be reached.
      Empty();
      changed = touchedArea_;
    } else {
      RememberTiles(picture);
      if (step) Append(step);
    }
  }
  if (savedWhileOpen_ && !touchedSinceSave_) savedState_ = CurrentState();
  savedWhileOpen_ = false;
  FreeOpenTiles();
  return changed;
}

void XANEditHistory::RememberTiles(const XANPixelImage& picture) {
  const std::size_t count = static_cast<std::size_t>(tilesX_) * tilesY_;
  if (!known_ || knownX_ != tilesX_ || knownY_ != tilesY_) {
    XANFreeObject(known_);
    known_ = static_cast<unsigned char*>(Allocate(count));
    knownX_ = known_ ? tilesX_ : 0;
    knownY_ = known_ ? tilesY_ : 0;
    knownAtStart_ = false;
    if (!known_) return;
  }
  // The tiles this step did not touch are as they were when it began.
  if (!knownAtStart_) std::memset(known_, 0, count);
  for (int k = 0; k < keptCount_; ++k) known_[kept_[k]] = tiles_[kept_[k]]->uniformNow ? 1 : 0;
  knownStamp_ = picture.GetChangeStamp();
}

// --- Undo and redo ------------------------------------------------------------------------

void XANEditHistory::Apply(const Step& step, XANPixelImage& picture) const {
  unsigned char* pixels = picture.GetPixelsToModify();
  const std::size_t rowBytes = static_cast<std::size_t>(picture.GetWidth()) * 4;
  for (int i = 0; i < step.count; ++i) {
    const Patch& p = step.patches[i];
    // Turns the k-th word of the tile into its address in the picture: in a tile 4 wide, word 6 is
    // row 1, column 2.
    auto at = [&](std::size_t k) {
      return pixels + static_cast<std::size_t>(p.y0 + k / p.w) * rowBytes +
             static_cast<std::size_t>(p.x0 + k % p.w) * 4;
    };
    if (!p.packed) {
      for (int r = 0; r < p.h; ++r) {
        const std::uint32_t* d = p.data + static_cast<std::size_t>(r) * p.w;
        XorInto(at(static_cast<std::size_t>(r) * p.w), static_cast<std::size_t>(p.w),
                [d](std::size_t i) { return d[i]; });
      }
      continue;
    }
    std::size_t k = 0;
    for (std::size_t t = 0; t < p.words;) {
      const std::uint32_t header = p.data[t++];
      const bool literal = (header & kLiteral) != 0;
      std::size_t n = header & ~kLiteral;
      const std::uint32_t* values = p.data + t;
      // A literal block is followed by n words, a run by one.
      t += literal ? n : 1;
      while (n > 0) {
        // Runs are cut at the tile's row ends.
        const std::size_t column = k % p.w;
        // In a tile 8 wide, a run of 5 starting at column 6 is applied as 2 words, then 3 on the
        // next row.
        const std::size_t span = n < p.w - column ? n : p.w - column;
        unsigned char* row = at(k);
        if (literal) {
          XorInto(row, span, [values](std::size_t i) { return values[i]; });
          values += span;
        } else if (values[0] != 0) {
          const std::uint32_t v = values[0];
          XorInto(row, span, [v](std::size_t) { return v; });
        }
        k += span;
        n -= span;
      }
    }
  }
}

void XANEditHistory::Append(Step* step) {
  // A new change after an undo discards the steps that could have been redone. Afterwards newest_
  // equals current_, or both are null.
  DropNewerThan(current_);
  step->older = newest_;
  if (newest_) newest_->newer = step;
  if (!oldest_) oldest_ = step;
  newest_ = current_ = step;
  step->state = ++serial_;
  bytes_ += step->bytes;
  // Comes last, once the new step is linked as the newest and counted, since the newest is the one
  // spared.
  EnforceBudget();
}

bool XANEditHistory::Move(Step& step, bool toAfter, XANPixelImage*& picture, XANEditArea& changed) {
  if (step.before) {
    // The replacement is built before the old picture is released, so a failure leaves the
    // caller's picture untouched. On success the caller's pointer refers to the new picture and
    // the old reference is gone.
    XANPixelImage* replacement = UnpackWhole(toAfter ? *step.after : *step.before);
    if (!replacement) return false;
    if (picture) picture->Release();
    picture = replacement;
    changed = XANEditArea{0, 0, replacement->GetWidth(), replacement->GetHeight()};
    return true;
  }
  // Apply does not test the pixel pointer itself, so it is checked here.
  if (!picture || !picture->GetPixelsToModify()) return false;
  Apply(step, *picture);
  changed = step.area;
  return true;
}

bool XANEditHistory::Undo(XANPixelImage*& picture, XANEditArea& changed) {
  // Move runs last in the condition, after the checks that allow it, and current_ steps back only
  // if it succeeded.
  if (open_ || !current_ || !Move(*current_, false, picture, changed)) return false;
  current_ = current_->older;
  return true;
}

bool XANEditHistory::Redo(XANPixelImage*& picture, XANEditArea& changed) {
  // The step to redo lies after current_, and becomes current_ once it has been applied.
  Step* step = current_ ? current_->newer : oldest_;
  if (open_ || !step || !Move(*step, true, picture, changed)) return false;
  current_ = step;
  return true;
}

// --- Changes of size ----------------------------------------------------------------------

XANEditHistory::Whole* XANEditHistory::PackWhole(const XANPixelImage& picture) {
  std::size_t rowBytes = 0;
  const unsigned char* rows = picture.GetRowsToRead(rowBytes);
  const int w = picture.GetWidth(), h = picture.GetHeight();
  if (!rows || picture.GetbytesPerPixel() != 4 || rowBytes != static_cast<std::size_t>(w) * 4) {
    return nullptr;
  }
  const std::size_t n = static_cast<std::size_t>(w) * h;
  // Packed a tile's worth of words at a time: a first pass for the size, a second to keep it.
  auto pass = [&](std::uint32_t* out) {
    std::size_t total = 0;
    for (std::size_t at = 0; at < n; at += kTileWords) {
      const std::size_t count = n - at < kTileWords ? n - at : kTileWords;
      std::memcpy(g_scratch.delta, rows + at * 4, count * 4);
      const std::size_t words = Pack(g_scratch.delta, count, g_scratch.packed);
      if (out) std::memcpy(out + total, g_scratch.packed, words * 4);
      total += words;
    }
    return total;
  };
  const std::size_t packedWords = pass(nullptr);
  const bool packed = packedWords < n;
  const std::size_t words = packed ? packedWords : n;
  Whole* whole = static_cast<Whole*>(Allocate(sizeof(Whole)));
  std::uint32_t* data = static_cast<std::uint32_t*>(Allocate(words * 4 + 4));
  if (!whole || !data) {
    XANFreeObject(whole);
    XANFreeObject(data);
    return nullptr;
  }
  if (packed) {
    pass(data);
  } else {
    std::memcpy(data, rows, n * 4);
  }
  *whole = Whole{w, h, data, words, packed};
  return whole;
}

XANPixelImage* XANEditHistory::UnpackWhole(const Whole& whole) {
  // The caller owns the returned picture. Its words are written back to back, matching the
  // unpadded rows PackWhole insisted on.
  XANPixelImage* picture = XANPixelImage::Create(whole.w, whole.h, XANPixelImage::kRGBA);
  unsigned char* pixels = picture ? picture->GetPixelsToModify() : nullptr;
  if (!pixels) {
    if (picture) picture->Release();
    return nullptr;
  }
  if (!whole.packed) {
    std::memcpy(pixels, whole.data, whole.words * 4);
    return picture;
  }
  // Here k counts pixels written and t stored words read; they advance at different rates, since a
  // run turns two stored words into count pixels.
  std::size_t k = 0;
  for (std::size_t t = 0; t < whole.words;) {
    const std::uint32_t header = whole.data[t++];
    const std::size_t count = header & ~kLiteral;
    if (header & kLiteral) {
      std::memcpy(pixels + k * 4, whole.data + t, count * 4);
      t += count;
    } else {
      const std::uint32_t v = whole.data[t++];
      for (std::size_t i = 0; i < count; ++i) std::memcpy(pixels + (k + i) * 4, &v, 4);
    }
    k += count;
  }
  return picture;
}

bool XANEditHistory::RecordReplacement(const XANPixelImage& before, const XANPixelImage& after) {
  if (open_) return false;
  if (budget_ == 0) {
    // The replacement happens even though it is not recorded, and older patches hold positions in
    // the old picture, so they cannot be kept.
    Empty();
    return false;
  }
  Whole* old = PackWhole(before);
  Whole* now = old ? PackWhole(after) : nullptr;
  Step* step = now ? static_cast<Step*>(Allocate(sizeof(Step))) : nullptr;
  // A failure at one stage makes the later ones null, so this single test covers the three;
  // whatever was obtained is freed here.
  if (!step) {
    for (Whole* whole : {old, now}) {
      if (whole) XANFreeObject(whole->data);
      XANFreeObject(whole);
    }
    Empty();
    return false;
  }
  // Counts both pictures, so large ones can push out older steps when Append enforces the budget.
  const std::size_t bytes = sizeof(Step) + 2 * sizeof(Whole) + (old->words + now->words) * 4;
  *step = Step{nullptr,
               nullptr,
               nullptr,
               0,
               old,
               now,
               XANEditArea{0, 0, after.GetWidth(), after.GetHeight()},
               bytes,
               0};
  Append(step);
  return true;
}
