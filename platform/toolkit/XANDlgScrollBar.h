#pragma once
// A scroll bar. Style 0x80000 vertical, else horizontal. Range [minimum, maximum], a box of
// `size` units, position in [minimum, maximum - size] for the user (the program may set any
// position; it is stored as given). The user's drag raises "ScrollBarDrag" for each position
// reached, the release "ScrollBarModify". SetScrollPos's second argument is not used.

#include "platform/toolkit/XANDialog.h"

class XANDlgScrollBar : public XANDialog {
  XAN_DECLARE_CLASS(XANDlgScrollBar)
  static constexpr unsigned long long kVertical = 0x80000;
  XANDlgScrollBar(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgScrollBar() override;
  XANNotification* GetScrollBarDragNotification() const;
  XANNotification* GetScrollBarModifyNotification() const;
  void SetScrollRange(int minimum, int maximum);
  void GetScrollRange(int& minimum, int& maximum) const;
  void SetScrollPos(int position, int = 0);
  int GetScrollPos() const { return pos_; }
  void SetScrollBoxSize(int size);
  int GetScrollBoxSize() const { return box_; }
  bool IsVertical() const { return (GetStyle() & kVertical) != 0; }
  // The user: drag the box to a position (clamped to [minimum, maximum - size]), release.
  void UserDrag(int position);
  void UserRelease();
  const char* GetPresentationKind() const override { return "ScrollBar"; }

 private:
  int min_ = 0, max_ = 1, pos_ = 0, box_ = 1;
};
