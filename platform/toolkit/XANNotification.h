#pragma once
// A notification: a kind (an interned name) and, for the ones raised by viewers, a payload.
//
// Kinds used by the toolkit (the names returned by the Get...Notification functions):
//   "DiaOK", "DiaCANCEL", "DiaAPPLY", "WindClose"            dialog windows
//   "PushBActivate", "RadioBModify", "SliderDrag", "SliderModify", "SpinnerModify",
//   "ComboSelect", "EditModify", "ScrollBarDrag", "ScrollBarModify"   controls
//   "XANActivate", "XANEdit", "XANBeginManipulate", "XANManipulate", "XANEndManipulate"
//                                                         manipulators and indicators
//   "XANKeybdEvent"                                       keys reaching a viewer
//   "MMIUpdate", "MMIColorEdit"                           image services
// Plain kinds are shared singletons (XANNotification::Of); notifications with a payload are
// made for one delivery and released after it.

#include "platform/base/XANBaseUnknown.h"

class XAN2DIndication;
class XANRepPath;
class XANKeybdEvent;

class XANNotification : public XANBaseUnknown {
  XAN_DECLARE_CLASS(XANNotification)
  explicit XANNotification(const char* kind);
  ~XANNotification() override;

  // Interned: two notifications of one kind return the same pointer.
  const char* GetKind() const { return kind_; }
  bool IsKind(const char* kind) const;

  // Shared notification of a kind (never released by users).
  static XANNotification* Of(const char* kind);
  // Interned copy of a kind name.
  static const char* Intern(const char* kind);

  // Payload (viewer gestures): the point under the cursor in model space, the pick path of
  // the hit primitive, the key event. Each is held with a reference; null when absent.
  void SetIndication(XAN2DIndication* indication);
  XAN2DIndication* GetIndication() const { return indication_; }
  void SetPickPath(XANRepPath* path);
  XANRepPath* GetPickPath() const { return pickPath_; }
  void SetKeybdEvent(XANKeybdEvent* event);
  XANKeybdEvent* GetKeybdEvent() const { return keyEvent_; }

 private:
  const char* kind_;
  XAN2DIndication* indication_ = nullptr;
  XANRepPath* pickPath_ = nullptr;
  XANKeybdEvent* keyEvent_ = nullptr;
};

// Image services' notifications (shared kinds "MMIUpdate" and "MMIColorEdit").
XANNotification* XANGetMMIUpdateNotification();
XANNotification* XANGetMMIColorEditNotification();
