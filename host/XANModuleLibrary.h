#pragma once
// The editor module, loaded at run time as a host loads a plug-in: libXANRasterPad.so next to
// the program, then in the lib folder beside its bin folder, then the one of the build tree,
// then the installed one. Its entry points are
// looked up by name; the new-icon editor, which has no entry point of its own, is built with
// the exported class's constructor, and its result read with the class's GetImage.
// The library is never unloaded: its classes stay registered with the platform until exit.

#include <string>

#include "editor/XANRasterPad.h"

class XANDialog;
class XANMMediaImageDlgEdit;
class XANString;
class XANUnicodeString;

class XANModuleLibrary {
 public:
  // False with the reason in error when no candidate loads or an export is missing.
  bool Load(std::string& error);
  const std::string& Path() const { return path_; }
  // The folder of the running program ("" when it cannot be told).
  static std::string ProgramFolder();

  XANLaunchEditorFn LaunchEditor = nullptr;
  XANGetImageFn GetImage = nullptr;
  XANRefreshEditorFn RefreshEditor = nullptr;
  XANMarkerFn Marker = nullptr;

  // XANMMediaImageDlgEdit (parent, identifier, width, height, style); null when it cannot be
  // allocated.
  XANMMediaImageDlgEdit* CreateNewIconEditor(XANDialog* parent, const XANString& identifier,
                                             int width, int height, unsigned long style) const;
  // XANMMediaImageDlgEdit (parent, identifier, picture, style): an editor on a picture in the
  // style asked for (LaunchEditor's is the image style); null when it cannot be allocated.
  XANMMediaImageDlgEdit* CreateEditor(XANDialog* parent, const XANString& identifier,
                                      const XANPixelImage& picture, unsigned long style) const;
  // The editor's MarkUnsaved: its picture starts marked modified.
  void MarkUnsaved(XANMMediaImageDlgEdit* editor) const;
  // The editor's own GetImage: the result of an editor that GetImage () does not name (the
  // entry points know only the editors LaunchEditor made).
  const XANPixelImage* ImageOf(const XANMMediaImageDlgEdit* editor) const;
  // The editor's SetFilePath: the file Save proposes and Properties shows.
  bool SetFilePath(XANMMediaImageDlgEdit* editor, const XANUnicodeString& path) const;

 private:
  using NewIconConstructor = void (*)(void* self, XANDialog* parent, const XANString& identifier,
                                      int width, int height, unsigned long style);
  using ImageGetter = const XANPixelImage* (*)(const XANMMediaImageDlgEdit* self);
  using PathSetter = bool (*)(XANMMediaImageDlgEdit* self, const XANUnicodeString& path);
  using PictureConstructor = void (*)(void* self, XANDialog* parent, const XANString& identifier,
                                      const XANPixelImage& picture, unsigned long style);
  using UnsavedMarker = void (*)(XANMMediaImageDlgEdit* self);
  void* handle_ = nullptr;
  NewIconConstructor newIcon_ = nullptr;
  ImageGetter imageOf_ = nullptr;
  PathSetter setPath_ = nullptr;
  PictureConstructor onPicture_ = nullptr;
  UnsavedMarker markUnsaved_ = nullptr;
  std::string path_;
};
