/*
 * Carries the four numbers of a key event in a reference-counted object that can be copied,
 * assigned and matched.
 */
#include "platform/viewer/XANKeybdEvent.h"

XAN_IMPLEMENT_CLASS(XANKeybdEvent, XANBaseUnknown, "FolioBench")

XANKeybdEvent::XANKeybdEvent(unsigned long key, unsigned long modifier, unsigned long type,
                             unsigned long fourth)
    : key_(key), modifier_(modifier), type_(type), fourth_(fourth) {}

// A copy is a new object with its own reference count.
XANKeybdEvent::XANKeybdEvent(const XANKeybdEvent& other)
    : XANBaseUnknown(),
      key_(other.key_),
      modifier_(other.modifier_),
      type_(other.type_),
      fourth_(other.fourth_) {}

// Copies the four values only; the target keeps its own reference count.
XANKeybdEvent& XANKeybdEvent::operator=(const XANKeybdEvent& other) {
  key_ = other.key_;
  modifier_ = other.modifier_;
  type_ = other.type_;
  fourth_ = other.fourth_;
  return *this;
}

XANKeybdEvent::~XANKeybdEvent() = default;

// The first three values must be equal, while the fourth ones need only share a bit: 6 and 2
// match, 4 and 2 do not. A fourth value of 0 matches nothing, not even itself.
bool XANKeybdEvent::operator&(const XANKeybdEvent& other) const {
  return key_ == other.key_ && modifier_ == other.modifier_ && type_ == other.type_ &&
         (fourth_ & other.fourth_) != 0;
}
