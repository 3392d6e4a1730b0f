#pragma once
// The drawing tools as data: one row a tool, in EditMode value order. The tool bar builds its
// buttons, their grid and the sub-frame each tool shows from the rows; the edit frame runs a
// gesture by the row's family and draws with the row's render function, the same function
// for a shape's preview and its commit. Adding a tool is one row and one render function.

#include <cstdint>

#include "common/XANMMediaImageEditTypes.h"

class XANMMIHelperRGBA;

// How a tool answers a press, its drags and its release.
enum class ToolFamily : std::int32_t {
  None,       // nothing at all (Text)
  Pen,        // press: a print; drags and release: a segment from the previous point
  Spray,      // press and drags: a print at the pointer; release: nothing
  DragShape,  // press: a start mark, drags: a preview, release: the shape committed
  Chain,      // like DragShape, but each release moves the anchor and the chain goes on
  OneShot,    // release: one operation at the point; press and drags: nothing
  Pick,       // press and drags: read the colour under the pointer
  Select      // press, drags, release: the rectangle selected; no pixel changes
};

// The tool bar's sub-frame shown with the tool.
enum class ToolSubFrame : std::int32_t { None, Brushes, FillModes, Tolerance };

// What Shift does to the current point of a shape: lines snap to multiples of 45 degrees,
// rectangles and ellipses become squares and circles.
enum class ToolConstraint : std::int32_t { None, Angle45, Square };

// What one render call draws, in picture pixels.
struct XANToolStroke {
  int x0 = 0, y0 = 0;       // the anchor (start of a segment, corner of a shape)
  int x1 = 0, y1 = 0;       // the current point
  bool mark = false;        // the start mark or print at (x1, y1) only, not a segment or shape
  unsigned int stroke = 0;  // strokes, outlines, Solid interiors, fills
  unsigned int fill = 0;    // Both interiors
  bool secondary = false;   // drawn with the right button (stroke and fill swapped)
  std::int32_t brush = XANMMIPoint1;
  FillMode fillMode = FillMode::Frame;
  int tolerance = 0;    // flood fill: largest difference of a channel that still joins
  bool global = false;  // flood fill: every similar pixel of the picture, not a region
};

using ToolRender = void (*)(XANMMIHelperRGBA& helper, const XANToolStroke& stroke);

struct XANMMediaImageTool {
  EditMode mode;
  const char* identifier;  // the radio button's identifier and the key of its texts
  const char* icon;        // normal icon name
  char key;                // shortcut letter (upper case), 0 for none
  ToolSubFrame subFrame;
  int row, column;  // attachment lines of the button in the tool grid
  ToolFamily family;
  ToolConstraint constraint;
  ToolRender render;  // null for Pick and Text
  bool offered;       // false: the button exists but is hidden and insensitive
};

class XANMMediaImageToolTable {
 public:
  // Room for the rows in the tool bar's fixed button array.
  static constexpr int kCapacity = 16;
  static int Count();
  // The row at index (index == EditMode value), null outside.
  static const XANMMediaImageTool* At(int index);
  static const XANMMediaImageTool* Find(EditMode mode);
  // The offered tool whose shortcut is that key code (an upper-case letter), or null.
  static const XANMMediaImageTool* FindByKey(unsigned long key);
  // Moves the current point (x1, y1) as Shift asks, seen from the anchor (x0, y0): Angle45
  // to the nearest of the eight directions (horizontal, vertical, diagonal, the diagonal as
  // long as the longer side of the drag); Square to the square corner in the drag's direction
  // whose side is the longer side of the drag. Kept inside the int range.
  static void Constrain(ToolConstraint constraint, int x0, int y0, int& x1, int& y1);
};
