/*
 * Keeps the range, position and box size of a scroll bar as integers. Program setters mark changes
 * without notifying, and changing the range or box does not move the position. A drag limits the
 * position, stores it through SetScrollPos and then notifies; a release only notifies.
 */
#include "platform/toolkit/XANDlgScrollBar.h"

#include <utility>

XAN_IMPLEMENT_CLASS(XANDlgScrollBar, XANDialog, "FolioBench")

XANDlgScrollBar::XANDlgScrollBar(XANDialog* father, const XANString& identifier,
                                 unsigned long long style)
    : XANDialog(father, identifier, style) {}

XANDlgScrollBar::~XANDlgScrollBar() = default;

XANNotification* XANDlgScrollBar::GetScrollBarDragNotification() const {
  return XANNotification::Of("ScrollBarDrag");
}
XANNotification* XANDlgScrollBar::GetScrollBarModifyNotification() const {
  return XANNotification::Of("ScrollBarModify");
}

void XANDlgScrollBar::SetScrollRange(int minimum, int maximum) {
  // Reversed bounds are accepted and swapped, so min_ never exceeds max_.
  if (minimum > maximum) std::swap(minimum, maximum);
  if (minimum == min_ && maximum == max_) return;
  min_ = minimum;
  max_ = maximum;
  Changed(XANChange::Range);
}

void XANDlgScrollBar::GetScrollRange(int& minimum, int& maximum) const {
  minimum = min_;
  maximum = max_;
}

void XANDlgScrollBar::SetScrollPos(int position, int) {
  if (position == pos_) return;
  pos_ = position;
  Changed(XANChange::Value);
}

void XANDlgScrollBar::SetScrollBoxSize(int size) {
  if (size < 0) size = 0;
  if (size == box_) return;
  box_ = size;
  Changed(XANChange::Range);
}

void XANDlgScrollBar::UserDrag(int position) {
  // In 64 bits: a box larger than the range and extreme ranges must not overflow.
  long long hi = static_cast<long long>(max_) - box_;
  // With range 0 to 100 and box 30, a drag to 90 stops at 70. A box of 200 would put the limit at
  // -100, so it is raised to 0 and every drag lands there.
  if (hi < min_) hi = min_;
  long long p = position < min_ ? min_ : (position > hi ? hi : position);
  SetScrollPos(static_cast<int>(p));
  SendNotification(this, GetScrollBarDragNotification());
}

void XANDlgScrollBar::UserRelease() { SendNotification(this, GetScrollBarModifyNotification()); }
