/*
 * Draws colour swatches in a 2D viewer and keeps their colours and alphas in tables that the
 * viewer's colour map mirrors. SetLayout must run first, because BuildViewer sizes the viewer and
 * places the primitives from the layout fields. A pick goes through PickedIndex to CurrentIndex,
 * UpdateSelection redraws the outline, and the colour is handed to LinkedFrame, whose
 * SetCurrentColor stores it and passes it down the chain. An edit gesture sets CurrentIndex and
 * notifies the father instead. Swatch i is painted with colour-map entry i, so a new colour needs
 * ShowSwatchColor and a redraw but no new primitives.
 */
#include "panels/XANMMediaImageDlgFrmPalette.h"

#include <cmath>
#include <new>

#include "platform/base/XANSystem.h"
#include "platform/viewer/XAN2DRep.h"
#include "platform/viewer/XANGraphicAttributeSet.h"
#include "platform/viewer/XANGraphicPrimitive.h"
#include "platform/viewer/XANManipulator.h"
#include "platform/viewer/XANRepPath.h"
#include "platform/viewer/XANViewer.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgFrmPalette, XANBaseUnknown, "FolioBench")

namespace {

// Row count of ColorTable and AlphaTable. Both are plain arrays, so an index has to be tested
// against this before either is read or written.
constexpr int kTableSize = 256;

// Colour-map entries of the desktop colours, and the viewer's own outline colour.
constexpr int kFaceEntry = 254;
constexpr int kSelectionHighlightEntry = 251;
// The lowest of the reserved entries: ShowSwatchColor keeps its dark checkerboard entries below
// this one.
constexpr int kHighlightEntry = 243;
constexpr int kShadowEntry = 244;
constexpr int kOutlineEntry = 253;

// These are indexes for the Win32 GetSysColor call, not colour-map entries. BuildViewer copies
// each desktop colour into its entry above.
constexpr int kSysButtonFace = 15;
constexpr int kSysSelectionHighlight = 13;
constexpr int kSysButtonHighlight = 20;
constexpr int kSysButtonShadow = 16;

// Attribute words of the scene graph: filled swatches, then edge lines and the outline.
constexpr unsigned int kSwatchFirstWord = 0xfd040400u;
constexpr unsigned int kSecondWord = 0xffu;
constexpr unsigned int kLineFirstWord = (kSwatchFirstWord & ~0x3d000u) | 0x2001u;

// The colour-map index sits in the top byte of the first attribute word and the low 24 bits are
// kept: index 5 turns 0xfd040400 into 0x05040400. An index of 256 would wrap to 0.
unsigned int WithColorIndex(unsigned int word, int index) {
  return (word & 0x00ffffffu) | (static_cast<unsigned int>(index & 0xff) << 24);
}

constexpr int kDefaultColors[16][3] = {
    {0, 0, 0},   {127, 127, 127}, {255, 0, 0},     {255, 255, 0},   {0, 255, 0}, {0, 255, 255},
    {0, 0, 255}, {255, 0, 255},   {255, 255, 255}, {191, 191, 191}, {127, 0, 0}, {127, 127, 0},
    {0, 127, 0}, {0, 127, 127},   {0, 0, 127},     {127, 0, 127}};

// Desktop colour 0x00BBGGRR as floats byte / 255.
void SysColorToFloats(int index, float& r, float& g, float& b) {
  // Red is the low byte: 0x00FF8000 gives r = 0, g = 128 / 255 (about 0.5) and b = 1.
  const unsigned long c = GetSysColor(index);
  r = static_cast<float>(c & 0xff) / 255.0f;
  g = static_cast<float>((c >> 8) & 0xff) / 255.0f;
  b = static_cast<float>((c >> 16) & 0xff) / 255.0f;
}

// Longest LinkedFrame chain followed; a chain that loops back stops at the first repeat.
constexpr int kMaxChain = 32;

// The palette's swatches: the sixteen colours, then transparent.
constexpr int kPaletteColors = 17;
// The first index past the 8 x 2 grid, so SwatchCorner puts it at the top of a ninth column.
constexpr int kTransparentIndex = 16;

// The checkerboard under a colour with alpha: squares of this side, light and dark, drawn in
// colour-map entries kCheckerEntry + swatch index (the swatch's own entry holds the light one).
constexpr float kCheckerSquare = 4.0f;
constexpr int kCheckerLight = 255;
constexpr int kCheckerDark = 204;
constexpr int kCheckerEntry = 128;

// Blends one channel in integers; the 127 rounds to nearest instead of down. Colour 255 at alpha
// 128 over 204 gives (32640 + 25908 + 127) / 255 = 230, where it would be 229 without it. Alpha
// 255 returns the colour itself and alpha 0 the background.
int Over(int color, int alpha, int background) {
  return (color * alpha + background * (255 - alpha) + 127) / 255;
}

}  // namespace

// Kind 1 is ready for use after construction. With another kind there is no viewer, and the colour
// table stays zeroed, until the derived class calls SetLayout and then BuildViewer.
XANMMediaImageDlgFrmPalette::XANMMediaImageDlgFrmPalette(XANDialog* parent,
                                                         const XANString& identifier,
                                                         int PaletteKind)
    : XANDlgFrame(parent, identifier, kBorder) {
  // The header zeroes the alphas, which would mean transparent. They must be opaque before
  // BuildViewer shows the swatches and clears the alpha of the transparent one.
  for (int& alpha : AlphaTable) {
    alpha = 255;
  }
  SetLayout(PaletteKind == 1 ? kPaletteColors : 16, 8, 2, 16.0f, 4.0f);
  if (PaletteKind == 1) {
    BuildViewer();
  }
}

XANMMediaImageDlgFrmPalette::~XANMMediaImageDlgFrmPalette() {
  if (SwatchRep) {
    SwatchRep->Destroy();
  }
  SwatchRep = nullptr;
  if (CheckerRep) {
    CheckerRep->Destroy();
  }
  CheckerRep = nullptr;
  if (Manipulator) {
    // The callbacks lead to methods of this object, so they are taken off before the manipulator
    // is destroyed.
    RemoveAnalyseNotificationCB(Manipulator, XANManipulator::GetXANActivate());
    RemoveAnalyseNotificationCB(Manipulator, XANManipulator::GetXANEdit());
    XANCommand::Destroy(Manipulator);
  }
  Manipulator = nullptr;
  if (SelectionRep) {
    SelectionRep->Destroy();
  }
  SelectionRep = nullptr;
  if (ShadowEdgeRep) {
    ShadowEdgeRep->Destroy();
  }
  ShadowEdgeRep = nullptr;
  if (HighlightEdgeRep) {
    HighlightEdgeRep->Destroy();
  }
  HighlightEdgeRep = nullptr;
  // The viewer goes with the dialog tree.
  Viewer = nullptr;
  // Set only while UpdateSelection runs and null otherwise, so this delete normally has nothing to
  // free.
  delete ScratchAttribute;
  ScratchAttribute = nullptr;
  LinkedFrame = nullptr;
}

// Columns and Rows are divisors in SwatchCorner and TotalColumns, hence the lower limit of 1. The
// colour count is held to 0..256 so that loops over the swatches stay inside the tables. Size and
// gap are taken as given; PickedIndex tests their sum before dividing by it.
void XANMMediaImageDlgFrmPalette::SetLayout(int colorCount, int columns, int rows, float swatchSize,
                                            float gap) {
  ColorCount = colorCount < 0 ? 0 : (colorCount > kTableSize ? kTableSize : colorCount);
  Columns = columns < 1 ? 1 : columns;
  Rows = rows < 1 ? 1 : rows;
  SwatchSize = swatchSize;
  Gap = gap;
}

// Swatches past the grid fill further columns of Rows each, rounded up. Seventeen swatches on 8 x
// 2 leave one over: (1 + 2 - 1) / 2 = 1 extra column, 9 in all.
int XANMMediaImageDlgFrmPalette::TotalColumns() const {
  const int extra = ColorCount - Columns * Rows;
  return extra > 0 ? Columns + (extra + Rows - 1) / Rows : Columns;
}

// Grid swatches run left to right from the top row; the ones past the grid run down the added
// columns. As y grows upwards, row j is flipped. With 8 x 2, size 16 and gap 4, index 10 is row 1,
// column 2, corner (44, 4), and index 16 is row 0, column 8, corner (164, 24). PickedIndex inverts
// this arithmetic, so the two must change together.
void XANMMediaImageDlgFrmPalette::SwatchCorner(int index, float& x0, float& y0) const {
  int j = index / Columns;
  int k = index % Columns;
  if (index >= Columns * Rows) {
    const int e = index - Columns * Rows;
    k = Columns + e / Rows;
    j = e % Rows;
  }
  x0 = Gap + static_cast<float>(k) * (SwatchSize + Gap);
  y0 = Gap + static_cast<float>(Rows - 1 - j) * (SwatchSize + Gap);
}

// Call this once per frame: a second call would overwrite the viewer, rep and manipulator pointers
// without destroying the objects they hold.
void XANMMediaImageDlgFrmPalette::BuildViewer() {
  // Fills the whole table first; the sixteen fixed colours and the transparent entry then replace
  // its start, and the later entries keep these values.
  XANGetBasicColors(&ColorTable[0][0], kTableSize);

  // Each swatch brings one gap and a last gap closes the far side: the palette is 9 * 20 + 4 = 184
  // wide and 2 * 20 + 4 = 44 high.
  const float width = static_cast<float>(TotalColumns()) * (SwatchSize + Gap) + Gap;
  const float height = static_cast<float>(Rows) * (SwatchSize + Gap) + Gap;
  Viewer = new (std::nothrow)
      XAN2DViewer(this, "ColorViewer", kBare, static_cast<int>(width), static_cast<int>(height), 4);
  // Gestures that hit no swatch mean nothing here.
  if (Viewer) {
    Viewer->SetBackgroundIndicatorActive(0);
  }

  float faceR = 0, faceG = 0, faceB = 0;
  SysColorToFloats(kSysButtonFace, faceR, faceG, faceB);
  if (Viewer) {
    float r = 0, g = 0, b = 0;
    Viewer->SetColorMap(kFaceEntry, faceR, faceG, faceB);
    SysColorToFloats(kSysSelectionHighlight, r, g, b);
    Viewer->SetColorMap(kSelectionHighlightEntry, r, g, b);
    SysColorToFloats(kSysButtonHighlight, r, g, b);
    Viewer->SetColorMap(kHighlightEntry, r, g, b);
    SysColorToFloats(kSysButtonShadow, r, g, b);
    Viewer->SetColorMap(kShadowEntry, r, g, b);
  }

  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) {
      ColorTable[i][c] = kDefaultColors[i][c];
    }
  }
  if (ColorCount > kTransparentIndex) {
    for (int c = 0; c < 3; ++c) {
      ColorTable[kTransparentIndex][c] = 0;
    }
    AlphaTable[kTransparentIndex] = 0;
  }
  if (Viewer) {
    Viewer->SetBackgroundColor(faceR, faceG, faceB, 1);
  }

  SwatchRep = new (std::nothrow) XAN2DCustomRep();
  CheckerRep = new (std::nothrow) XAN2DCustomRep();
  ShadowEdgeRep = new (std::nothrow) XAN2DCustomRep();
  HighlightEdgeRep = new (std::nothrow) XAN2DCustomRep();

  const float s = SwatchSize;
  for (int i = 0; i < ColorCount; ++i) {
    float x0 = 0, y0 = 0;
    SwatchCorner(i, x0, y0);
    // Reads the tables, so it has to come after the loops that give them their final values.
    ShowSwatchColor(i);
    if (SwatchRep) {
      SwatchRep->AddGP(new (std::nothrow) XAN2DRectangleGP(x0, y0, x0 + s, y0 + s, 1),
                       XANGraphicAttributeSet(WithColorIndex(kSwatchFirstWord, i), kSecondWord));
    }
    // The dark squares inside the swatch; they take the swatch's colour while it is opaque.
    const int squares = static_cast<int>(std::ceil(s / kCheckerSquare));
    // A 16-unit swatch has 4 x 4 squares. The eight with an odd a + b are drawn here; the other
    // eight stay uncovered and show the swatch rectangle with its light entry.
    for (int b = 0; CheckerRep && b < squares; ++b) {
      for (int a = 0; a < squares; ++a) {
        const float x = x0 + static_cast<float>(a) * kCheckerSquare;
        const float y = y0 + static_cast<float>(b) * kCheckerSquare;
        if ((a + b) % 2 == 0) {
          continue;
        }
        // Cuts the last squares at the swatch edge when the size is no multiple of 4: size 18 has
        // five per row, the last only 2 wide.
        const float x1 = std::fmin(x + kCheckerSquare, x0 + s);
        const float y1 = std::fmin(y + kCheckerSquare, y0 + s);
        CheckerRep->AddGP(new (std::nothrow) XAN2DRectangleGP(x, y, x1, y1, 1),
                          XANGraphicAttributeSet(
                              WithColorIndex(kSwatchFirstWord, kCheckerEntry + i), kSecondWord));
      }
    }
    // Dark on the left and top, light on the bottom and right: the swatch looks sunk.
    if (ShadowEdgeRep) {
      const float shadow[6] = {x0, y0, x0, y0 + s, x0 + s, y0 + s};
      ShadowEdgeRep->AddGP(
          new (std::nothrow) XAN2DPolylineGP(shadow, 3, 1),
          XANGraphicAttributeSet(WithColorIndex(kLineFirstWord, kShadowEntry), kSecondWord));
    }
    if (HighlightEdgeRep) {
      const float highlight[6] = {x0, y0, x0 + s, y0, x0 + s, y0 + s};
      HighlightEdgeRep->AddGP(
          new (std::nothrow) XAN2DPolylineGP(highlight, 3, 1),
          XANGraphicAttributeSet(WithColorIndex(kLineFirstWord, kHighlightEntry), kSecondWord));
    }
  }

  if (Viewer) {
    Viewer->AddRep(SwatchRep);
    Viewer->AddRep(CheckerRep);
    Viewer->AddRep(ShadowEdgeRep);
    Viewer->AddRep(HighlightEdgeRep);
  }

  if (SwatchRep) {
    // Tied to SwatchRep alone, which lets PickedIndex look up the picked sub-element in that rep.
    Manipulator = new (std::nothrow) XANManipulator(this, "GraphicColor", SwatchRep, nullptr);
  }
  if (Manipulator) {
    AddAnalyseNotificationCB(Manipulator, XANManipulator::GetXANActivate(),
                             &XANMMediaImageDlgFrmPalette::OnPickColor, XANClientDataFromInt(0));
    AddAnalyseNotificationCB(Manipulator, XANManipulator::GetXANEdit(),
                             &XANMMediaImageDlgFrmPalette::OnEditColor, XANClientDataFromInt(0));
  }

  UpdateSelection();
  // One viewer unit is one pixel.
  if (Viewer) {
    Viewer->ReframeOn(0.0, width, 0.0, height);
  }
}

// The outline is rebuilt rather than moved, and the old rep leaves the viewer before it is
// destroyed. With CurrentIndex outside the swatches no outline remains, but the viewer is still
// redrawn.
void XANMMediaImageDlgFrmPalette::UpdateSelection() {
  if (SelectionRep) {
    if (Viewer) {
      Viewer->RemoveRep(SelectionRep);
    }
    SelectionRep->Destroy();
    SelectionRep = nullptr;
  }
  if (CurrentIndex >= 0 && CurrentIndex < ColorCount) {
    float x0 = 0, y0 = 0;
    SwatchCorner(CurrentIndex, x0, y0);
    const float s = SwatchSize;
    // One unit outside the swatch on each side, so with a gap of 4 it runs through the gap and
    // hides no colour.
    XAN2DRectangleGP* outline =
        new (std::nothrow) XAN2DRectangleGP(x0 - 1, y0 - 1, x0 + s + 1, y0 + s + 1, 0);
    ScratchAttribute = new (std::nothrow)
        XANGraphicAttributeSet(WithColorIndex(kLineFirstWord, kOutlineEntry), kSecondWord);
    if (outline && ScratchAttribute) {
      SelectionRep = new (std::nothrow) XAN2DCustomRep(outline, *ScratchAttribute);
      // The rep took the rectangle over (and destroyed it when it could not hold it).
      if (SelectionRep) {
        outline = nullptr;
      }
    }
    // Frees the rectangle if no rep took it over; the attribute set is deleted on either path.
    XANGraphicPrimitive::Destroy(outline);
    delete ScratchAttribute;
    ScratchAttribute = nullptr;
    if (Viewer && SelectionRep) {
      Viewer->AddRep(SelectionRep);
    }
  }
  if (Viewer) {
    Viewer->Draw();
  }
}

// Returns false and leaves index alone without a notification, a pick path or a valid sub-element.
// Otherwise the position in the rep is only the fallback for the number worked out from the
// rectangle's corner.
bool XANMMediaImageDlgFrmPalette::PickedIndex(XANNotification* notification, int& index) const {
  if (!notification) {
    return false;
  }
  XANRepPath* path = notification->GetPickPath();
  if (!path) {
    return false;
  }
  const int picked = path->GetCurrentSubElement();
  if (picked < 0) {
    return false;
  }
  index = picked;
  // A swatch rectangle that could not be allocated shifts the later primitives down; the
  // rectangle's place tells its swatch whatever its position in the rep.
  XAN2DRectangleGP* rectangle =
      SwatchRep ? dynamic_cast<XAN2DRectangleGP*>(SwatchRep->GetGP(picked)) : nullptr;
  const float step = SwatchSize + Gap;
  if (rectangle && step > 0) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    rectangle->GetCorners(x0, y0, x1, y1);
    // Corner (164, 24) gives k = 160 / 20 = 8 and j = 1 - 20 / 20 = 0. Rounding absorbs small
    // float errors that truncation could turn into the cell before.
    const int k = static_cast<int>(std::lround((std::fmin(x0, x1) - Gap) / step));
    const int j = Rows - 1 - static_cast<int>(std::lround((std::fmin(y0, y1) - Gap) / step));
    if (k >= 0 && k < Columns && j >= 0 && j < Rows) {
      index = j * Columns + k;
    } else if (k >= Columns && j >= 0 && j < Rows) {
      // Past the grid the count runs down each column: k = 8, j = 0 gives 16 + 0 * 2 + 0 = 16.
      index = Columns * Rows + (k - Columns) * Rows + j;
    }
  }
  return true;
}

void XANMMediaImageDlgFrmPalette::OnPickColor(XANCommand*, XANNotification* notification,
                                              XANClientData) {
  int index = 0;
  if (!PickedIndex(notification, index)) {
    return;
  }
  CurrentIndex = index;
  UpdateSelection();
  // The linked frame may have gone with its dialog tree.
  if (LinkedFrame && XANCommand::IsAlive(LinkedFrame) && index < ColorCount) {
    // Writes to the swatch selected in the linked frame, not to the one with the same index. Alpha
    // goes along, so picking the transparent swatch makes the target transparent.
    LinkedFrame->SetCurrentColor(ColorTable[index][0], ColorTable[index][1], ColorTable[index][2],
                                 AlphaTable[index]);
  }
}

void XANMMediaImageDlgFrmPalette::OnEditColor(XANCommand*, XANNotification* notification,
                                              XANClientData) {
  int index = 0;
  if (!PickedIndex(notification, index)) {
    return;
  }
  // Set before the father is told, so that a receiver calling GetCurrentColor gets the swatch of
  // this gesture.
  CurrentIndex = index;
  SendNotification(GetFather(), XANGetMMIColorEditNotification());
}

void XANMMediaImageDlgFrmPalette::GetCurrentColor(int& red, int& green, int& blue) const {
  if (CurrentIndex < 0 || CurrentIndex >= ColorCount) {
    return;
  }
  red = ColorTable[CurrentIndex][0];
  green = ColorTable[CurrentIndex][1];
  blue = ColorTable[CurrentIndex][2];
}

void XANMMediaImageDlgFrmPalette::GetCurrentColor(int& red, int& green, int& blue,
                                                  int& alpha) const {
  // Tested here as well: the three-value overload returns silently on a bad index, and alpha would
  // then be read outside the table.
  if (CurrentIndex < 0 || CurrentIndex >= ColorCount) {
    return;
  }
  GetCurrentColor(red, green, blue);
  alpha = AlphaTable[CurrentIndex];
}

// The limit is the table size, not ColorCount, so entries without a swatch can be read too.
void XANMMediaImageDlgFrmPalette::GetTableColor(int index, int& red, int& green, int& blue,
                                                int& alpha) const {
  if (index < 0 || index >= kTableSize) {
    return;
  }
  GetTableColor(index, red, green, blue);
  alpha = AlphaTable[index];
}

// Updates the colour map only; the caller redraws. Black at alpha 0 gives 255 and 204, the bare
// checkerboard, while opaque black gives 0 in both entries.
void XANMMediaImageDlgFrmPalette::ShowSwatchColor(int index) {
  if (!Viewer || index < 0 || index >= kTableSize) {
    return;
  }
  const int* c = ColorTable[index];
  // AlphaTable is public and can hold values outside 0..255, which would push the blend out of
  // range.
  const int a = AlphaTable[index] < 0 ? 0 : (AlphaTable[index] > 255 ? 255 : AlphaTable[index]);
  Viewer->SetColorMap(index, Over(c[0], a, kCheckerLight), Over(c[1], a, kCheckerLight),
                      Over(c[2], a, kCheckerLight));
  // Index 114 is the last with a dark entry (128 + 114 = 242); a higher one would overwrite the
  // desktop colours from 243 up.
  if (index < kCheckerEntry && kCheckerEntry + index < kHighlightEntry) {
    Viewer->SetColorMap(kCheckerEntry + index, Over(c[0], a, kCheckerDark),
                        Over(c[1], a, kCheckerDark), Over(c[2], a, kCheckerDark));
  }
}

void XANMMediaImageDlgFrmPalette::GetTableColor(int index, int& red, int& green, int& blue) const {
  if (index < 0 || index >= kTableSize) {
    return;
  }
  red = ColorTable[index][0];
  green = ColorTable[index][1];
  blue = ColorTable[index][2];
}

void XANMMediaImageDlgFrmPalette::SetCurrentColor(int red, int green, int blue) {
  SetCurrentColor(red, green, blue, 255);
}

// Each frame on the chain stores the colour at its own CurrentIndex, which may differ from frame
// to frame. With links A to B to A, both are written once and the walk ends when A comes up again.
void XANMMediaImageDlgFrmPalette::SetCurrentColor(int red, int green, int blue, int alpha) {
  const XANMMediaImageDlgFrmPalette* visited[kMaxChain] = {};
  int count = 0;
  for (XANMMediaImageDlgFrmPalette* f = this; f && count < kMaxChain; f = f->LinkedFrame) {
    // A linked frame may have gone with its dialog tree; a loop in the links ends here.
    if (f != this && !XANCommand::IsAlive(f)) {
      break;
    }
    bool seen = false;
    for (int v = 0; v < count; ++v) {
      seen = seen || visited[v] == f;
    }
    if (seen) {
      break;
    }
    visited[count++] = f;

    const int i = f->CurrentIndex;
    if (i < 0 || i >= kTableSize) {
      // A frame without a valid selection is skipped, yet the frames behind it still get the
      // colour.
      continue;
    }
    f->ColorTable[i][0] = red;
    f->ColorTable[i][1] = green;
    f->ColorTable[i][2] = blue;
    // Only alpha is limited to 0..255; red, green and blue are stored as passed.
    f->AlphaTable[i] = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    if (f->Viewer) {
      f->ShowSwatchColor(i);
      f->Viewer->Draw();
    }
  }
}
