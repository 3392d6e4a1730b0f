/*
 * Wraps a gesture the viewer has already resolved into a notification sent from the command
 * itself. Raise packs the point, button and modifiers into an indication and attaches the pick
 * path; a callback gets them back by class name through SendCommandSpecificObject. The link to a
 * representation is held on both sides, so the constructor and destructor keep the two pointers in
 * step.
 */
#include "platform/viewer/XANManipulator.h"

#include <cstring>

#include "platform/viewer/XAN2DIndication.h"
#include "platform/viewer/XAN2DRep.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANRepPath.h"

XAN_IMPLEMENT_CLASS(XANManipulator, XANCommand, "FolioBench")
XAN_IMPLEMENT_CLASS(XANIndicator, XANManipulator, "FolioBench")

XANManipulator::XANManipulator(XANCommand* father, const XANString& identifier, XAN2DRep* rep,
                               void*)
    : XANCommand(father, identifier), rep_(rep) {
  // A null rep means there is no link to keep, as for XANIndicator.
  if (!rep_) return;
  // One manipulator a representation: a newer one takes the rep over from an older one.
  if (rep_->manipulator_ && rep_->manipulator_ != this) rep_->manipulator_->rep_ = nullptr;
  rep_->manipulator_ = this;
}

XANManipulator::~XANManipulator() {
  // The rep is unlinked only while it still points here, so a newer manipulator's link survives.
  if (rep_ && rep_->manipulator_ == this) rep_->manipulator_ = nullptr;
  rep_ = nullptr;
}

const char* XANManipulator::GetXANActivate() { return "XANActivate"; }
const char* XANManipulator::GetXANEdit() { return "XANEdit"; }
const char* XANManipulator::GetXANBeginManipulate() { return "XANBeginManipulate"; }
const char* XANManipulator::GetXANManipulate() { return "XANManipulate"; }
const char* XANManipulator::GetXANEndManipulate() { return "XANEndManipulate"; }
const char* XANManipulator::GetXANHover() { return "XANHover"; }

void XANManipulator::Raise(const char* eventName, double x, double y, XANRepPath* path,
                           XANMouseButton button, unsigned modifiers) {
  if (!eventName) return;
  XANNotification* notification = new (std::nothrow) XANNotification(eventName);
  if (!notification) return;
  XAN2DIndication* indication =
      new (std::nothrow) XAN2DIndication(XAN2DPoint(x, y), button, modifiers);
  // Without an indication the notification still goes out, so a receiver must expect null when it
  // asks for one.
  if (indication) {
    notification->SetIndication(indication);
    indication->Release();
  }
  // The path stays the caller's, who releases its own reference after Raise.
  if (path) notification->SetPickPath(path);
  // The callbacks may destroy this manipulator: nothing of it is touched after the delivery.
  SendNotification(this, notification);
  notification->Release();
}

XANBaseUnknown* XANManipulator::SendCommandSpecificObject(const char* className,
                                                          XANNotification* n) {
  if (!className || !n) return nullptr;
  XANBaseUnknown* object = nullptr;
  // Names are compared exactly as text; a name that matches none of the three goes to the base
  // class.
  if (std::strcmp(className, XAN2DIndication::ClassName()) == 0) {
    object = n->GetIndication();
  } else if (std::strcmp(className, XANRepPath::ClassName()) == 0) {
    object = n->GetPickPath();
  } else if (std::strcmp(className, XANKeybdEvent::ClassName()) == 0) {
    object = n->GetKeybdEvent();
  } else {
    return XANCommand::SendCommandSpecificObject(className, n);
  }
  // The added reference is the caller's to release.
  if (object) object->AddRef();
  return object;
}

XANIndicator::XANIndicator(XANCommand* father, const XANString& identifier)
    : XANManipulator(father, identifier, nullptr) {}

XANIndicator::~XANIndicator() = default;
