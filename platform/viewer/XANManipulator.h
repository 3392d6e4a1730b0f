#pragma once
// Manipulators and indicators: the commands that turn pointer gestures in a viewer into
// notifications. Each sends its notifications to itself, so they travel up its father chain
// to whoever registered for them.
//
// A manipulator on a representation: a click (press and release without drag) on its rep
// raises "XANActivate", a double click "XANEdit"; the notification carries the pick path
// (rep and index of the hit primitive) and the model point. One manipulator a rep: a newer
// manipulator on the same rep takes it over (the older one's GetRep becomes null). The links
// are cleared both ways when either side is destroyed.
//
// A viewer's default background indicator (XANIndicator) gets the gestures that hit no
// manipulator: a press raises "XANActivate" then "XANBeginManipulate", each drag event
// "XANManipulate", the release "XANEndManipulate"; each carries the model point (an
// XAN2DIndication, read with SendCommandSpecificObject) with the gesture's button and the
// modifiers of the event. A double click on the background raises "XANEdit", and pointer
// moves with no button held raise "XANHover" (button None).

#include "platform/toolkit/XANCommand.h"
#include "platform/viewer/XAN2DIndication.h"

class XAN2DRep;
class XAN2DIndication;
class XANRepPath;

class XANManipulator : public XANCommand {
  XAN_DECLARE_CLASS(XANManipulator)
  XANManipulator(XANCommand* father, const XANString& identifier, XAN2DRep* rep,
                 void* mediator = nullptr);
  ~XANManipulator() override;

  static const char* GetXANActivate();         // "XANActivate"
  static const char* GetXANEdit();             // "XANEdit"
  static const char* GetXANBeginManipulate();  // "XANBeginManipulate"
  static const char* GetXANManipulate();       // "XANManipulate"
  static const char* GetXANEndManipulate();    // "XANEndManipulate"
  static const char* GetXANHover();            // "XANHover"

  XAN2DRep* GetRep() const { return rep_; }
  // Raises `eventName` with the model point, pick path, button and modifiers (used by the
  // viewers).
  void Raise(const char* eventName, double x, double y, XANRepPath* path,
             XANMouseButton button = XANMouseButton::Left, unsigned modifiers = 0);

  // The notification's indication (class XAN2DIndication), pick path (XANRepPath) or key
  // event (XANKeybdEvent), with a new reference; null when it has none.
  XANBaseUnknown* SendCommandSpecificObject(const char* className, XANNotification* n) override;

 private:
  friend class XAN2DRep;
  XAN2DRep* rep_;
};

class XANIndicator : public XANManipulator {
  XAN_DECLARE_CLASS(XANIndicator)
  XANIndicator(XANCommand* father, const XANString& identifier);
  ~XANIndicator() override;
  // 1: a press with a modifier adds to a selection (recorded; the editor passes 0).
  void SetMultiSelectionMode(int mode) { multiSelection_ = mode; }
  int GetMultiSelectionMode() const { return multiSelection_; }

 private:
  int multiSelection_ = 1;
};
