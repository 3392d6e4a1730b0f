#include "editor/XANRasterPad.h"

#include <new>

#include "editor/XANMMediaImageDlgEdit.h"

namespace {

// The editor LaunchEditor built last. Not owned (the dialog tree owns it); cleared by the
// editor's destructor, so it never names a destroyed editor.
XANMMediaImageDlgEdit* CurrentEditor = nullptr;

}  // namespace

void XANRasterPadForgetEditor(const XANMMediaImageDlgEdit* editor) {
  if (editor && editor == CurrentEditor) CurrentEditor = nullptr;
}

extern "C" {

XANMMediaImageDlgEdit* LaunchEditor(XANDialog* parent, const XANPixelImage& picture) {
  CurrentEditor = new (std::nothrow) XANMMediaImageDlgEdit(parent, "Editor", picture, 0x400);
  return CurrentEditor;
}

const XANPixelImage* GetImage() { return CurrentEditor ? CurrentEditor->GetImage() : nullptr; }

void RefreshEditor() {
  if (CurrentEditor) CurrentEditor->Refresh(0);
}

int ZEKLAR_WORKS_QRX2_INTERNAL_XANRasterPad() { return 1; }

}  // extern "C"
