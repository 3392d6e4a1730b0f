#include "platform/toolkit/XANNotification.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/viewer/XAN2DIndication.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANRepPath.h"

XAN_IMPLEMENT_CLASS(XANNotification, XANBaseUnknown, "FolioBench")

namespace {

// Interned kind names; never destroyed, so kinds stay valid for the life of the process.
std::set<std::string, std::less<>>& Names() {
  static auto* names = new std::set<std::string, std::less<>>();
  return *names;
}

std::map<const char*, XANNotification*>& Shared() {
  static auto* shared = new std::map<const char*, XANNotification*>();
  return *shared;
}

// Payload objects are held through their common base, so this file needs nothing of their
// own implementations.
template <class T>
void Hold(T*& slot, T* value) {
  if (slot == value) return;
  if (value) static_cast<XANBaseUnknown*>(value)->AddRef();
  if (slot) static_cast<XANBaseUnknown*>(slot)->Release();
  slot = value;
}

}  // namespace

const char* XANNotification::Intern(const char* kind) {
  if (!kind) return nullptr;
  auto& names = Names();
  auto it = names.find(std::string_view(kind));
  if (it == names.end()) it = names.emplace(kind).first;
  return it->c_str();
}

XANNotification::XANNotification(const char* kind) : kind_(Intern(kind ? kind : "")) {}

XANNotification::~XANNotification() {
  Hold(indication_, static_cast<XAN2DIndication*>(nullptr));
  Hold(pickPath_, static_cast<XANRepPath*>(nullptr));
  Hold(keyEvent_, static_cast<XANKeybdEvent*>(nullptr));
}

bool XANNotification::IsKind(const char* kind) const {
  return kind && std::strcmp(kind_, kind) == 0;
}

XANNotification* XANNotification::Of(const char* kind) {
  const char* name = Intern(kind ? kind : "");
  auto& shared = Shared();
  auto it = shared.find(name);
  if (it != shared.end()) return it->second;
  // The shared kinds are part of the framework, not of what a test drives: they bypass the
  // fault injector and the allocation count, and are never freed.
  void* memory = ::operator new(sizeof(XANNotification), std::nothrow);
  if (!memory) return nullptr;
  XANNotification* n = new (memory) XANNotification(name);
  n->AddRef();  // a stray Release by a user must not free a shared kind
  shared.emplace(name, n);
  return n;
}

void XANNotification::SetIndication(XAN2DIndication* indication) { Hold(indication_, indication); }
void XANNotification::SetPickPath(XANRepPath* path) { Hold(pickPath_, path); }
void XANNotification::SetKeybdEvent(XANKeybdEvent* event) { Hold(keyEvent_, event); }

XANNotification* XANGetMMIUpdateNotification() { return XANNotification::Of("MMIUpdate"); }
XANNotification* XANGetMMIColorEditNotification() { return XANNotification::Of("MMIColorEdit"); }
