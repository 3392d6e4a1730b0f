/*
 * Implements the reference count and the class queries that framework objects inherit; the count
 * starts at one, and the Release that brings it to zero deletes the object.
 */
#include "platform/base/XANBaseUnknown.h"

XANBaseUnknown::~XANBaseUnknown() = default;

unsigned long XANBaseUnknown::AddRef() { return ++refCount_; }

unsigned long XANBaseUnknown::Release() {
  if (refCount_ == 0) return 0;  // an unbalanced Release must not delete twice
  if (--refCount_ == 0) {
    delete this;
    return 0;
  }
  return refCount_;
}

const XANMetaClass* XANBaseUnknown::ClassMetaObject() {
  static const XANMetaClass meta("XANBaseUnknown", nullptr, "XANNull", "FolioBench",
                                 sizeof(XANBaseUnknown), nullptr);
  return &meta;
}

const XANMetaClass* XANBaseUnknown::GetMetaObject() const { return ClassMetaObject(); }

const char* XANBaseUnknown::IsA() const { return "XANBaseUnknown"; }

int XANBaseUnknown::IsAKindOf(const char* name) const {
  return ClassMetaObject()->IsKindOf(name) ? 1 : 0;
}

// Runs ClassMetaObject during static initialisation, so Find can name the root class before an
// object has asked for its class information.
static const XANMetaClass* const XANMetaRegistration_XANBaseUnknown =
    XANBaseUnknown::ClassMetaObject();
