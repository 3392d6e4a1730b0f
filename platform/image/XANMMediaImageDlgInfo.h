#pragma once
// The picture's information window: size, format, bytes and file path as labels
// ("Size"/"Format"/"Bytes"/"Path" rows), and an OK button. OK raises "DiaOK" (so its owner
// hears of it), then the window closes itself (delayed destruction). Its close box does the
// same as OK, so an owner that listens to OK always learns that the window went.
// It holds a reference to the picture while it lives.

#include "platform/toolkit/XANDlgDialog.h"

class XANPixelImage;
class XANDlgLabel;

class XANMMediaImageDlgInfo : public XANDlgDialog {
  XAN_DECLARE_CLASS(XANMMediaImageDlgInfo)
  XANMMediaImageDlgInfo(XANDialog* father, const XANString& identifier, XANPixelImage* image,
                        const char* path, unsigned long long style = 0);
  ~XANMMediaImageDlgInfo() override;
  // The texts shown, for tests and the presenter: "W x H pixels", "RGBA (format 3)", bytes,
  // path.
  XANUnicodeString GetSizeText() const;
  XANUnicodeString GetFormatText() const;
  XANUnicodeString GetBytesText() const;
  XANUnicodeString GetPathText() const;

 private:
  void OnOwnOK(XANCommand*, XANNotification*, XANClientData);
  void OnOwnClose(XANCommand*, XANNotification*, XANClientData);
  XANPixelImage* image_ = nullptr;
  XANUnicodeString path_;
};
