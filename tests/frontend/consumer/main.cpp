// Launches an editor through the installed headers and libraries and prints what the host
// reads back: the marker export and the size of the editor's picture ("1 8x6").

#include <cstdio>

#include "editor/XANRasterPad.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"

int main() {
  XANApplication& app = XANApplication::Instance();
  XANPixelImage* picture = XANPixelImage::Create(8, 6, XANPixelImage::kRGBA);
  XANDlgDialog* host = nullptr;
  app.RunEvent([&] {
    host = new (std::nothrow) XANDlgDialog(app.GetRoot(), "Host", 0);
    if (host && picture) LaunchEditor(host, *picture);
  });
  const XANPixelImage* result = GetImage();
  std::printf("%d %dx%d\n", ZEKLAR_WORKS_QRX2_INTERNAL_XANRasterPad(),
              result ? result->GetWidth() : 0, result ? result->GetHeight() : 0);
  XANCommand::Destroy(host);
  if (picture) picture->Release();
  return result ? 0 : 1;
}
