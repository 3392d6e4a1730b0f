// The rectangle selection as a user meets it: the Select tool's drag, Shift, Ctrl+A, Escape,
// Ctrl+Shift+A, Delete, Ctrl+C, and Mirror, Flip, the quarter turns and Crop on a selection
// and on the whole picture, each checked pixel for pixel; the dashed outline in the view.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "platform/image/XANPixelImage.h"
#include "platform/services/XANChoices.h"
#include "platform/services/XANMemoryClipboard.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "tests/support/EditorHost.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

using xantest::CountingPicture;

constexpr const char* kBar = "Editor/Frame/CommandBar/";
// Width and height differ, so a turn that swapped the axes wrongly or kept the old size would show
// up in the size checks.
constexpr int kWidth = 10, kHeight = 6;
constexpr unsigned long kCtrl = XANKeybdEvent::kCtrl;

// A half-open pixel rectangle: x0, y0 belong to it, x1, y1 lie one past the last pixel. Pixel (0,
// 0) is the bottom left of the picture, so larger y is higher up. A drag from (2, 1) to (4, 2) is
// {2, 1, 5, 3}, 3 pixels wide and 2 high.
struct Rect {
  int x0, y0, x1, y1;
  bool operator==(const Rect&) const = default;
};

// Runs each test on a freshly launched editor with the Select tool chosen. The tests drive it by
// mouse, keys and buttons, then compare the working picture with picture_, which stays the
// untouched reference throughout.
class SelectionTest : public EditorHostTest {
 protected:
  void SetUp() override {
    EditorHostTest::SetUp();
    // The clipboard and the prepared answers are shared by the whole process, so leftovers of an
    // earlier test are removed before the editor starts.
    XANMemoryClipboard::Instance().Clear();
    XANChoices::Clear();
    picture_.Reset(CountingPicture(kWidth, kHeight));
    ASSERT_NE(Host().Launch(*picture_), nullptr);
    frame_ = Host().Frame();
    ASSERT_TRUE(Host().ChooseTool("EditMode/Select"));
  }
  void TearDown() override {
    XANMemoryClipboard::Instance().Clear();
    XANChoices::Clear();
    EditorHostTest::TearDown();
  }
  bool Press(const char* button) {
    // The joined path is a temporary string that lives until the full expression ends, so its
    // c_str() stays valid during the click.
    return Host().Driver().Click((kBar + std::string(button)).c_str());
  }
  // A Ctrl shortcut, which reaches the editor window wherever the focus is.
  bool Shortcut(unsigned long key, unsigned long modifier) {
    return Host().Driver().WindowKey("Editor", key, modifier);
  }
  // Drags from pixel (ax, ay) to (bx, by), both included. The press itself carries no modifier;
  // modifiers go with the drag and the release alone, so a test that needs Ctrl down at the press
  // makes the three calls itself. The chain stops at the first step that fails.
  bool Select(int ax, int ay, int bx, int by, unsigned modifiers = 0) {
    return Host().PressAt(ax, ay) && Host().DragTo(bx, by, modifiers) &&
           Host().ReleaseAt(bx, by, modifiers);
  }
  // The selection, or {-1, ...} without one.
  Rect Selection() const {
    // Set beforehand, since the result of GetSelection is not looked at: a caller tells that
    // nothing is selected by comparing with these values.
    Rect r{-1, -1, -1, -1};
    frame_->GetSelection(r.x0, r.y0, r.x1, r.y1);
    return r;
  }
  // Reads the colour from the panel instead of naming a fixed one, so the expected fill follows
  // whatever the panel holds.
  unsigned int Secondary() const {
    int r = 0, g = 0, b = 0;
    frame_->GetDrawingColors()->GetSecondaryColor(r, g, b);
    return Rgba(r, g, b);
  }
  // Asked for anew at each use, because a command such as a turn or a crop may put another picture
  // in place of the one seen before.
  const XANPixelImage* Working() { return Host().WorkingPicture(); }
  // Every pixel of the working picture is expected (x, y) of the original picture.
  template <class Expected>
  void ExpectPixels(Expected expected) {
    // The loops follow the size of the working picture and do not check it, so a test that expects
    // a new size has to assert width and height itself.
    const XANPixelImage* working = Working();
    for (int y = 0; y < working->GetHeight(); ++y) {
      for (int x = 0; x < working->GetWidth(); ++x) {
        // Stops at the first wrong pixel, so one wrong result does not print a message for all 60.
        // It leaves this helper, not the calling test, which runs on.
        ASSERT_EQ(PixelAt(working, x, y), expected(x, y)) << "pixel " << x << "," << y;
      }
    }
  }
  // The last character of the window title: '*' once the picture has been changed, a space before
  // that. An empty title gives '?', which matches neither.
  char Mark() {
    const std::string title = Host().Title();
    return title.empty() ? '?' : title.back();
  }

  ImageRef picture_;
  // Borrowed from the host, which owns the editor; it is fetched in SetUp once the launch has
  // succeeded.
  XANMMediaImageDlgFrmEdit* frame_ = nullptr;
};

TEST_F(SelectionTest, ADragSelectsTheSpannedPixelsClippedWithoutChangingAny) {
  // Dragged towards the bottom left, so the ends have to be sorted: columns 2 to 5 and rows 1 to
  // 3, which gives {2, 1, 6, 4}.
  ASSERT_TRUE(Select(5, 3, 2, 1));
  EXPECT_EQ(Selection(), (Rect{2, 1, 6, 4}));
  // Shift: a square of the longer side, in the drag's direction.
  ASSERT_TRUE(Select(1, 1, 4, 2, XANModShift));
  // The drag spans 4 columns and 2 rows; the longer side wins, so the square runs from 1 to 4 both
  // ways.
  EXPECT_EQ(Selection(), (Rect{1, 1, 5, 5}));
  // Beyond the picture's edges: clipped.
  ASSERT_TRUE(Select(7, 4, 30, 20));
  EXPECT_EQ(Selection(), (Rect{7, 4, kWidth, kHeight}));
  // Within one pixel: that pixel.
  double vx, vy;
  // Select can name whole pixels only, so this move of 0.4 is given in view coordinates. It must
  // count as a drag although it ends on the pixel where it began, unlike the click further down,
  // which selects nothing.
  Host().ViewOf(3, 2, vx, vy);
  ASSERT_TRUE(Host().Driver().Press("Editor/Frame/Viewer", vx, vy));
  ASSERT_TRUE(Host().Driver().Drag("Editor/Frame/Viewer", vx + 0.4, vy + 0.4));
  ASSERT_TRUE(Host().Driver().Release("Editor/Frame/Viewer", vx + 0.4, vy + 0.4));
  EXPECT_EQ(Selection(), (Rect{3, 2, 4, 3}));
  // A click drops it.
  ASSERT_TRUE(Host().ClickAt(1, 1));
  EXPECT_EQ(Selection(), (Rect{-1, -1, -1, -1}));
  EXPECT_TRUE(SamePixels(Working(), picture_));
  // Selecting is not a change of the picture, so the title keeps its unmodified mark.
  EXPECT_EQ(Mark(), ' ');
}

TEST_F(SelectionTest, CtrlASelectsAllAndEscapeOrCtrlShiftADropIt) {
  // Round 0 drops the selection with Escape, round 1 with Ctrl+Shift+A. Each round selects
  // everything again first, so each way is tested on a real selection.
  for (unsigned long drop : {0ul, 1ul}) {
    ASSERT_TRUE(Shortcut('A', kCtrl));
    EXPECT_EQ(Selection(), (Rect{0, 0, kWidth, kHeight}));
    ASSERT_TRUE(drop ? Shortcut('A', XANKeybdEvent::kCtrlShift)
                     : Host().Key(XANKeybdEvent::kEscape));
    EXPECT_EQ(Selection(), (Rect{-1, -1, -1, -1}));
  }
  // A plain A still chooses Aero.
  ASSERT_TRUE(Host().Key('A'));
  // The Ctrl shortcuts must not swallow the bare letter, which is a tool key.
  EXPECT_EQ(frame_->GetActiveMode(), EditMode::Aero);
}

TEST_F(SelectionTest, DeleteFillsTheSelectionWithTheSecondaryColour) {
  // The assertion covers the delivery of the key; that nothing was filled is checked by the
  // comparison after it.
  ASSERT_TRUE(Host().Key(XANKeybdEvent::kDelete));  // no selection: nothing
  EXPECT_TRUE(SamePixels(Working(), picture_));
  // A selection touching the right and top edges.
  ASSERT_TRUE(Select(6, 3, 9, 5));
  ASSERT_TRUE(Host().Key(XANKeybdEvent::kDelete));
  const unsigned int grey = Secondary();
  // The selection is {6, 3, 10, 6} and ends at the right and top edges, so the two lower bounds
  // are enough to describe it.
  ExpectPixels([&](int x, int y) { return x >= 6 && y >= 3 ? grey : PixelAt(picture_, x, y); });
  EXPECT_EQ(Mark(), '*');
}

TEST_F(SelectionTest, CtrlCCopiesTheSelectionOrTheWholePicture) {
  XANInputDriver& driver = Host().Driver();
  ASSERT_TRUE(Shortcut('C', kCtrl));
  // ImageRef takes over the reference that the read hands out and gives it up at the end of the
  // test.
  ImageRef whole(driver.ReadClipboardImage());
  ASSERT_TRUE(whole);
  EXPECT_TRUE(SamePixels(whole, picture_));
  ASSERT_TRUE(Select(0, 0, 0, 2));  // 1 x 3 at the left edge
  ASSERT_TRUE(Shortcut('C', kCtrl));
  ImageRef piece(driver.ReadClipboardImage());
  ASSERT_TRUE(piece);
  ASSERT_EQ(piece->GetWidth(), 1);
  ASSERT_EQ(piece->GetHeight(), 3);
  // Row 0 of the piece is row 0 of the picture: the selection starts at the bottom left corner, so
  // both use the same y.
  for (int y = 0; y < 3; ++y) EXPECT_EQ(PixelAt(piece, 0, y), PixelAt(picture_, 0, y));
  // Copying leaves the picture unmodified, with or without a selection.
  EXPECT_EQ(Mark(), ' ');
}

TEST_F(SelectionTest, MirrorAndFlipActOnTheSelectionOnlyAndOnTheWholePictureWithout) {
  ASSERT_TRUE(Select(1, 0, 4, 2));  // touches the bottom edge
  ASSERT_TRUE(Press("Mirror"));
  // The selection as a half-open test: columns 1 to 4 and rows 0 to 2.
  const auto inside = [](int x, int y) { return x >= 1 && x < 5 && y < 3; };
  ExpectPixels([&](int x, int y) {
    // The mirrored column is 1 + 4 - x, so 1 changes places with 4 and 2 with 3.
    return inside(x, y) ? PixelAt(picture_, 5 - x, y) : PixelAt(picture_, x, y);
  });
  // A second Mirror undoes the first, so Flip starts from the original pixels and can be compared
  // with picture_ directly.
  ASSERT_TRUE(Press("Mirror"));
  ASSERT_TRUE(Press("Flip"));
  ExpectPixels([&](int x, int y) {
    // Rows 0 and 2 change places and row 1 stays where it is.
    return inside(x, y) ? PixelAt(picture_, x, 2 - y) : PixelAt(picture_, x, y);
  });
  ASSERT_TRUE(Press("Flip"));
  EXPECT_TRUE(SamePixels(Working(), picture_));
  // Without a selection: the whole picture; Flip as it always was.
  ASSERT_TRUE(Host().Key(XANKeybdEvent::kEscape));
  ASSERT_TRUE(Press("Mirror"));
  ExpectPixels([&](int x, int y) { return PixelAt(picture_, kWidth - 1 - x, y); });
  ASSERT_TRUE(Press("Mirror"));
  ASSERT_TRUE(Press("Flip"));
  ExpectPixels([&](int x, int y) { return PixelAt(picture_, x, kHeight - 1 - y); });
  EXPECT_EQ(Mark(), '*');
}

TEST_F(SelectionTest, FourQuarterTurnsOfThePictureAreThePicture) {
  ASSERT_TRUE(Press("RotateRight"));
  ASSERT_EQ(Working()->GetWidth(), kHeight);
  ASSERT_EQ(Working()->GetHeight(), kWidth);
  EXPECT_NE(Host().Title().find("[6x10]"), std::string::npos) << Host().Title();
  // A turn to the right brings the bottom right corner to the bottom left: new pixel (0, 0) is old
  // (9, 0), and new (5, 9) is old (0, 5).
  ExpectPixels([&](int x, int y) { return PixelAt(picture_, kWidth - 1 - y, x); });
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press("RotateRight"));
  EXPECT_TRUE(SamePixels(Working(), picture_));
  // Four right turns have restored the picture, so the left turn can be checked against it
  // directly.
  ASSERT_TRUE(Press("RotateLeft"));
  // A turn to the left brings the top left corner to the bottom left: new pixel (0, 0) is old (0,
  // 5).
  ExpectPixels([&](int x, int y) { return PixelAt(picture_, y, kHeight - 1 - x); });
  ASSERT_TRUE(Press("RotateRight"));
  EXPECT_TRUE(SamePixels(Working(), picture_));
}

TEST_F(SelectionTest, ASelectionTurnsAboutItsCentreAndItsUncoveredPartTakesTheSecondaryColour) {
  ASSERT_TRUE(Select(2, 1, 5, 2));  // 4 x 2: turned, 2 x 4 about the same centre
  ASSERT_TRUE(Press("RotateRight"));
  // The selection {2, 1, 6, 3} has its centre at (4, 2). With the sides swapped, 2 wide and 4
  // high, the same centre gives {3, 0, 5, 4}.
  EXPECT_EQ(Selection(), (Rect{3, 0, 5, 4}));
  const unsigned int grey = Secondary();
  ExpectPixels([&](int x, int y) {
    // The piece is tested before the grey area because the two rectangles overlap in columns 3 and
    // 4, where the piece lies on top. Its bottom left pixel (3, 0) comes from (5, 1), the bottom
    // right of the old selection.
    if (x >= 3 && x < 5 && y < 4) return PixelAt(picture_, 2 + (3 - y), 1 + (x - 3));
    if (x >= 2 && x < 6 && y >= 1 && y < 3) return grey;
    return PixelAt(picture_, x, y);
  });
  // Three more turns bring the piece back where it was.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press("RotateRight"));
  EXPECT_EQ(Selection(), (Rect{2, 1, 6, 3}));
  ExpectPixels([&](int x, int y) {
    if (x >= 2 && x < 6 && y >= 1 && y < 3) return PixelAt(picture_, x, y);
    // Pixels (3, 0), (4, 0), (3, 3) and (4, 3) were covered by the upright piece. When it turns
    // away again they take the secondary colour; their former content does not come back.
    return x >= 3 && x < 5 && (y == 0 || y == 3) ? grey : PixelAt(picture_, x, y);
  });
}

TEST_F(SelectionTest, CropKeepsTheSelectionAndNeedsOne) {
  ASSERT_TRUE(Press("Crop"));  // no selection: nothing
  EXPECT_TRUE(SamePixels(Working(), picture_));
  EXPECT_EQ(Mark(), ' ');
  // Selects {3, 2, 10, 6}, up to the right and top edges, so the result must be 7 x 4.
  ASSERT_TRUE(Select(3, 2, 9, 5));
  ASSERT_TRUE(Press("Crop"));
  ASSERT_EQ(Working()->GetWidth(), 7);
  ASSERT_EQ(Working()->GetHeight(), 4);
  ExpectPixels([&](int x, int y) { return PixelAt(picture_, x + 3, y + 2); });
  // The old coordinates would mean other pixels in the smaller picture, so the selection goes with
  // the crop.
  EXPECT_EQ(Selection(), (Rect{-1, -1, -1, -1}));
  EXPECT_NE(Host().Title().find("[7x4]"), std::string::npos) << Host().Title();
}

// Resize, both ways, against the platform's own resampling; Cancel changes nothing.
TEST_F(SelectionTest, ResizeKeepsProportionsOrNotAndResamplesAsChosen) {
  XANInputDriver& d = Host().Driver();
  constexpr const char* kDialog = "Editor/Frame/ResizeDlg";
  ASSERT_TRUE(Press("Resize"));
  ASSERT_TRUE(d.SetSpinnerValue("Editor/Frame/ResizeDlg/WidthEdit", 3000));  // held at 2000
  ASSERT_TRUE(d.PressCancel(kDialog));
  EXPECT_TRUE(SamePixels(Working(), picture_));
  EXPECT_EQ(d.Find(kDialog), nullptr);

  // Proportions kept: twice the width gives twice the height; nearest neighbour.
  ASSERT_TRUE(Press("Resize"));
  // Only the width is entered; the dialog has to carry the height from 6 to 12 by itself.
  ASSERT_TRUE(d.SetSpinnerValue("Editor/Frame/ResizeDlg/WidthEdit", 20));
  ASSERT_TRUE(d.PressOK(kDialog));
  ImageRef nearest(picture_->CreateZoomedImage(20, 12, 2));
  EXPECT_TRUE(SamePixels(Working(), nearest));
  EXPECT_NE(Host().Title().find("[20x12]"), std::string::npos) << Host().Title();

  // Free proportions, area averaging, from the picture as it is now.
  ASSERT_TRUE(Press("Resize"));
  // Free comes before the numbers: with the proportions of 20 x 12 kept, a height of 5 would pull
  // the width away from 7.
  ASSERT_TRUE(d.Click("Editor/Frame/ResizeDlg/Proportions/Free"));
  ASSERT_TRUE(d.Click("Editor/Frame/ResizeDlg/Method/Average"));
  ASSERT_TRUE(d.SetSpinnerValue("Editor/Frame/ResizeDlg/WidthEdit", 7));
  ASSERT_TRUE(d.SetSpinnerValue("Editor/Frame/ResizeDlg/HeightEdit", 5));
  ASSERT_TRUE(d.PressOK(kDialog));
  // Computed from the 20 x 12 result, not from picture_, because the second resize starts from
  // what the first one left.
  ImageRef averaged(nearest->CreateZoomedImage(7, 5, 1));
  EXPECT_TRUE(SamePixels(Working(), averaged));
  ASSERT_TRUE(Shortcut('Z', kCtrl));
  // One undo goes back to the 20 x 12 picture and not to the original, so each resize is a step of
  // its own.
  EXPECT_TRUE(SamePixels(Working(), nearest));
}

// Over the picture budget: the user is told and nothing changes.
TEST_F(SelectionTest, AResultOverThePictureBudgetIsRefusedAndSaidSo) {
  const std::size_t budget = XANPixelImage::GetMemoryBudget();
  // At four bytes a pixel the picture takes 240 bytes and the 40 x 2 piece 320, both under 600.
  // The resize to 100 x 60 would need 24000 and the enlarged 40 x 6 picture 960, so both are
  // refused.
  XANPixelImage::SetMemoryBudget(600);  // room for the picture and the piece only
  XANInputDriver& d = Host().Driver();
  ASSERT_TRUE(Press("Resize"));
  ASSERT_TRUE(d.SetSpinnerValue("Editor/Frame/ResizeDlg/WidthEdit", 100));  // 100 x 60
  ASSERT_TRUE(d.PressOK("Editor/Frame/ResizeDlg"));
  ImageRef wide(MakeFilledPicture(40, 2, XANPixelImage::kRGBA, Rgba(1, 2, 3)));
  ASSERT_TRUE(d.PutClipboardImage(*wide.get()));
  // The answer has to be waiting before Ctrl+V, since the paste asks its question while the key is
  // being handled. The piece is wider than the picture, so the question does come.
  d.Choose("Enlarge");
  ASSERT_TRUE(Shortcut('V', kCtrl));
  // The budget is a static setting that outlasts the editor, so the value read at the start is put
  // back.
  XANPixelImage::SetMemoryBudget(budget);
  EXPECT_TRUE(SamePixels(Working(), picture_));
  EXPECT_EQ(frame_->GetFloatingPiece(), nullptr);
  EXPECT_EQ(Mark(), ' ');
  std::vector<std::string> texts;
  for (const XANQuestion& q : App().GetQuestions()) texts.push_back(q.text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0],
            "The picture would be 100 x 60, which needs 0.0 MiB; the limit is 0.0 MiB.\n"
            "Nothing was changed.");
  // The first 29 characters reach just past the size. 40 x 6 takes the width from the piece and
  // the height from the picture.
  EXPECT_EQ(texts[1].substr(0, 29), "The picture would be 40 x 6, ");
}

// --- The floating piece ------------------------------------------------------------------

TEST_F(SelectionTest, ADragInsideMovesTheSelectionLiveAndEnterPutsItDownAsOneChange) {
  ASSERT_TRUE(Select(2, 1, 4, 2));  // 3 x 2
  ASSERT_TRUE(Host().PressAt(3, 1));
  ASSERT_TRUE(Host().DragTo(5, 2));
  // A second drag step before the release: the shift counts from the press at (3, 1), so it ends
  // as 3 right and 2 up. Adding up the shifts of both steps would give 5 and 3.
  ASSERT_TRUE(Host().DragTo(6, 3));
  ASSERT_TRUE(Host().ReleaseAt(6, 3));
  // Floating: the picture is as it was, the view shows the hole and the piece.
  EXPECT_TRUE(SamePixels(Working(), picture_));
  ASSERT_NE(frame_->GetFloatingPiece(), nullptr);
  EXPECT_EQ(Selection(), (Rect{5, 3, 8, 5}));
  const unsigned int grey = Secondary();
  // What the view must show while the piece floats and what the picture must hold once it is put
  // down; one function serves both checks. The piece moved from {2, 1, 5, 3} to {5, 3, 8, 5} and
  // does not touch its hole.
  const auto moved = [&](int x, int y) {
    if (x >= 5 && x < 8 && y >= 3 && y < 5) return PixelAt(picture_, x - 3, y - 2);
    if (x >= 2 && x < 5 && y >= 1 && y < 3) return grey;
    return PixelAt(picture_, x, y);
  };
  // While a piece floats the viewer shows a composed image, which differs from the working
  // picture.
  const XANPixelImage* shown = Host().Viewer()->GetSourceImage();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(PixelAt(shown, x, y), moved(x, y)) << x << "," << y;
  }
  ASSERT_TRUE(Host().Key(XANKeybdEvent::kEnter));
  EXPECT_EQ(frame_->GetFloatingPiece(), nullptr);
  ExpectPixels(moved);
  EXPECT_EQ(Mark(), '*');
}

// Ctrl copies instead of lifting; a click outside, another tool or a command put it down.
TEST_F(SelectionTest, ACopyMoveLeavesNoHoleAndEveryOtherActionPutsThePieceDown) {
  const char* ends[] = {"click outside", "another tool", "a command"};
  for (const char* end : ends) {
    SCOPED_TRACE(end);
    // Starts each round from the original picture, since the round before has put a copy into it.
    // The call runs as an event of the application, as a user's action would.
    XANApplication::Instance().RunEvent([&] { frame_->InstallImage(picture_); });
    // The tool is chosen in each round because the one before may have ended with the brush.
    ASSERT_TRUE(Host().ChooseTool("EditMode/Select"));
    ASSERT_TRUE(Select(0, 0, 1, 1));
    // Pressed by hand and not through Select, so that Ctrl is already down at the press.
    ASSERT_TRUE(Host().PressAt(0, 0, XANMouseButton::Left, XANModCtrl));
    ASSERT_TRUE(Host().DragTo(7, 4, XANModCtrl));
    ASSERT_TRUE(Host().ReleaseAt(7, 4, XANModCtrl));
    EXPECT_TRUE(SamePixels(Working(), picture_));
    // Comparing pointers is enough here, because end is itself taken from the array.
    if (end == ends[0]) {
      ASSERT_TRUE(Host().ClickAt(4, 0));
    } else if (end == ends[1]) {
      ASSERT_TRUE(Host().ChooseTool("EditMode/Brush"));  // its button, not its letter
    } else {
      ASSERT_TRUE(Press("Property"));
    }
    EXPECT_EQ(frame_->GetFloatingPiece(), nullptr);
    ExpectPixels([&](int x, int y) {
      const bool piece = x >= 7 && x < 9 && y >= 4 && y < 6;
      // The copy sits at {7, 4, 9, 6}, shifted by 7 and 4. Every other pixel is the original,
      // including the four that were copied.
      return PixelAt(picture_, piece ? x - 7 : x, piece ? y - 4 : y);
    });
  }
}

TEST_F(SelectionTest, CtrlXCutsTheSelectionOntoTheClipboard) {
  ASSERT_TRUE(Select(8, 0, 9, 5));  // the right-hand columns
  ASSERT_TRUE(Shortcut('X', kCtrl));
  ImageRef held(Host().Driver().ReadClipboardImage());
  ASSERT_TRUE(held);
  ASSERT_EQ(held->GetWidth(), 2);
  ASSERT_EQ(held->GetHeight(), kHeight);
  // The top right corner of the piece is the top right corner of the picture, which shows that the
  // cut kept its orientation.
  EXPECT_EQ(PixelAt(held, 1, 5), PixelAt(picture_, 9, 5));
  const unsigned int grey = Secondary();
  ExpectPixels([&](int x, int y) { return x >= 8 ? grey : PixelAt(picture_, x, y); });
}

TEST_F(SelectionTest, CtrlVPastesAtTheTopLeftOfTheViewAsAFloatingPiece) {
  // Half transparent on purpose: a paste that blended with the picture would give another colour
  // than the one checked below.
  ImageRef red(MakeFilledPicture(3, 2, XANPixelImage::kRGBA, Rgba(255, 0, 0, 128)));
  ASSERT_TRUE(Host().Driver().PutClipboardImage(*red.get()));
  ASSERT_TRUE(Shortcut('V', kCtrl));
  ASSERT_NE(frame_->GetFloatingPiece(), nullptr);
  // The piece is 2 high and the picture 6, so the top left position means rows 4 and 5.
  EXPECT_EQ(Selection(), (Rect{0, 4, 3, 6}));
  EXPECT_TRUE(SamePixels(Working(), picture_));
  // It moves like a lifted selection, and leaves no hole; alpha is the piece's.
  ASSERT_TRUE(Host().PressAt(1, 5));
  ASSERT_TRUE(Host().DragTo(2, 4));
  ASSERT_TRUE(Host().ReleaseAt(2, 4));
  ASSERT_TRUE(Host().Key(XANKeybdEvent::kEnter));
  ExpectPixels([&](int x, int y) {
    return x >= 1 && x < 4 && y >= 3 && y < 5 ? Rgba(255, 0, 0, 128) : PixelAt(picture_, x, y);
  });
  // The piece fits into the picture, so no question about the size may appear.
  EXPECT_TRUE(XANChoices::Log().empty());
}

TEST_F(SelectionTest, APasteLargerThanThePictureAsksToEnlargeIt) {
  // Wider than the picture but lower, so enlarging must add two columns and leave the height at 6.
  ImageRef blue(MakeFilledPicture(12, 4, XANPixelImage::kRGBA, Rgba(0, 0, 255)));
  ASSERT_TRUE(Host().Driver().PutClipboardImage(*blue.get()));
  const unsigned int grey = Secondary();
  for (const char* answer : {"Keep the size", "Enlarge"}) {
    SCOPED_TRACE(answer);
    XANApplication::Instance().RunEvent([&] { frame_->InstallImage(picture_); });
    // Emptied in each round, so that the log holds the one question of this paste.
    XANChoices::Clear();
    Host().Driver().Choose(answer);
    ASSERT_TRUE(Shortcut('V', kCtrl));
    ASSERT_EQ(XANChoices::Log().size(), 1u);
    EXPECT_EQ(XANChoices::Log()[0].answers, (std::vector<std::string>{"Enlarge", "Keep the size"}));
    ASSERT_TRUE(Host().Key(XANKeybdEvent::kEnter));
    const bool enlarged = answer[0] == 'E';
    ASSERT_EQ(Working()->GetWidth(), enlarged ? 12 : kWidth);
    ASSERT_EQ(Working()->GetHeight(), kHeight);
    ExpectPixels([&](int x, int y) {
      if (y >= 2) return Rgba(0, 0, 255);  // the top four rows
      // If the size is kept, the piece is cut off at column 10. If it is enlarged, columns 10 and
      // 11 below the piece are new and take the secondary colour.
      return x < kWidth ? PixelAt(picture_, x, y) : grey;
    });
  }
}

// Each change of this file is one step: one undo gives the picture (and its size) back, one
// redo the change (for an enlarging paste: the enlargement with the piece).
TEST_F(SelectionTest, EachChangeIsOneStepOfTheHistory) {
  // Taller than the picture, 8 rows against 6, so both paste cases bring up the question about the
  // size.
  ImageRef small(MakeFilledPicture(3, 8, XANPixelImage::kRGBA, Rgba(0, 200, 0)));
  struct Case {
    const char* name;
    // Performs the whole change and returns false as soon as one step fails. The lambdas hold
    // references to the fixture and to small, so they must run within this test.
    std::function<bool()> act;
    int steps = 1;
  };
  const std::vector<Case> cases = {
      {"move",
       [&] {
         return Select(1, 1, 3, 3) && Host().PressAt(2, 2) && Host().DragTo(6, 4) &&
                Host().ReleaseAt(6, 4) && Host().Key(XANKeybdEvent::kEnter);
       }},
      {"cut", [&] { return Select(0, 0, 4, 4) && Shortcut('X', kCtrl); }},
      {"delete", [&] { return Shortcut('A', kCtrl) && Host().Key(XANKeybdEvent::kDelete); }},
      {"paste",
       [&] {
         Host().Driver().Choose("Keep the size");
         // The piece is 3 wide at the left edge, so (9, 0) is outside it and the click puts it
         // down, where the next case uses Enter.
         return Host().Driver().PutClipboardImage(*small.get()) && Shortcut('V', kCtrl) &&
                Host().ClickAt(9, 0);
       }},
      {"paste enlarged",
       [&] {
         Host().Driver().Choose("Enlarge");
         return Host().Driver().PutClipboardImage(*small.get()) && Shortcut('V', kCtrl) &&
                Host().Key(XANKeybdEvent::kEnter);
       }},
      {"mirror a selection", [&] { return Select(2, 2, 7, 4) && Press("Mirror"); }},
      {"turn a selection", [&] { return Select(2, 2, 7, 4) && Press("RotateLeft"); }},
      {"turn the picture", [&] { return Press("RotateLeft"); }},
      {"crop", [&] { return Select(2, 2, 7, 4) && Press("Crop"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XANApplication::Instance().RunEvent([&] { frame_->InstallImage(picture_); });
    ASSERT_TRUE(Host().ChooseTool("EditMode/Select"));
    // Taken after the picture is installed, so the count that follows measures the action alone.
    const int steps = frame_->GetHistory().GetStepCount();
    ASSERT_TRUE(c.act());
    EXPECT_EQ(frame_->GetHistory().GetStepCount(), steps + c.steps);
    // A copy, because the undo below changes the working picture.
    ImageRef after(Working()->Duplicate());
    // An action that did nothing would pass the undo check without proving anything.
    ASSERT_FALSE(SamePixels(after, picture_));
    for (int i = 0; i < c.steps; ++i) ASSERT_TRUE(Shortcut('Z', kCtrl));
    EXPECT_TRUE(SamePixels(Working(), picture_));
    for (int i = 0; i < c.steps; ++i) ASSERT_TRUE(Shortcut('Y', kCtrl));
    EXPECT_TRUE(SamePixels(Working(), after));
    // An answer still waiting would mean that the expected question was never asked.
    EXPECT_EQ(XANChoices::PendingCount(), 0);
  }
}

// The outline is black and white dashes in the view, at a magnification and a reduction, and
// goes with the selection; the picture never holds it.
TEST_F(SelectionTest, TheOutlineShowsInTheViewAtEveryZoomAndGoesWithTheSelection) {
  // A plain colour that is neither black nor white, so added black or white pixels in the view
  // must come from the outline.
  ImageRef grey(MakeFilledPicture(64, 48, XANPixelImage::kRGBA, Rgba(120, 130, 140)));
  XANApplication::Instance().RunEvent([&] { frame_->InstallImage(grey); });
  for (int zoom : {4, 1, -2}) {
    SCOPED_TRACE(zoom);
    Host().SetZoom(zoom);
    const unsigned int black = Rgba(0, 0, 0), white = Rgba(255, 255, 255);
    // Counted after the zoom is set and before the selection, because the view may hold black or
    // white pixels of its own at that zoom.
    const int blackBefore = CountPixels(Host().ViewerFramebuffer(), black);
    const int whiteBefore = CountPixels(Host().ViewerFramebuffer(), white);
    ASSERT_TRUE(Select(4, 4, 20, 20));
    EXPECT_GT(CountPixels(Host().ViewerFramebuffer(), black), blackBefore + 4);
    EXPECT_GT(CountPixels(Host().ViewerFramebuffer(), white), whiteBefore + 4);
    EXPECT_TRUE(SamePixels(Working(), grey));
    ASSERT_TRUE(Host().Key(XANKeybdEvent::kEscape));
    // Back to exactly the earlier count: Escape must leave no dash behind in the view.
    EXPECT_EQ(CountPixels(Host().ViewerFramebuffer(), black), blackBefore);
  }
}

}  // namespace
