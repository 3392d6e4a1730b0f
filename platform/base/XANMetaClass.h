#pragma once
// Run-time class information of the framework. Every framework and module class registers one
// meta-class (class name, base meta-class, "XANNull", framework name, instance size, factory)
// through XAN_DECLARE_CLASS / XAN_IMPLEMENT_CLASS. The same registration gives the class a
// class-specific operator new that consults the fault injector, so that every "cannot be
// allocated" path can be driven by a test.

#include <cstddef>

class XANBaseUnknown;

class XANMetaClass {
 public:
  using Factory = XANBaseUnknown* (*)();

  // Registers itself in the process-wide registry (static initialisation order safe).
  XANMetaClass(const char* className, const XANMetaClass* base, const char* nullName,
               const char* framework, std::size_t size, Factory factory);

  const char* GetClassName() const { return className_; }
  const XANMetaClass* GetBaseMetaClass() const { return base_; }
  const char* GetNullName() const { return nullName_; }  // always "XANNull"
  const char* GetFramework() const { return framework_; }
  std::size_t GetInstanceSize() const { return size_; }

  // New instance through the registered factory; null when the class cannot be created by
  // name (factory null) or the allocation fails.
  XANBaseUnknown* CreateItself() const;

  // True when this class is `name` or derives from it.
  bool IsKindOf(const char* name) const;

  // Meta-class registered under that name, or null.
  static const XANMetaClass* Find(const char* name);

 private:
  const char* className_;
  const XANMetaClass* base_;
  const char* nullName_;
  const char* framework_;
  std::size_t size_;
  Factory factory_;
};

// Class-specific allocation wired to the fault injector. `what` is the class name.
void* XANAllocateObject(std::size_t size, const char* what) noexcept;
void XANFreeObject(void* p) noexcept;

// In the class body (public section is left active afterwards).
#define XAN_DECLARE_CLASS(Cls)                                                               \
 public:                                                                                     \
  static const XANMetaClass* ClassMetaObject();                                              \
  static const char* ClassName() { return #Cls; }                                            \
  const XANMetaClass* GetMetaObject() const override;                                        \
  const char* IsA() const override;                                                          \
  int IsAKindOf(const char* name) const override;                                            \
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {              \
    return XANAllocateObject(size, #Cls);                                                    \
  }                                                                                          \
  static void* operator new(std::size_t size) {                                              \
    void* p = XANAllocateObject(size, #Cls);                                                 \
    if (!p) throw std::bad_alloc();                                                          \
    return p;                                                                                \
  }                                                                                          \
  static void* operator new(std::size_t, void* where) noexcept { return where; }             \
  static void operator delete(void* p) noexcept { XANFreeObject(p); }                        \
  static void operator delete(void* p, const std::nothrow_t&) noexcept { XANFreeObject(p); } \
  static void operator delete(void*, void*) noexcept {}                                      \
                                                                                             \
 public:

// In the source file. Base is the C++ base class whose meta-class is the base meta-class
// (the module registers most classes with XANBaseUnknown as base meta-class, as the
// editor's classes document; pass the class to use). CreateItself returns null.
#define XAN_IMPLEMENT_CLASS(Cls, MetaBase, Framework)                                              \
  const XANMetaClass* Cls::ClassMetaObject() {                                                     \
    static const XANMetaClass meta(#Cls, MetaBase::ClassMetaObject(), "XANNull", Framework,        \
                                   sizeof(Cls), nullptr);                                          \
    return &meta;                                                                                  \
  }                                                                                                \
  const XANMetaClass* Cls::GetMetaObject() const { return ClassMetaObject(); }                     \
  const char* Cls::IsA() const { return #Cls; }                                                    \
  int Cls::IsAKindOf(const char* name) const { return ClassMetaObject()->IsKindOf(name) ? 1 : 0; } \
  static const XANMetaClass* const XANMetaRegistration_##Cls = Cls::ClassMetaObject();

// Same, with a factory: CreateItself builds a default-constructed instance.
#define XAN_IMPLEMENT_CREATABLE_CLASS(Cls, MetaBase, Framework)                                    \
  static XANBaseUnknown* XANCreate_##Cls() { return new (std::nothrow) Cls(); }                    \
  const XANMetaClass* Cls::ClassMetaObject() {                                                     \
    static const XANMetaClass meta(#Cls, MetaBase::ClassMetaObject(), "XANNull", Framework,        \
                                   sizeof(Cls), &XANCreate_##Cls);                                 \
    return &meta;                                                                                  \
  }                                                                                                \
  const XANMetaClass* Cls::GetMetaObject() const { return ClassMetaObject(); }                     \
  const char* Cls::IsA() const { return #Cls; }                                                    \
  int Cls::IsAKindOf(const char* name) const { return ClassMetaObject()->IsKindOf(name) ? 1 : 0; } \
  static const XANMetaClass* const XANMetaRegistration_##Cls = Cls::ClassMetaObject();
