#pragma once
// Where each child of a frame or window goes on a QGridLayout, from the grid attachments the
// object records (see XANDialog.h).
//
// Line numbers are sparse: the lines named in either direction are taken in order as rows
// (horizontal lines) and columns (vertical lines) 0, 1, 2 ... A child sits on the line of its
// kind 1, 3 or 5 attachment and spans to its kind 4 line. Kind 1 aligns it top / left, kind 3
// centres it, kind 5 lets it fill its cell and makes that row or column stretch. Where
// nothing stretches, a child spanning several lines takes the room it needs beyond them at
// its far line.
//
// Children with no line in a direction still get a place, in creation order:
//   - no row: a new row below the named ones, one a child among those that share a column;
//   - no column: alone in its row it spans every column; several share new columns.
// So a frame that names only rows lays its children out side by side, one that names only
// columns stacks them, and one that names nothing stacks them.
//
// A child that grows with the window (the drawing area of a viewer whose view follows its size,
// or a child holding one) fills its cell and its row and column alone stretch, whatever the
// kinds, and the grid then fills its container rather than keeping to its top left corner.
//
// Child windows are not part of the plan: they are windows of their own.

#include <Qt>
#include <functional>
#include <vector>

class QGridLayout;
class QWidget;
class XANDialog;

struct XANQtGridCell {
  XANDialog* child = nullptr;
  int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
  Qt::Alignment alignment;
};

class XANQtGridPlan {
 public:
  explicit XANQtGridPlan(const XANDialog* container);

  const std::vector<XANQtGridCell>& Cells() const { return cells_; }
  // The cell of that child; null when it is not planned (a window, or not a child).
  const XANQtGridCell* CellOf(const XANDialog* child) const;
  int RowCount() const { return rowCount_; }
  int ColumnCount() const { return columnCount_; }
  bool RowStretches(int row) const;
  bool ColumnStretches(int column) const;
  // True when a planned child grows with the window.
  bool Grows() const { return grows_; }
  // That object grows with the window: see above.
  static bool GrowsWithWindow(const XANDialog* object);

  // Puts the widgets of the planned children (widgetOf answers null for the ones not shown)
  // on the grid, replacing what it held, with the stretch of each row and column.
  void Apply(QGridLayout* grid, const std::function<QWidget*(XANDialog*)>& widgetOf) const;

 private:
  std::vector<XANQtGridCell> cells_;
  std::vector<bool> rowStretch_, columnStretch_;
  int rowCount_ = 0, columnCount_ = 0;
  bool grows_ = false;
};
