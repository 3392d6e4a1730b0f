#pragma once
// The module's entry points, as the host finds them after loading libXANRasterPad.so (plain
// names, C linkage).

#include "common/XANRasterPadExport.h"

class XANDialog;
class XANMMediaImageDlgEdit;
class XANPixelImage;

extern "C" {

// Builds an editor ("Editor", image style) under parent on an RGBA copy of picture and makes
// it the current editor; the host shows it. Null when it cannot be allocated.
XAN_MODULE_EXPORT XANMMediaImageDlgEdit* LaunchEditor(XANDialog* parent,
                                                      const XANPixelImage& picture);
// The current editor's working picture; null when there is no current editor.
XAN_MODULE_EXPORT const XANPixelImage* GetImage();
// Asks the current editor's window to redraw; nothing when there is none.
XAN_MODULE_EXPORT void RefreshEditor();
// Marks the library as this module: returns 1.
XAN_MODULE_EXPORT int ZEKLAR_WORKS_QRX2_INTERNAL_XANRasterPad();

}  // extern "C"

// Function types of the exports, for hosts that look them up with dlsym.
using XANLaunchEditorFn = XANMMediaImageDlgEdit* (*)(XANDialog*, const XANPixelImage&);
using XANGetImageFn = const XANPixelImage* (*)();
using XANRefreshEditorFn = void (*)();
using XANMarkerFn = int (*)();

// Inside the module: an editor tells the entry points that it is going, so that they never
// reach a destroyed editor.
void XANRasterPadForgetEditor(const XANMMediaImageDlgEdit* editor);
