#include "frontend/qt/XANQtGridPlan.h"

#include <QGridLayout>
#include <QWidget>
#include <algorithm>
#include <map>

#include "platform/toolkit/XANDialog.h"
#include "platform/viewer/XANViewer.h"

namespace {

// One direction of one child: the index of the line it sits on (-1 none), its kind, and the
// index of the farthest line it extends to.
struct Placement {
  int start = -1;
  int kind = XANAttachment::kSit;
  int end = -1;
};

int IndexOf(const std::vector<int>& lines, int line) {
  return static_cast<int>(std::lower_bound(lines.begin(), lines.end(), line) - lines.begin());
}

Placement Place(const std::vector<XANAttachment>& attachments, XANAttachment::Direction direction,
                const XANDialog* child, const std::vector<int>& lines) {
  Placement p;
  for (const XANAttachment& a : attachments) {
    if (a.direction != direction || a.child != child) continue;
    const int index = IndexOf(lines, a.line);
    if (a.kind == XANAttachment::kExtend) {
      p.end = std::max(p.end, index);
    } else if (p.start < 0) {
      p.start = index;
      p.kind = a.kind;
    }
  }
  // A child that only names the line it extends to sits there.
  if (p.start < 0 && p.end >= 0) p.start = p.end;
  return p;
}

Qt::Alignment Align(const Placement& p, bool horizontal, bool spans) {
  if (spans || p.kind == XANAttachment::kStretch) return {};
  if (p.kind == XANAttachment::kCentre) return horizontal ? Qt::AlignHCenter : Qt::AlignVCenter;
  return horizontal ? Qt::AlignLeft : Qt::AlignTop;
}

}  // namespace

XANQtGridPlan::XANQtGridPlan(const XANDialog* container) {
  if (!container) return;
  const std::vector<XANAttachment>& attachments = container->GetAttachments();
  std::vector<int> rows, columns;
  for (const XANAttachment& a : attachments) {
    (a.direction == XANAttachment::Horizontal ? rows : columns).push_back(a.line);
  }
  for (std::vector<int>* lines : {&rows, &columns}) {
    std::sort(lines->begin(), lines->end());
    lines->erase(std::unique(lines->begin(), lines->end()), lines->end());
  }
  rowCount_ = static_cast<int>(rows.size());
  columnCount_ = static_cast<int>(columns.size());

  struct Entry {
    XANQtGridCell cell;
    Placement row, column;
  };
  std::vector<Entry> entries;
  for (int i = 0; i < container->GetChildCount(); ++i) {
    auto* child = dynamic_cast<XANDialog*>(container->GetChild(i));
    if (!child || child->IsWindow()) continue;
    Entry e;
    e.cell.child = child;
    e.row = Place(attachments, XANAttachment::Horizontal, child, rows);
    e.column = Place(attachments, XANAttachment::Vertical, child, columns);
    entries.push_back(e);
  }

  // Rows for the children that name none, one a child in each column they share.
  std::map<int, int> newRowsByColumn;
  int extraRows = 0;
  for (Entry& e : entries) {
    if (e.row.start >= 0) continue;
    int& used = newRowsByColumn[e.column.start];
    e.row.start = static_cast<int>(rows.size()) + used++;
    extraRows = std::max(extraRows, used);
  }
  rowCount_ += extraRows;

  // Columns for the children that name none: alone in a row, span the grid; else side by side.
  std::map<int, int> unplacedInRow;
  for (const Entry& e : entries) {
    if (e.column.start < 0) ++unplacedInRow[e.row.start];
  }
  std::map<int, int> newColumnsByRow;
  int extraColumns = 0;
  for (Entry& e : entries) {
    if (e.column.start >= 0) continue;
    if (unplacedInRow[e.row.start] == 1) {
      e.column.start = 0;
      e.column.end = std::max(0, static_cast<int>(columns.size()) - 1);
      e.column.kind = XANAttachment::kStretch;
      continue;
    }
    int& used = newColumnsByRow[e.row.start];
    e.column.start = static_cast<int>(columns.size()) + used++;
    extraColumns = std::max(extraColumns, used);
  }
  columnCount_ = std::max(columnCount_ + extraColumns, 1);
  rowCount_ = std::max(rowCount_, 1);

  rowStretch_.assign(static_cast<std::size_t>(rowCount_), false);
  columnStretch_.assign(static_cast<std::size_t>(columnCount_), false);
  std::vector<bool> farRows(rowStretch_.size(), false), farColumns(columnStretch_.size(), false);
  std::vector<bool> growRows(rowStretch_.size(), false), growColumns(columnStretch_.size(), false);
  for (Entry& e : entries) {
    XANQtGridCell& c = e.cell;
    c.row = e.row.start;
    c.column = e.column.start;
    c.rowSpan = std::max(1, e.row.end - e.row.start + 1);
    c.columnSpan = std::max(1, e.column.end - e.column.start + 1);
    c.alignment = Align(e.row, false, c.rowSpan > 1) | Align(e.column, true, c.columnSpan > 1);
    if (e.row.kind == XANAttachment::kStretch) rowStretch_[static_cast<std::size_t>(c.row)] = true;
    if (e.column.kind == XANAttachment::kStretch && c.columnSpan == 1) {
      columnStretch_[static_cast<std::size_t>(c.column)] = true;
    }
    if (GrowsWithWindow(c.child)) {
      c.alignment = {};
      growRows[static_cast<std::size_t>(c.row)] = true;
      growColumns[static_cast<std::size_t>(c.column)] = true;
      grows_ = true;
    }
    if (c.rowSpan > 1) farRows[static_cast<std::size_t>(c.row + c.rowSpan - 1)] = true;
    if (c.columnSpan > 1) farColumns[static_cast<std::size_t>(c.column + c.columnSpan - 1)] = true;
    cells_.push_back(c);
  }
  // A child that spans several lines and needs more room than the others on them takes it
  // at its far line, so the lines it starts on stay as tight as their other children: in a
  // grid where nothing stretches, the far lines of the spans do.
  auto none = [](const std::vector<bool>& v) {
    return std::find(v.begin(), v.end(), true) == v.end();
  };
  if (none(rowStretch_)) rowStretch_ = farRows;
  if (none(columnStretch_)) columnStretch_ = farColumns;
  // Room the window gains goes to the view that grows with it; the other lines keep their size.
  if (grows_) {
    rowStretch_ = growRows;
    columnStretch_ = growColumns;
  }
}

bool XANQtGridPlan::GrowsWithWindow(const XANDialog* object) {
  if (!object) return false;
  if (auto* area = dynamic_cast<const XANDlgBlackBox*>(object)) {
    const XANViewer* viewer = area->GetViewer();
    return viewer && viewer->GetResizable();
  }
  for (int i = 0; i < object->GetChildCount(); ++i) {
    auto* child = dynamic_cast<const XANDialog*>(object->GetChild(i));
    if (child && !child->IsWindow() && GrowsWithWindow(child)) return true;
  }
  return false;
}

const XANQtGridCell* XANQtGridPlan::CellOf(const XANDialog* child) const {
  for (const XANQtGridCell& c : cells_) {
    if (c.child == child) return &c;
  }
  return nullptr;
}

bool XANQtGridPlan::RowStretches(int row) const {
  return row >= 0 && row < rowCount_ && rowStretch_[static_cast<std::size_t>(row)];
}

bool XANQtGridPlan::ColumnStretches(int column) const {
  return column >= 0 && column < columnCount_ && columnStretch_[static_cast<std::size_t>(column)];
}

void XANQtGridPlan::Apply(QGridLayout* grid,
                          const std::function<QWidget*(XANDialog*)>& widgetOf) const {
  if (!grid) return;
  // Taking an item out leaves its widget alone: only the placement is redone.
  while (QLayoutItem* item = grid->takeAt(0)) delete item;
  for (int r = 0; r < grid->rowCount(); ++r) grid->setRowStretch(r, 0);
  for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnStretch(c, 0);
  for (const XANQtGridCell& c : cells_) {
    QWidget* widget = widgetOf(c.child);
    if (widget) grid->addWidget(widget, c.row, c.column, c.rowSpan, c.columnSpan, c.alignment);
  }
  for (int r = 0; r < rowCount_; ++r) {
    if (RowStretches(r)) grid->setRowStretch(r, 1);
  }
  for (int c = 0; c < columnCount_; ++c) {
    if (ColumnStretches(c)) grid->setColumnStretch(c, 1);
  }
  grid->setAlignment(grows_ ? Qt::Alignment() : (Qt::AlignLeft | Qt::AlignTop));
}
