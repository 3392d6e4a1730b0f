/*
 * Finds the editor module among several paths, opens it with dlopen and turns its exported symbols
 * into function pointers. Load comes first: until it has filled a pointer, the method that uses it
 * returns null or false, or does nothing. Class members are called through their mangled names as
 * plain functions that take the object as first argument, so this program and the module must
 * agree on the C++ ABI and on the layout of XANMMediaImageDlgEdit.
 */
#include "host/XANModuleLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "editor/XANMMediaImageDlgEdit.h"
#include "platform/base/XANMetaClass.h"

namespace {

constexpr const char* kLibraryName = "libXANRasterPad.so";
// The complete-object constructor XANMMediaImageDlgEdit (XANDialog*, const XANString&, int,
// int, unsigned long), under its exported name.
constexpr const char* kNewIconConstructor =
    "_ZN21XANMMediaImageDlgEditC1EP9XANDialogRK9XANStringiim";
// XANMMediaImageDlgEdit (XANDialog*, const XANString&, const XANPixelImage&, unsigned long).
constexpr const char* kPictureConstructor =
    "_ZN21XANMMediaImageDlgEditC1EP9XANDialogRK9XANStringRK13XANPixelImagem";
// XANMMediaImageDlgEdit::MarkUnsaved ().
constexpr const char* kMarkUnsaved = "_ZN21XANMMediaImageDlgEdit11MarkUnsavedEv";
// XANMMediaImageDlgEdit::GetImage () const.
constexpr const char* kImageGetter = "_ZNK21XANMMediaImageDlgEdit8GetImageEv";
// XANMMediaImageDlgEdit::SetFilePath (const XANUnicodeString&).
constexpr const char* kPathSetter = "_ZN21XANMMediaImageDlgEdit11SetFilePathERK16XANUnicodeString";

// The cast is unchecked, so F must match the real signature. A mangled name holds the parameter
// types ("iim" is int, int, unsigned long), so a module with other parameters fails the lookup; a
// plain name such as LaunchEditor gives no such protection. On failure, into is null.
template <class F>
bool Resolve(void* handle, const char* name, F& into, std::string& error) {
  into = reinterpret_cast<F>(::dlsym(handle, name));
  if (!into) error = std::string("the module has no ") + name;
  return into != nullptr;
}

}  // namespace

std::string XANModuleLibrary::ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return std::string();
  // readlink writes no terminating zero, so the length it returns bounds the string.
  std::string program(path, static_cast<std::size_t>(length));
  const std::size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

bool XANModuleLibrary::Load(std::string& error) {
  if (handle_) return true;
  std::vector<std::string> candidates;
  const std::string folder = ProgramFolder();
  if (!folder.empty()) candidates.push_back(folder + "/" + kLibraryName);
#ifdef XAN_INSTALL_LIBDIR_RELATIVE
  // The install's own lib folder, wherever the install was put (a package unpacked into
  // another root, say): before the build tree, whose module may be of another version.
  if (!folder.empty()) {
    candidates.push_back(folder + "/" XAN_INSTALL_LIBDIR_RELATIVE "/" + kLibraryName);
  }
#endif
#ifdef XAN_BUILD_MODULE_PATH
  candidates.push_back(XAN_BUILD_MODULE_PATH);
#endif
#ifdef XAN_INSTALL_LIBDIR
  candidates.push_back(std::string(XAN_INSTALL_LIBDIR) + "/" + kLibraryName);
#endif
  std::string reasons;
  for (const std::string& candidate : candidates) {
    // A path that is absent or unreadable adds nothing to reasons; if none can be read, the error
    // says that the module was not found.
    if (::access(candidate.c_str(), R_OK) != 0) continue;
    // RTLD_NOW makes an unresolved function fail here, where the next candidate can still be
    // tried, rather than at its first call. RTLD_LOCAL keeps the module's symbols out of the
    // global scope, so they are looked up through the handle.
    handle_ = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) {
      path_ = candidate;
      break;
    }
    // dlerror clears its message when read, so it is called once for each failure and the text
    // kept.
    const char* why = ::dlerror();
    reasons += std::string(reasons.empty() ? "" : "; ") + (why ? why : candidate);
  }
  if (!handle_) {
    error = std::string("cannot load ") + kLibraryName +
            (reasons.empty() ? " (not found next to the program, in the build or installed)"
                             : ": " + reasons);
    return false;
  }
  // The chain stops at the first missing export, so error names that one and the pointers after it
  // are not looked up.
  return Resolve(handle_, "LaunchEditor", LaunchEditor, error) &&
         Resolve(handle_, "GetImage", GetImage, error) &&
         Resolve(handle_, "RefreshEditor", RefreshEditor, error) &&
         Resolve(handle_, "ZEKLAR_WORKS_QRX2_INTERNAL_XANRasterPad", Marker, error) &&
         Resolve(handle_, kNewIconConstructor, newIcon_, error) &&
         Resolve(handle_, kImageGetter, imageOf_, error) &&
         Resolve(handle_, kPathSetter, setPath_, error) &&
         Resolve(handle_, kPictureConstructor, onPicture_, error) &&
         Resolve(handle_, kMarkUnsaved, markUnsaved_, error);
}

const XANPixelImage* XANModuleLibrary::ImageOf(const XANMMediaImageDlgEdit* editor) const {
  return editor && imageOf_ ? imageOf_(editor) : nullptr;
}

bool XANModuleLibrary::SetFilePath(XANMMediaImageDlgEdit* editor,
                                   const XANUnicodeString& path) const {
  return editor && setPath_ && setPath_(editor, path);
}

XANMMediaImageDlgEdit* XANModuleLibrary::CreateNewIconEditor(XANDialog* parent,
                                                             const XANString& identifier, int width,
                                                             int height,
                                                             unsigned long style) const {
  if (!newIcon_) return nullptr;
  // The class's own allocation (the one its operator new makes, and its operator delete
  // frees when the dialog tree destroys it), then its constructor.
  void* memory = XANAllocateObject(sizeof(XANMMediaImageDlgEdit), "XANMMediaImageDlgEdit");
  if (!memory) return nullptr;
  // Runs the constructor on the raw memory, which is passed as its this. The call returns nothing,
  // so the allocated address itself becomes the editor. The size came from the class as this
  // program was compiled with it: a module built with a larger class would write past the block.
  newIcon_(memory, parent, identifier, width, height, style);
  return static_cast<XANMMediaImageDlgEdit*>(memory);
}

XANMMediaImageDlgEdit* XANModuleLibrary::CreateEditor(XANDialog* parent,
                                                      const XANString& identifier,
                                                      const XANPixelImage& picture,
                                                      unsigned long style) const {
  if (!onPicture_) return nullptr;
  // The same allocation as for a new icon, so both kinds of editor are destroyed the same way.
  void* memory = XANAllocateObject(sizeof(XANMMediaImageDlgEdit), "XANMMediaImageDlgEdit");
  if (!memory) return nullptr;
  onPicture_(memory, parent, identifier, picture, style);
  return static_cast<XANMMediaImageDlgEdit*>(memory);
}

void XANModuleLibrary::MarkUnsaved(XANMMediaImageDlgEdit* editor) const {
  if (editor && markUnsaved_) markUnsaved_(editor);
}
