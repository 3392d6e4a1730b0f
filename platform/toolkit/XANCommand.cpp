#include "platform/toolkit/XANCommand.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/toolkit/XANApplication.h"
#include "platform/viewer/XAN2DIndication.h"

XAN_IMPLEMENT_CLASS(XANCommand, XANBaseUnknown, "FolioBench")

namespace {

// Live commands. Never destroyed: commands may outlive static destruction at exit.
std::unordered_set<const XANCommand*>& Alive() {
  static auto* alive = new std::unordered_set<const XANCommand*>();
  return *alive;
}

// Commands that some receiver registered a callback for as sender: only their death needs a
// sweep of the other commands' registrations.
std::unordered_set<const XANCommand*>& Senders() {
  static auto* senders = new std::unordered_set<const XANCommand*>();
  return *senders;
}

XANCallbackId g_nextId = 1;

}  // namespace

XANCommand::XANCommand(XANCommand* father, const XANString& identifier, unsigned long long style)
    : father_(father), identifier_(identifier), style_(style) {
  Alive().insert(this);
  if (father_ && IsAlive(father_)) {
    father_->AddChild(this);
  } else {
    father_ = nullptr;
  }
}

XANCommand::~XANCommand() {
  dying_ = true;
  DestroyChildren();
  Alive().erase(this);
  if (Senders().erase(this) != 0) {
    for (const XANCommand* c : Alive()) const_cast<XANCommand*>(c)->ForgetSender(this);
  }
  callbacks_.clear();
  // A father destroys its children before it goes, so a non-null father is still there.
  if (father_) father_->RemoveChild(this);
  father_ = nullptr;
  XANApplication::Instance().Forget(this);
}

void XANCommand::DestroyChildren() {
  // Last child first; each child's destructor takes it out of children_.
  while (!children_.empty()) {
    XANCommand* child = children_.back();
    Destroy(child);
    if (!children_.empty() && children_.back() == child) children_.pop_back();
  }
}

void XANCommand::Destroy(XANCommand* command) {
  if (!command || !IsAlive(command)) return;
  // Dead from the first line of its most derived destructor on: nothing can reach it.
  command->dying_ = true;
  Alive().erase(command);
  delete command;
}

unsigned long XANCommand::Release() {
  if (refCount_ > 0) --refCount_;
  return refCount_;
}

XANCommand* XANCommand::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

XANCommand* XANCommand::FindChild(const char* identifier) const {
  if (!identifier) return nullptr;
  for (XANCommand* c : children_) {
    if (c->identifier_ == identifier) return c;
  }
  return nullptr;
}

XANCallbackId XANCommand::AddCallback(XANCommand* sender, const char* kind, Callback callback,
                                      XANClientData clientData) {
  // A dead sender could never send; remembering it would match a later command at its address.
  if (!kind || !callback || (sender && !IsAlive(sender))) return 0;
  Entry e{g_nextId++,          sender,     XANNotification::Intern(kind),
          std::move(callback), clientData, false};
  if (sender) Senders().insert(sender);
  callbacks_.push_back(std::move(e));
  return callbacks_.back().id;
}

void XANCommand::RemoveAnalyseNotificationCB(XANCommand* sender, XANNotification* kind) {
  if (kind) RemoveAnalyseNotificationCB(sender, kind->GetKind());
}

void XANCommand::RemoveAnalyseNotificationCB(XANCommand* sender, const char* kind) {
  if (!kind) return;
  const char* k = XANNotification::Intern(kind);
  std::erase_if(callbacks_, [&](const Entry& e) { return e.sender == sender && e.kind == k; });
}

void XANCommand::RemoveCallback(XANCallbackId id) {
  std::erase_if(callbacks_, [&](const Entry& e) { return e.id == id; });
}

int XANCommand::CountCallbacks(XANCommand* sender, const char* kind) const {
  if (!kind) return 0;
  const char* k = XANNotification::Intern(kind);
  return static_cast<int>(std::count_if(callbacks_.begin(), callbacks_.end(), [&](const Entry& e) {
    return e.sender == sender && e.kind == k;
  }));
}

void XANCommand::ForgetSender(XANCommand* sender) {
  std::erase_if(callbacks_, [&](const Entry& e) { return e.sender == sender; });
}

void XANCommand::AddChild(XANCommand* child) { children_.push_back(child); }

void XANCommand::RemoveChild(XANCommand* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
}

bool XANCommand::Deliver(XANCommand* sender, XANNotification* n) {
  const char* kind = n->GetKind();
  std::vector<XANCallbackId> ids;
  for (const Entry& e : callbacks_) {
    if (e.kind == kind && (!e.sender || e.sender == sender)) ids.push_back(e.id);
  }
  if (ids.empty()) return false;
  for (XANCallbackId id : ids) {
    // A callback may destroy this receiver or the sender, or remove later callbacks.
    if (!IsAlive(this) || !IsAlive(sender)) break;
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                           [id](const Entry& e) { return e.id == id; });
    if (it == callbacks_.end()) continue;
    Callback cb = it->callback;  // the entry may be removed while it runs
    XANClientData data = it->clientData;
    cb(sender, n, data);
  }
  return true;
}

void XANCommand::SendNotification(XANCommand* target, XANNotification* n) {
  if (!target || !n || !IsAlive(this) || !IsAlive(target)) return;
  XANApplication& app = XANApplication::Instance();
  n->AddRef();
  app.BeginDelivery();
  for (XANCommand* c = target; c && IsAlive(c) && IsAlive(this); c = c->father_) {
    if (c->Deliver(this, n)) break;
  }
  app.EndDelivery();
  n->Release();
}

void XANCommand::RequestDelayedDestruction() {
  if (destructionRequested_ || dying_) return;
  destructionRequested_ = true;
  XANApplication::Instance().ScheduleDestruction(this);
}

XANBaseUnknown* XANCommand::SendCommandSpecificObject(const char* className, XANNotification* n) {
  // Compared by name: the toolkit needs only the indication's declaration, not its code.
  if (!className || !n || std::strcmp(className, "XAN2DIndication") != 0) return nullptr;
  XAN2DIndication* indication = n->GetIndication();
  if (!indication) return nullptr;
  XANBaseUnknown* object = static_cast<XANBaseUnknown*>(indication);
  object->AddRef();
  return object;
}

bool XANCommand::IsAlive(const XANCommand* command) {
  return command && Alive().count(command) != 0;
}
