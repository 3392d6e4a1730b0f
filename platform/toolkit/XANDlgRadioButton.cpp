/*
 * Keeps radio buttons under one father exclusive by searching his children at each selection, so
 * no separate group list has to be maintained. SetState and UserSelect both clear the other
 * selected buttons, but only UserSelect notifies.
 */
#include "platform/toolkit/XANDlgRadioButton.h"

#include <vector>

XAN_IMPLEMENT_CLASS(XANDlgRadioButton, XANDialog, "FolioBench")

XANDlgRadioButton::XANDlgRadioButton(XANDialog* father, const XANString& identifier,
                                     unsigned long long style)
    : XANDialog(father, identifier, style) {}

XANDlgRadioButton::~XANDlgRadioButton() = default;

XANNotification* XANDlgRadioButton::GetRadioBModifyNotification() const {
  return XANNotification::Of("RadioBModify");
}

namespace {

// The other selected buttons of the group (the radio buttons among the father's children).
std::vector<XANDlgRadioButton*> SelectedSiblings(XANDlgRadioButton* self) {
  std::vector<XANDlgRadioButton*> result;
  XANCommand* father = self->GetFather();
  // Without a father there is no group, and the button stands alone.
  if (!father) return result;
  for (int i = 0; i < father->GetChildCount(); ++i) {
    auto* other = dynamic_cast<XANDlgRadioButton*>(father->GetChild(i));
    if (other && other != self && (other->GetState() & XANDlgRadioButton::kSelected)) {
      result.push_back(other);
    }
  }
  return result;
}

}  // namespace

void XANDlgRadioButton::SetState(unsigned long state, int) {
  // Clearing a button leaves the others alone, so a group may have none selected.
  if (state & kSelected) {
    for (XANDlgRadioButton* other : SelectedSiblings(this)) {
      other->state_ = 0;
      other->Changed(XANChange::State);
    }
  }
  if (state == state_) return;
  state_ = state;
  Changed(XANChange::State);
}

void XANDlgRadioButton::UserSelect() {
  if (state_ & kSelected) return;
  // Collected before the states are cleared, because the search finds buttons by their selected
  // bit.
  std::vector<XANDlgRadioButton*> deselected = SelectedSiblings(this);
  // Every state changes before anyone hears of it, so each callback sees the new group.
  for (XANDlgRadioButton* other : deselected) {
    other->state_ = 0;
    other->Changed(XANChange::State);
  }
  state_ = kSelected;
  Changed(XANChange::State);
  for (XANDlgRadioButton* other : deselected) {
    // An earlier callback may have destroyed any of these buttons, so each is checked before it is
    // used.
    if (IsAlive(other)) other->SendNotification(other, other->GetRadioBModifyNotification());
  }
  if (IsAlive(this)) SendNotification(this, GetRadioBModifyNotification());
}
