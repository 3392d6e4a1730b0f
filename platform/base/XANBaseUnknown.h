#pragma once
// Root of every framework object: reference counting and run-time class information.

#include <cstddef>
#include <new>

#include "platform/base/XANMetaClass.h"

class XANBaseUnknown {
 public:
  XANBaseUnknown() = default;
  XANBaseUnknown(const XANBaseUnknown&) = delete;
  XANBaseUnknown& operator=(const XANBaseUnknown&) = delete;
  virtual ~XANBaseUnknown();

  // A new object holds one reference. Release deletes the object when the count reaches zero
  // (commands override this: the dialog tree owns them, see XANCommand).
  virtual unsigned long AddRef();
  virtual unsigned long Release();
  unsigned long GetRefCount() const { return refCount_; }

  static const XANMetaClass* ClassMetaObject();
  static const char* ClassName() { return "XANBaseUnknown"; }
  virtual const XANMetaClass* GetMetaObject() const;
  virtual const char* IsA() const;                // the class name
  virtual int IsAKindOf(const char* name) const;  // 1 when this class is or derives from name

  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return XANAllocateObject(size, "XANBaseUnknown");
  }
  static void* operator new(std::size_t size) {
    void* p = XANAllocateObject(size, "XANBaseUnknown");
    if (!p) {
      throw std::bad_alloc();
    }
    return p;
  }
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* p) noexcept { XANFreeObject(p); }
  static void operator delete(void* p, const std::nothrow_t&) noexcept { XANFreeObject(p); }
  static void operator delete(void*, void*) noexcept {}

 protected:
  unsigned long refCount_ = 1;
};
