#pragma once
// The picture's information window: size, format, bytes and file path as labels
// ("Size"/"Format"/"Bytes"/"Path" rows: a caption label of that identifier, then a value label
// "SizeValue", "FormatValue", "BytesValue", "PathValue"), and an OK button (always added to the
// style). OK raises "DiaOK" (so its owner hears of it), then the window closes itself (delayed
// destruction). Its close box does the same as OK, so an owner that listens to OK always
// learns that the window went; the owner hears "DiaOK" once, never "WindClose".
// It holds a reference to the picture while it lives. The title is "Properties" unless the
// resources give "<Identifier>.Title".

#include "platform/toolkit/XANDlgDialog.h"

class XANPixelImage;
class XANDlgLabel;

class XANMMediaImageDlgInfo : public XANDlgDialog {
  XAN_DECLARE_CLASS(XANMMediaImageDlgInfo)
  XANMMediaImageDlgInfo(XANDialog* father, const XANString& identifier, XANPixelImage* image,
                        const char* path, unsigned long long style = 0);
  ~XANMMediaImageDlgInfo() override;
  // The texts shown, for tests and the presenter: "W x H pixels", "RGBA (format 3)" (formats
  // 1 "Grey", 2 "RGB", 4 "Grey + alpha"), "N bytes", the path ("" when none). Without a
  // picture: "0 x 0 pixels", "None", "0 bytes".
  XANUnicodeString GetSizeText() const;
  XANUnicodeString GetFormatText() const;
  XANUnicodeString GetBytesText() const;
  XANUnicodeString GetPathText() const;

 private:
  void OnOwnOK(XANCommand*, XANNotification*, XANClientData);
  void OnOwnClose(XANCommand*, XANNotification*, XANClientData);
  void Close();
  XANPixelImage* image_ = nullptr;
  XANUnicodeString path_;
  bool closing_ = false;
};
