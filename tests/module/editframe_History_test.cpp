// Undo and redo as the user meets them: every tool and command is one step that undo takes
// back byte for byte and redo puts again, with the viewer and the title following; the mark
// follows the saved state; a small budget drops the oldest steps; a record that cannot be
// allocated leaves the change and empties the history; and a long random run agrees with a
// model that keeps whole pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANPixelImage.h"
#include "platform/services/XANEditJournal.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "tests/support/EditorHost.h"

namespace {

constexpr int kWidth = 48, kHeight = 40;
constexpr int kYes = 3;
constexpr unsigned long kCtrl = 1, kCtrlShift = 3;

// 8 x 8 blocks of different colours: a fill takes one block, a flip shows.
XANPixelImage* MakeBlocks(int width, int height) {
  XANPixelImage* picture = XANPixelImage::Create(width, height, XANPixelImage::kRGBA);
  if (!picture) return nullptr;
  unsigned char* p = picture->GetPixelsToModify();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* px = p + (static_cast<std::size_t>(y) * width + x) * 4;
      px[0] = static_cast<unsigned char>(x / 8 * 40);
      px[1] = static_cast<unsigned char>(y / 8 * 50);
      px[2] = static_cast<unsigned char>((x / 8 + y / 8) * 20);
      px[3] = 255;
    }
  }
  return picture;
}

// Records what the editors tell the journal.
class RecordingJournal : public XANEditJournal {
 public:
  void PictureChanged(const void*, const XANPixelImage&, int x0, int y0, int x1, int y1,
                      bool modified) override {
    ++pictureChanges;
    lastModified = modified;
    lastEmpty = x0 >= x1 || y0 >= y1;
    lastArea = {x0, y0, x1, y1};
  }
  void ModifiedChanged(const void*, bool modified) override {
    ++markChanges;
    lastModified = modified;
  }
  void EditorClosed(const void*) override { ++closed; }
  int pictureChanges = 0, markChanges = 0, closed = 0;
  bool lastModified = false, lastEmpty = true;
  std::vector<int> lastArea;  // x0, y0, x1, y1
};

class HistoryTest : public EditorHostTest {
 public:  // the table of actions acts through the fixture
  void SetUp() override {
    EditorHostTest::SetUp();
    XANSetEditJournal(&journal_);
    Launch();
  }
  void TearDown() override {
    EditorHostTest::TearDown();
    XANSetEditJournal(nullptr);
  }
  void Launch(int width = kWidth, int height = kHeight) { LaunchWith(MakeBlocks(width, height)); }
  void LaunchWith(XANPixelImage* picture) {
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(Host().Launch(*picture), nullptr);
    picture->Release();
    ASSERT_NE(Frame(), nullptr);
  }
  EditorHost& H() { return Host(); }
  XANMMediaImageDlgFrmEdit* Frame() { return Host().Frame(); }
  XANInputDriver& D() { return Host().Driver(); }
  XANPixelImage* Snapshot() { return Host().WorkingPicture()->Duplicate(); }
  char Mark() {
    const std::string title = Host().Title();
    return title.empty() ? '?' : title.back();
  }
  bool Undo() { return D().WindowKey("Editor", 'Z', kCtrl); }
  bool Redo() { return D().WindowKey("Editor", 'Z', kCtrlShift); }
  // The viewer shows every pixel of the picture.
  bool ViewerShows(const XANPixelImage* picture) {
    for (int y = 0; y < picture->GetHeight(); ++y) {
      for (int x = 0; x < picture->GetWidth(); ++x) {
        double vx, vy;
        Host().ViewOf(x, y, vx, vy);
        const unsigned int shown =
            PixelAt(Host().ViewerFramebuffer(), static_cast<int>(vx), static_cast<int>(vy));
        if ((shown & 0xFFFFFF) != (PixelAt(picture, x, y) & 0xFFFFFF)) return false;
      }
    }
    return true;
  }
  bool Stroke(const char* tool, std::vector<std::pair<int, int>> points) {
    bool ok = Host().ChooseTool(tool) && Host().PressAt(points[0].first, points[0].second);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      ok = Host().DragTo(points[i].first, points[i].second) && ok;
    }
    return Host().ReleaseAt(points.back().first, points.back().second) && ok;
  }

  RecordingJournal journal_;
};

// Each user action, done from the state last opened: one step, undone byte for byte (and
// shown), redone byte for byte, with the mark and the journal following.
TEST_F(HistoryTest, EveryToolAndCommandIsOneStepUndoneAndRedone) {
  const struct {
    const char* what;
    std::function<bool(HistoryTest&)> act;
  } actions[] = {
      {"Brush stroke",
       [](HistoryTest& t) {
         return t.Stroke("Brush", {{3, 3}, {20, 9}, {33, 30}, {40, 31}});
       }},
      {"Aero",
       [](HistoryTest& t) {
         return t.Stroke("Aero", {{10, 10}, {14, 12}, {30, 20}});
       }},
      {"Fill",
       [](HistoryTest& t) {
         return t.Stroke("Fill", {{20, 20}, {20, 20}});
       }},
      {"Line",
       [](HistoryTest& t) {
         return t.Stroke("Line", {{2, 30}, {20, 20}, {45, 3}});
       }},
      {"MultiLine segment",
       [](HistoryTest& t) {
         return t.Stroke("MultiLine", {{5, 5}, {9, 30}, {12, 35}});
       }},
      {"Rect with Both",
       [](HistoryTest& t) {
         return t.H().ChooseTool("Rect") && t.H().ChooseTool("Both") &&
                t.Stroke("Rect", {{4, 4}, {8, 8}, {30, 25}});
       }},
      {"Ellipse, solid",
       [](HistoryTest& t) {
         return t.H().ChooseTool("Ellipse") && t.H().ChooseTool("Solid") &&
                t.Stroke("Ellipse", {{6, 6}, {40, 33}});
       }},
      {"Clear, answered Yes",
       [](HistoryTest& t) {
         t.D().Answer(kYes);
         return t.H().Command("Clear");
       }},
      {"Flip", [](HistoryTest& t) { return t.H().Command("Flip"); }},
      {"colour adjust, two Applies and OK",
       [](HistoryTest& t) {
         const char* dialog = "Editor/Frame/Color adjust";
         const char* slider = "Editor/Frame/Color adjust/ColorAdjust/BrightnessSlider";
         return t.H().Command("Brightness") && t.D().SetSliderValue(slider, 0.5) &&
                t.D().PressApply(dialog) && t.D().SetSliderValue(slider, 0.3) &&
                t.D().PressApply(dialog) && t.D().PressOK(dialog);
       }},
  };
  for (const auto& action : actions) {
    SCOPED_TRACE(action.what);
    XANPixelImage* before = Snapshot();
    ASSERT_EQ(Mark(), ' ');
    int changes = journal_.pictureChanges;
    ASSERT_TRUE(action.act(*this));
    XANPixelImage* after = Snapshot();
    EXPECT_FALSE(SamePixels(before, after));
    EXPECT_EQ(Frame()->GetHistory().GetStepCount(), 1);
    EXPECT_EQ(Mark(), '*');
    EXPECT_EQ(journal_.pictureChanges, ++changes);
    EXPECT_TRUE(journal_.lastModified);

    ASSERT_TRUE(Undo());
    EXPECT_TRUE(SamePixels(Host().WorkingPicture(), before));
    EXPECT_TRUE(ViewerShows(before));
    EXPECT_EQ(Mark(), ' ');
    EXPECT_EQ(journal_.pictureChanges, ++changes);
    EXPECT_FALSE(journal_.lastModified);

    ASSERT_TRUE(Redo());
    EXPECT_TRUE(SamePixels(Host().WorkingPicture(), after));
    EXPECT_TRUE(ViewerShows(after));
    EXPECT_EQ(Mark(), '*');
    EXPECT_EQ(journal_.pictureChanges, ++changes);

    // Back to the opened state for the next action, whose step replaces this one.
    ASSERT_TRUE(Host().Command("Undo"));
    EXPECT_TRUE(SamePixels(Host().WorkingPicture(), before));
    before->Release();
    after->Release();
  }
}

// Pick, Properties, zoom, a cancelled colour adjustment and a refused Save are no steps.
TEST_F(HistoryTest, WhatDoesNotChangeThePictureIsNoStep) {
  ASSERT_TRUE(Stroke("Pick", {{3, 3}, {5, 5}}));
  ASSERT_TRUE(Host().Command("Property"));
  ASSERT_TRUE(D().PressOK("Editor/Frame/InfoDlg"));
  ASSERT_TRUE(D().Click("Editor/Frame/Viewer/IconFrame/ZoomIn"));
  ASSERT_TRUE(Host().Command("Brightness"));
  ASSERT_TRUE(D().SetSliderValue("Editor/Frame/Color adjust/ColorAdjust/GammaSlider", 2.0));
  ASSERT_TRUE(D().PressApply("Editor/Frame/Color adjust"));
  ASSERT_TRUE(D().PressCancel("Editor/Frame/Color adjust"));
  ASSERT_TRUE(Host().Command("Save"));
  ASSERT_TRUE(D().PressCancel("Editor/Frame/SaveAs"));
  EXPECT_EQ(Frame()->GetHistory().GetStepCount(), 0);
  EXPECT_EQ(Mark(), ' ');
  EXPECT_FALSE(Frame()->CanUndo());
  EXPECT_EQ(journal_.pictureChanges, 0);
}

// A new step after undos drops what could have been redone; undo and redo during a gesture do
// nothing and leave no half-drawn shape.
TEST_F(HistoryTest, NewStepDropsRedoAndGesturesBlockUndo) {
  XANPixelImage* opened = Snapshot();
  ASSERT_TRUE(Host().Command("Flip"));
  ASSERT_TRUE(Stroke("Brush", {{3, 3}, {30, 30}}));
  XANPixelImage* twoSteps = Snapshot();
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Frame()->CanRedo());
  ASSERT_TRUE(Host().Command("Clear") || true);  // unanswered: No, no step
  EXPECT_TRUE(Frame()->CanRedo());
  D().Answer(kYes);
  ASSERT_TRUE(Host().Command("Clear"));
  EXPECT_FALSE(Frame()->CanRedo());
  EXPECT_EQ(Frame()->GetHistory().GetStepCount(), 2);

  XANPixelImage* cleared = Snapshot();
  ASSERT_TRUE(Host().ChooseTool("Line"));
  ASSERT_TRUE(Host().PressAt(2, 2));
  ASSERT_TRUE(Host().DragTo(40, 30));
  EXPECT_TRUE(Undo());
  EXPECT_TRUE(Host().Command("Undo"));
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), cleared));
  ASSERT_TRUE(Host().ReleaseAt(40, 30));
  EXPECT_FALSE(SamePixels(Host().WorkingPicture(), cleared));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Undo());
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), opened));
  EXPECT_FALSE(Frame()->CanUndo());
  EXPECT_EQ(Mark(), ' ');
  opened->Release();
  twoSteps->Release();
  cleared->Release();
}

// Undo or redo between the clicks of a MultiLine chain ends the chain: the next click does
// not join a point the step taken back may have drawn, and nothing follows the pointer.
TEST_F(HistoryTest, UndoOrRedoEndsAMultiLineChain) {
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    const int y = redo ? 35 : 25;  // each time a row of its own
    ASSERT_TRUE(Stroke("MultiLine", {{5, 5}, {20, 5}}));
    ASSERT_TRUE(H().HoverAt(20, y));
    ASSERT_TRUE(Undo());
    if (redo) {
      ASSERT_TRUE(Redo());
    }
    XANPixelImage* before = Snapshot();
    ASSERT_TRUE(H().HoverAt(30, y));
    EXPECT_TRUE(ViewerShows(before));
    ASSERT_TRUE(H().PressAt(30, y));
    ASSERT_TRUE(H().ReleaseAt(40, y));
    // Only the new chain's first segment: nothing between 20,5 and the release.
    EXPECT_EQ(PixelAt(Host().WorkingPicture(), 30, 15), PixelAt(before, 30, 15));
    EXPECT_NE(PixelAt(Host().WorkingPicture(), 35, y), PixelAt(before, 35, y));
    before->Release();
    ASSERT_TRUE(H().Key(XANKeybdEvent::kEscape));
  }
}

// Undoing back to the saved state clears the mark; redoing sets it again.
TEST_F(HistoryTest, TheMarkFollowsTheSavedState) {
  XANTempDir folder;
  ASSERT_TRUE(Stroke("Brush", {{3, 3}, {30, 30}}));
  ASSERT_TRUE(Host().Command("Save"));
  const int marks = journal_.markChanges;
  ASSERT_TRUE(D().ChooseFile("Editor/Frame/SaveAs", (folder.Path() + "/a.bmp").c_str()));
  EXPECT_EQ(Mark(), ' ');
  EXPECT_EQ(journal_.markChanges, marks + 1);
  EXPECT_FALSE(journal_.lastModified);
  ASSERT_TRUE(Host().Command("Flip"));
  EXPECT_EQ(Mark(), '*');
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Mark(), ' ');
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Mark(), '*');  // the state opened is no longer the one on file
  ASSERT_TRUE(D().WindowKey("Editor", 'Y', kCtrl));
  EXPECT_EQ(Mark(), ' ');
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Mark(), '*');
}

// The journal hears the editor go.
TEST_F(HistoryTest, TheJournalHearsTheEditorClose) {
  ASSERT_TRUE(D().PressCancel("Editor"));
  EXPECT_EQ(journal_.closed, 1);
}

// A small budget: the oldest steps go, the newest can always be undone, and the records stay
// within the budget.
TEST_F(HistoryTest, ASmallBudgetDropsTheOldestSteps) {
  constexpr std::size_t kBudget = 6000;
  XANCommand::Destroy(Host().Editor());
  ::setenv("XAN_HISTORY_BUDGET", std::to_string(kBudget).c_str(), 1);
  Launch();
  ::unsetenv("XAN_HISTORY_BUDGET");
  {
    EditorHost& host = Host();
    XANMMediaImageDlgFrmEdit* frame = host.Frame();
    ASSERT_EQ(frame->GetHistory().GetBudget(), kBudget);
    std::vector<XANPixelImage*> states{host.WorkingPicture()->Duplicate()};
    ASSERT_TRUE(host.ChooseTool("Brush"));
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(host.PressAt(2 + i * 2, 2));
      ASSERT_TRUE(host.DragTo(2 + i * 2, 38));
      ASSERT_TRUE(host.ReleaseAt(2 + i, 38));
      states.push_back(host.WorkingPicture()->Duplicate());
      if (frame->GetHistory().GetStepCount() > 1) {
        EXPECT_LE(frame->GetHistory().GetBytes(), kBudget);
      }
    }
    const int kept = frame->GetHistory().GetStepCount();
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, 20);
    for (int i = 0; i < kept; ++i) {
      ASSERT_TRUE(host.Command("Undo"));
      EXPECT_TRUE(SamePixels(host.WorkingPicture(), states[states.size() - 2 - i]));
    }
    EXPECT_FALSE(frame->CanUndo());
    EXPECT_EQ('*', host.Title().back());
    for (XANPixelImage* state : states) state->Release();
  }
}

// A record that cannot be allocated: the change stands, the history is emptied, nothing is
// half recorded, and the next step records again.
TEST_F(HistoryTest, ARecordThatCannotBeAllocatedEmptiesTheHistory) {
  for (bool all : {true, false}) {
    SCOPED_TRACE(all ? "every allocation fails" : "the first fails");
    ASSERT_TRUE(Host().Command("Flip"));
    ASSERT_TRUE(Frame()->CanUndo());
    XANPixelImage* before = Snapshot();
    if (all) {
      XANFaultInjector::FailAllAllocationsOf("XANEditHistory");
    } else {
      XANFaultInjector::FailNextAllocationOf("XANEditHistory");
    }
    ASSERT_TRUE(Stroke("Brush", {{3, 3}, {30, 30}}));
    XANFaultInjector::Reset();
    EXPECT_FALSE(SamePixels(Host().WorkingPicture(), before));
    EXPECT_FALSE(Frame()->CanUndo());
    EXPECT_EQ(Mark(), '*');
    EXPECT_EQ(Frame()->GetHistory().GetBytes(), 0u);
    before->Release();
  }
  XANPixelImage* before = Snapshot();
  ASSERT_TRUE(Host().Command("Flip"));
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), before));
  before->Release();
}

// A change of size (through the frame's door for it): one step that keeps both pictures;
// undo gives back the old size, shown and in the title; an unrecordable one still stands.
TEST_F(HistoryTest, AChangeOfSizeIsOneStepBothWays) {
  ASSERT_TRUE(Host().Command("Flip"));
  XANPixelImage* before = Snapshot();
  XANPixelImage* larger = MakeBlocks(70, 20);
  XANPixelImage* expected = larger->Duplicate();
  App().RunEvent([&] { Frame()->ReplacePicture(larger); });
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), expected));
  EXPECT_NE(Host().Title().find("[70x20] *"), std::string::npos) << Host().Title();
  EXPECT_TRUE(ViewerShows(expected));
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), before));
  EXPECT_TRUE(ViewerShows(before));
  EXPECT_NE(Host().Title().find("[48x40] *"), std::string::npos) << Host().Title();
  ASSERT_TRUE(Undo());  // the Flip, back to the picture opened
  EXPECT_EQ(Mark(), ' ');
  ASSERT_TRUE(Redo());
  ASSERT_TRUE(Redo());
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), expected));
  EXPECT_EQ(Frame()->GetImageWidth(), 70);

  XANFaultInjector::FailAllAllocationsOf("XANEditHistory");
  App().RunEvent([&] { Frame()->ReplacePicture(MakeBlocks(8, 8)); });
  XANFaultInjector::Reset();
  EXPECT_EQ(Frame()->GetImageWidth(), 8);
  EXPECT_FALSE(Frame()->CanUndo());
  EXPECT_EQ(Mark(), '*');
  before->Release();
  expected->Release();
}

// The first size chosen for a new icon is the starting state, not a step.
TEST_F(HistoryTest, TheNewIconsSizeIsTheStartingState) {
  XANCommand::Destroy(Host().Editor());
  ASSERT_NE(Host().Open([](XANDialog* parent) {
    return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Editor", 16, 16, XANMMIIconStyle);
  }),
            nullptr);
  ASSERT_TRUE(D().PressOK("Editor/New"));
  EXPECT_EQ(Frame()->GetImageWidth(), 16);
  EXPECT_FALSE(Frame()->CanUndo());
  EXPECT_EQ(Mark(), ' ');
  ASSERT_TRUE(Stroke("Brush", {{2, 2}, {12, 12}}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Mark(), ' ');
  EXPECT_FALSE(Frame()->CanUndo());
  EXPECT_EQ(Frame()->GetImageWidth(), 16);
}

// A picture of several tiles a row, the right and top ones narrower than a tile: a fill, a
// clear and a flip of all of it are each undone and redone byte for byte, and the area shown
// changed is the one whose pixels did. The tiles of one colour that a fill or a clear leaves
// of one colour, the tiles a flip leaves as they were, and a pixel that differs in the last
// row and column of a tile are the cases.
TEST_F(HistoryTest, WholePictureChangesOfAWidePictureAreUndoneByteForByte) {
  constexpr int kW = 300, kH = 150;  // 5 x 3 tiles; the last column 44 wide, the top row 22 high
  constexpr unsigned int kGreen = 0xFF1EC80Au, kBlue = 0xFFC81E0Au, kRed = 0xFF0000FFu;
  // Green, its top row of tiles blue, one red pixel at the corner of the tile below the top
  // right one (rows as the picture keeps them).
  auto banded = [] {
    XANPixelImage* picture = XANPixelImage::Create(kW, kH, XANPixelImage::kRGBA);
    auto* px = reinterpret_cast<unsigned int*>(picture->GetPixelsToModify());
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) px[y * kW + x] = y >= 128 ? kBlue : kGreen;
    }
    px[127 * kW + kW - 1] = kRed;
    return picture;
  };
  // The same both ways up and both ways round, different in every row and column.
  auto symmetric = [] {
    XANPixelImage* picture = XANPixelImage::Create(kW, kH, XANPixelImage::kRGBA);
    unsigned char* p = picture->GetPixelsToModify();
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const int sx = x < kW - 1 - x ? x : kW - 1 - x, sy = y < kH - 1 - y ? y : kH - 1 - y;
        unsigned char* px = p + (static_cast<std::size_t>(y) * kW + x) * 4;
        px[0] = static_cast<unsigned char>(sx);
        px[1] = static_cast<unsigned char>(sy);
        px[2] = static_cast<unsigned char>(sx + sy);
        px[3] = 255;
      }
    }
    return picture;
  };
  const struct {
    const char* what;
    std::function<XANPixelImage*()> picture;
    std::function<bool(HistoryTest&)> act;
    std::vector<int> area;  // the area changed; empty: no pixel changed
  } cases[] = {
      {"fill of the green",
       banded,
       [](HistoryTest& t) {
         return t.Stroke("Fill", {{20, 64}, {20, 64}});
       },
       {0, 0, kW, 128}},
      {"clear",
       banded,
       [](HistoryTest& t) {
         t.D().Answer(kYes);
         return t.H().Command("Clear");
       },
       {0, 0, kW, kH}},
      {"flip of blocks",
       [] { return MakeBlocks(kW, kH); },
       [](HistoryTest& t) { return t.H().Command("Flip"); },
       {0, 0, kW, kH}},
      {"flip of what is the same upside down",
       symmetric,
       [](HistoryTest& t) { return t.H().Command("Flip"); },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    XANCommand::Destroy(Host().Editor());
    LaunchWith(c.picture());
    XANPixelImage* before = Snapshot();
    const int changes = journal_.pictureChanges;
    ASSERT_TRUE(c.act(*this));
    XANPixelImage* after = Snapshot();
    EXPECT_EQ(Frame()->GetHistory().GetStepCount(), 1);
    EXPECT_EQ(SamePixels(before, after), c.area.empty());
    EXPECT_EQ(journal_.pictureChanges, changes + (c.area.empty() ? 0 : 1));
    if (!c.area.empty()) {
      EXPECT_EQ(journal_.lastArea, c.area);
    }
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(SamePixels(Host().WorkingPicture(), before));
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(SamePixels(Host().WorkingPicture(), after));
    if (!c.area.empty()) {
      EXPECT_EQ(journal_.lastArea, c.area);
    }
    before->Release();
    after->Release();
  }
}

// What one step learnt of a wide picture serves the next only while the picture is as that step
// left it: fills after a clear and a stroke, after a clear taken back (the stroke's tiles are
// not of one colour), and after a stroke on the picture as opened again are undone and redone
// byte for byte, through every state.
TEST_F(HistoryTest, StepsAfterOneAnotherOnAWidePictureKeepEveryState) {
  XANCommand::Destroy(Host().Editor());
  LaunchWith(MakeBlocks(300, 150));
  auto clear = [this] {
    D().Answer(kYes);
    return Host().Command("Clear");
  };
  auto fill = [this] { return Stroke("Fill", {{150, 70}, {150, 70}}); };
  auto stroke = [this] { return Stroke("Brush", {{70, 70}, {90, 75}, {100, 80}}); };
  auto undo = [this] { return Undo(); };
  const struct {
    const char* what;
    std::function<bool()> act;
    bool step;  // false: an undo
  } script[] = {
      {"clear", clear, true}, {"stroke", stroke, true}, {"fill", fill, true},
      {"undo", undo, false},  {"clear", clear, true},   {"undo", undo, false},
      {"fill", fill, true},   {"undo", undo, false},    {"undo", undo, false},
      {"undo", undo, false},  {"stroke", stroke, true}, {"fill", fill, true},
  };
  std::vector<XANPixelImage*> states{Snapshot()};
  std::size_t current = 0;
  for (const auto& s : script) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(s.act());
    if (s.step) {
      for (std::size_t i = current + 1; i < states.size(); ++i) states[i]->Release();
      states.resize(++current);
      states.push_back(Snapshot());
    } else {
      --current;
    }
    EXPECT_TRUE(SamePixels(Host().WorkingPicture(), states[current]));
  }
  ASSERT_EQ(states.size(), 3u);  // opened, then the last stroke and fill
  for (std::size_t i = current; i > 0; --i) {
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(SamePixels(Host().WorkingPicture(), states[i - 1])) << "undo to state " << i - 1;
  }
  for (std::size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(SamePixels(Host().WorkingPicture(), states[i])) << "redo to state " << i;
  }
  for (XANPixelImage* state : states) state->Release();
}

// A seeded random run of strokes, commands, saves, undos and redos, checked after every event
// against a model that keeps every state as a whole picture.
TEST_F(HistoryTest, RandomRunAgreesWithAModelOfWholePictures) {
  XANTempDir folder;
  const long events =
      std::getenv("XAN_HISTORY_EVENTS") ? std::atol(std::getenv("XAN_HISTORY_EVENTS")) : 10000;
  std::mt19937 random(20261224);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  std::vector<XANPixelImage*> states{Snapshot()};
  std::size_t current = 0, saved = 0;
  static const char* const kTools[] = {"Brush", "Aero", "Fill", "Line", "Rect", "Ellipse"};
  const char* tool = kTools[0];
  ASSERT_TRUE(Host().ChooseTool(tool));
  Host().SetZoom(1);  // the view draws the picture's own pixels only: a quicker run
  for (long event = 0; event < events; ++event) {
    std::string what;
    const int kind = pick(40);
    bool changed = false;
    if (kind < 16) {
      // A new tool now and then; the same one otherwise (fewer events, the same coverage).
      if (pick(3) == 0) {
        tool = kTools[pick(6)];
        ASSERT_TRUE(Host().ChooseTool(tool));
      }
      // Within reach of the picture, so that every stroke touches it and is a step.
      const int w = Frame()->GetImageWidth(), h = Frame()->GetImageHeight();
      ASSERT_TRUE(Host().PressAt(pick(w + 8) - 4, pick(h + 8) - 4));
      for (int i = pick(3); i > 0; --i) Host().DragTo(pick(w), pick(h));
      ASSERT_TRUE(Host().ReleaseAt(pick(w), pick(h)));
      what = std::string("stroke ") + tool;
      changed = true;
    } else if (kind < 20) {
      const int command = pick(5);
      if (command < 2) {
        ASSERT_TRUE(Host().Command("Flip"));
        what = "flip";
      } else if (command < 4) {
        D().Answer(kYes);
        ASSERT_TRUE(Host().Command("Clear"));
        what = "clear";
      } else {
        // A change of size, as a command that makes one would ask for it.
        const int w = 24 + pick(40), h = 24 + pick(30);
        App().RunEvent([&] { Frame()->ReplacePicture(MakeBlocks(w, h)); });
        Host().SetZoom(1);  // a new size is shown reframed
        what = "size " + std::to_string(w) + "x" + std::to_string(h);
      }
      changed = true;
    } else if (kind < 29) {
      Undo();
      if (current > 0) --current;
      what = "undo";
    } else if (kind < 39) {
      if (pick(2)) {
        Redo();
      } else {
        D().WindowKey("Editor", 'Y', kCtrl);
      }
      if (current + 1 < states.size()) ++current;
      what = "redo";
    } else {
      ASSERT_TRUE(Host().Command("Save"));
      ASSERT_TRUE(D().ChooseFile("Editor/Frame/SaveAs", (folder.Path() + "/p.bmp").c_str()) ||
                  true);
      if (D().Find("Editor/Frame/SaveAs")) {  // the overwrite question: yes next time
        D().Answer(kYes);
        ASSERT_TRUE(D().ChooseFile("Editor/Frame/SaveAs", (folder.Path() + "/p.bmp").c_str()));
      }
      saved = current;
      what = "save";
    }
    if (changed) {
      // Every stroke and command is a step, even one that happened to change no pixel.
      for (std::size_t i = current + 1; i < states.size(); ++i) states[i]->Release();
      states.resize(current + 1);
      if (saved > current) saved = static_cast<std::size_t>(-1);
      states.push_back(Snapshot());
      ++current;
    }
    ASSERT_TRUE(SamePixels(Host().WorkingPicture(), states[current]))
        << "event " << event << ": " << what;
    ASSERT_EQ(Mark(), current == saved ? ' ' : '*') << "event " << event << ": " << what;
  }
  for (XANPixelImage* state : states) state->Release();
}

}  // namespace
