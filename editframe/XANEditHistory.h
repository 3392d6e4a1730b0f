#pragma once
// The edit frame's history of changes to its working picture (undo and redo).
//
// A step keeps, for each 64 x 64 tile of the picture it changed, the exclusive-or of the
// tile's pixels before and after the step, run-length packed when that is smaller (unchanged
// pixels are zero words, and a fill or a clear gives one long run). Applying the same record
// to the picture goes from after to before and back, so one record serves undo and redo, as
// long as the picture is exactly the state the history left it in: every change passes
// through the edit frame's door, which calls Touch before it writes.
//
// Recording: Begin opens a step; Touch, before each change, keeps the old pixels of the tiles
// of that area not kept yet (a stroke copies each tile it reaches once, not the picture; a tile
// of one colour keeps that word alone); End closes the step and turns the kept tiles into its
// record. A large area (a fill, a clear) is read band by band of tiles, row after row, and the
// tiles the last step left of one colour are not read again while the picture is as it left
// them (its change stamp tells). When a record cannot be allocated the
// change still stands, but the history is emptied: nothing before it can be undone, and no step is
// ever half recorded.
//
// A change of size is a step of its own that keeps both whole pictures, packed the same way
// (RecordReplacement); its undo and redo hand back a new picture of the other size.
//
// Memory: the records of all steps stay within the budget; when a new step passes it, the
// oldest steps go first, the newest is always kept. A budget of 0 keeps no history at all.
//
// The mark: every state of the picture has a number; the state last opened or saved is
// remembered, and the picture is modified whenever the current state is another one.

#include <cstddef>
#include <cstdint>

class XANPixelImage;

// A rectangle of picture pixels [x0, x1) x [y0, y1), row 0 at the bottom.
struct XANEditArea {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
  void Add(const XANEditArea& other);
  // The part inside a picture of that size.
  XANEditArea Clipped(int width, int height) const;
  // The area covering the points from (ax, ay) to (bx, by), grown by reach on every side.
  static XANEditArea Around(long long ax, long long ay, long long bx, long long by,
                            long long reach);
};

class XANEditHistory {
 public:
  static constexpr int kTile = 64;
  static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;

  explicit XANEditHistory(std::size_t budget = BudgetFromEnvironment());
  ~XANEditHistory();
  XANEditHistory(const XANEditHistory&) = delete;
  XANEditHistory& operator=(const XANEditHistory&) = delete;

  // XAN_HISTORY_BUDGET (bytes) when set to a number, else kDefaultBudget.
  static std::size_t BudgetFromEnvironment();

  // The picture as it is now is the starting state: every step and any open one are
  // forgotten. saved: this state is the one last opened or saved.
  void Reset(bool saved);

  // Recording a step (see above). Touch outside an open step does nothing.
  void Begin();
  bool IsOpen() const { return open_; }
  void Touch(const XANPixelImage& picture, XANEditArea area);
  // Closes the open step; the area whose pixels it changed (empty when none, or when no step
  // was open). A step that touched the picture but left every pixel as it was is kept as a
  // step (the user did something) unless keepUnchanged is false.
  XANEditArea End(const XANPixelImage& picture, bool keepUnchanged = true);

  // There is a step to undo or to redo (Undo and Redo still refuse while a step is open).
  bool CanUndo() const;
  bool CanRedo() const;
  // Takes the picture one step back or forward, with the area that changed (empty for a step
  // that changed no pixel); false when there was nothing to do, a step is open or the picture
  // of a change of size cannot be made. After a change of size picture is a new picture (the
  // caller's reference to the old one is released) and the area is all of it.
  bool Undo(XANPixelImage*& picture, XANEditArea& changed);
  bool Redo(XANPixelImage*& picture, XANEditArea& changed);

  // A step that replaced before by after (a change of size), outside any open step. False when
  // it could not be recorded: the history is then emptied (after stands, before is out of
  // reach).
  bool RecordReplacement(const XANPixelImage& before, const XANPixelImage& after);

  // The current state is the one written to the file.
  void MarkSaved();
  // The picture differs from the state last opened or saved (also while an open step has
  // touched it).
  bool IsModified() const;

  std::size_t GetBudget() const { return budget_; }
  std::size_t GetBytes() const { return bytes_; }  // the records of all steps
  int GetStepCount() const;

 private:
  struct Patch;
  struct Whole;
  struct Step;
  struct Tile;

  unsigned long CurrentState() const;
  void DropNewerThan(Step* step);  // null: every step
  void DropOldest();
  void FreeStep(Step* step);
  void FreeOpenTiles();
  // Allocates the tile index of a picture of that size and lists it as kept: its header, and
  // room for its pixels unless uniform (then the one word at its corner). Null on failure.
  Tile* NewTile(int index, int width, int height, const unsigned char* rows, std::size_t rowBytes,
                bool uniform);
  // Forgets every step after a failed allocation; the picture's state is a new one.
  void Empty();
  Step* BuildStep(const XANPixelImage& picture, bool keepUnchanged, XANEditArea& changed,
                  bool& failed);
  void Apply(const Step& step, XANPixelImage& picture) const;
  // Moves the picture to the state on one side of step (before or after it).
  bool Move(Step& step, bool toAfter, XANPixelImage*& picture, XANEditArea& changed);
  static Whole* PackWhole(const XANPixelImage& picture);
  static XANPixelImage* UnpackWhole(const Whole& whole);
  void Append(Step* step);
  void EnforceBudget();

  std::size_t budget_;
  std::size_t bytes_ = 0;
  Step* oldest_ = nullptr;
  Step* newest_ = nullptr;
  Step* current_ = nullptr;  // the newest step applied; null: the starting state
  unsigned long serial_ = 0;
  unsigned long baseState_ = 0;   // the state before the oldest step kept
  unsigned long savedState_ = 0;  // 0: no state of this history is on file

  // The open step.
  bool open_ = false;
  bool openFailed_ = false;
  bool savedWhileOpen_ = false;
  bool touchedSinceSave_ = false;
  bool touched_ = false;
  XANEditArea touchedArea_;
  Tile** tiles_ = nullptr;  // one slot a tile of the picture, allocated at the first Touch
  int tilesX_ = 0, tilesY_ = 0;
  int* kept_ = nullptr;  // indices of the kept tiles, in the order kept
  int keptCount_ = 0;
  bool knownAtStart_ = false;  // known_ held for the picture when the open step began

  // What the last step recorded tells of the picture it left: which tiles are of one colour
  // (a fill, a clear), so that the next step need not read them again. It holds while the
  // picture's change stamp is knownStamp_ (0: nothing known), and, during a step that began
  // so, for the tiles the step has not touched yet.
  void RememberTiles(const XANPixelImage& picture);
  unsigned char* known_ = nullptr;  // a flag a tile: of one colour
  int knownX_ = 0, knownY_ = 0;
  unsigned long long knownStamp_ = 0;
};
