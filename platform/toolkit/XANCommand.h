#pragma once
// Commands: the tree of user-interface objects and the notification system.
//
// Every command has a father (null for a root), children, an identifier and a style word.
// Deleting a command deletes its children first (depth first, last child first) and removes
// it from its father. The tree owns its commands: AddRef/Release on a command only count
// (Release never deletes a command); a command goes when its father goes, when it is deleted,
// or after the current event when it asked RequestDelayedDestruction.
//
// Delivery rule. SendNotification(target, n) offers n, with this command as its sender, to
// target. A command that has callbacks matching (sender, kind) calls all of them in
// registration order and delivery stops there; otherwise the notification moves on to the
// father, up to the root, where it is dropped. A callback registered with a null sender
// matches every sender. Callbacks removed during a delivery are not called any more; a
// callback whose receiver was destroyed during the delivery is never called, and a delivery
// whose sender was destroyed stops. Callbacks added during a delivery take part from the next
// one. A null kind or a sender that is not alive registers nothing (AddCallback returns 0).
// When a command is destroyed, its own callbacks go, and so do the callbacks other commands
// registered with it as sender (a later command at the same address never matches them).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/XANBaseUnknown.h"
#include "platform/base/XANString.h"
#include "platform/toolkit/XANNotification.h"

using XANClientData = void*;

// Client data helpers for integer values (modes, codes).
inline XANClientData XANClientDataFromInt(long v) {
  // The toolkit's client data is a pointer; an integer in it is never dereferenced.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<XANClientData>(static_cast<std::intptr_t>(v));
}
inline long XANClientDataToInt(XANClientData d) {
  return static_cast<long>(reinterpret_cast<std::intptr_t>(d));
}

using XANCallbackId = unsigned long;

class XANCommand : public XANBaseUnknown {
  XAN_DECLARE_CLASS(XANCommand)
  using Callback = std::function<void(XANCommand* sender, XANNotification* n, XANClientData cd)>;

  XANCommand(XANCommand* father, const XANString& identifier, unsigned long long style = 0);
  ~XANCommand() override;

  unsigned long Release() override;  // counts down, never deletes (the tree owns commands)

  XANCommand* GetFather() const { return father_; }
  const XANString& GetName() const { return identifier_; }
  const XANString& GetIdentifier() const { return identifier_; }
  unsigned long long GetStyle() const { return style_; }
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  XANCommand* GetChild(int index) const;
  XANCommand* FindChild(const char* identifier) const;  // direct children only, first match

  // Registers on this command (the receiver) a callback for notifications of `kind` coming
  // from `sender` (null: any sender). Member form: the method of this object's own class.
  template <class T>
  XANCallbackId AddAnalyseNotificationCB(XANCommand* sender, XANNotification* kind,
                                         void (T::*method)(XANCommand*, XANNotification*,
                                                           XANClientData),
                                         XANClientData clientData) {
    T* self = static_cast<T*>(this);
    return AddCallback(
        sender, kind ? kind->GetKind() : nullptr,
        [self, method](XANCommand* s, XANNotification* n, XANClientData d) {
          (self->*method)(s, n, d);
        },
        clientData);
  }
  template <class T>
  XANCallbackId AddAnalyseNotificationCB(XANCommand* sender, const char* eventName,
                                         void (T::*method)(XANCommand*, XANNotification*,
                                                           XANClientData),
                                         XANClientData clientData) {
    T* self = static_cast<T*>(this);
    return AddCallback(
        sender, eventName,
        [self, method](XANCommand* s, XANNotification* n, XANClientData d) {
          (self->*method)(s, n, d);
        },
        clientData);
  }
  // Functional form (hosts and tests).
  XANCallbackId AddCallback(XANCommand* sender, const char* kind, Callback callback,
                            XANClientData clientData);

  // Removes every callback of this receiver for (sender, kind); the id form removes one.
  void RemoveAnalyseNotificationCB(XANCommand* sender, XANNotification* kind);
  void RemoveAnalyseNotificationCB(XANCommand* sender, const char* kind);
  void RemoveCallback(XANCallbackId id);
  // Number of callbacks of this receiver for (sender, kind) (tests).
  int CountCallbacks(XANCommand* sender, const char* kind) const;

  // Delivers n to target with this command as sender (see the delivery rule above).
  void SendNotification(XANCommand* target, XANNotification* n);

  // Destroys this command (and its children) at the end of the current event. Outside any
  // event it is destroyed at the next end of an event or FlushDelayedDestructions, never at
  // once: the caller may be one of its callbacks. Asking twice is harmless.
  void RequestDelayedDestruction();
  bool IsDestructionRequested() const { return destructionRequested_; }

  // Object attached to a notification, by class name; the result holds a new reference the
  // caller releases. The base answers XAN2DIndication::ClassName() with the notification's
  // indication and everything else with null.
  virtual XANBaseUnknown* SendCommandSpecificObject(const char* className, XANNotification* n);

  // True while this command is alive (safe to call with any pointer value ever returned by
  // the tree, including destroyed ones: looked up in the registry of live commands).
  static bool IsAlive(const XANCommand* command);
  // Deletes a live command now (its children first); nothing for a dead or null one. Hosts
  // and tests use it between events; inside an event use RequestDelayedDestruction.
  static void Destroy(XANCommand* command);

 protected:
  // Destroys the children, last first (derived destructors that must speak after their
  // children went call it first; the base destructor calls it anyway).
  void DestroyChildren();

 private:
  friend class XANApplication;
  struct Entry {
    XANCallbackId id;
    XANCommand* sender;
    const char* kind;
    Callback callback;
    XANClientData clientData;
    bool removed;
  };
  void AddChild(XANCommand* child);
  void RemoveChild(XANCommand* child);
  void ForgetSender(XANCommand* sender);  // a dying sender's entries are removed
  bool Deliver(XANCommand* sender, XANNotification* n);

  XANCommand* father_;
  XANString identifier_;
  unsigned long long style_;
  std::vector<XANCommand*> children_;
  std::vector<Entry> callbacks_;
  bool destructionRequested_ = false;
  bool dying_ = false;
};
