#include "platform/base/XANMetaClass.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/base/XANFaultInjector.h"

namespace {

// Never destroyed: meta-classes of libraries unloaded late must still find it.
std::vector<const XANMetaClass*>& Registry() {
  static auto* registry = new std::vector<const XANMetaClass*>();
  return *registry;
}

}  // namespace

XANMetaClass::XANMetaClass(const char* className, const XANMetaClass* base, const char* nullName,
                           const char* framework, std::size_t size, Factory factory)
    : className_(className ? className : ""),
      base_(base),
      nullName_(nullName ? nullName : "XANNull"),
      framework_(framework ? framework : ""),
      size_(size),
      factory_(factory) {
  // The same class may be registered twice (its objects linked into two images): Find keeps
  // answering the first one.
  Registry().push_back(this);
}

XANBaseUnknown* XANMetaClass::CreateItself() const { return factory_ ? factory_() : nullptr; }

bool XANMetaClass::IsKindOf(const char* name) const {
  if (!name) return false;
  int guard = 0;
  for (const XANMetaClass* m = this; m && guard < 256; m = m->base_, ++guard) {
    if (std::strcmp(m->className_, name) == 0) return true;
  }
  return false;
}

const XANMetaClass* XANMetaClass::Find(const char* name) {
  if (!name) return nullptr;
  for (const XANMetaClass* m : Registry()) {
    if (std::strcmp(m->GetClassName(), name) == 0) return m;
  }
  return nullptr;
}

void* XANAllocateObject(std::size_t size, const char* what) noexcept {
  if (XANFaultInjector::ShouldFail(what)) return nullptr;
  return ::operator new(size, std::nothrow);
}

void XANFreeObject(void* p) noexcept { ::operator delete(p); }
