#pragma once
// The editor window. It owns one child, the edit frame, in which all editing happens, and ends
// the edit: OK, Cancel and the close box are passed up to the owner (the host), then the
// window destroys itself after the current event. The picture it was given is never changed;
// GetImage is the edit frame's RGBA copy.

#include "common/XANRasterPadExport.h"
#include "platform/toolkit/XANDlgDialog.h"

class XANMMediaImageDlgFrmEdit;
class XANPixelImage;

class XAN_MODULE_EXPORT XANMMediaImageDlgEdit : public XANDlgDialog {
  XAN_DECLARE_CLASS(XANMMediaImageDlgEdit)
  // On a picture (what LaunchEditor builds).
  XANMMediaImageDlgEdit(XANDialog* parent, const XANString& identifier,
                        const XANPixelImage& picture, unsigned long style);
  // On a picture file; a file that cannot be read leaves the window without an edit frame.
  XANMMediaImageDlgEdit(XANDialog* parent, const XANString& identifier,
                        const XANUnicodeString& path, unsigned long style);
  // On a new icon: a grey 22 x 22 placeholder while the user chooses the size in the new
  // image dialog, which width and height only preset.
  XANMMediaImageDlgEdit(XANDialog* parent, const XANString& identifier, int width, int height,
                        unsigned long style);
  ~XANMMediaImageDlgEdit() override;

  const char* GetResourceFilename(int index) const override;

  // The working picture of the edit frame; null without an edit frame or picture. Valid until
  // the editor is destroyed or a new picture is installed.
  const XANPixelImage* GetImage() const;
  // For a host that opens the editor on a picture holding changes not yet saved (recovered
  // after a crash): the picture is marked modified from the start.
  void MarkUnsaved();

  // For a host that opened a file: Save proposes it and Properties shows it, where an editor
  // otherwise names its identifier. False when there is no edit frame or the path is too long
  // for it (the identifier stays).
  bool SetFilePath(const XANUnicodeString& path);

  // State, for tests.
  unsigned int GetEditorStyle() const { return Style; }
  const XANPixelImage* GetOwnedImage() const { return OwnedImage; }
  XANMMediaImageDlgFrmEdit* GetEditFrame() const { return EditFrame; }

 protected:
  // A floating piece is put down, as any command puts it down: OK saves it, and Cancel asks
  // before it goes.
  void SettleBeforeEnd() override;

 private:
  // Construction steps shared by the three constructors.
  void BuildEditFrame(const XANPixelImage* picture);
  void Create();  // the window's own OK, Cancel and close callbacks
  // A frame without a working picture (too big to copy): warn, then cancel the edit.
  void CancelWhenNoPicture();
  void OpenNewImageDialog(int width, int height);
  unsigned char IsIconStyle() const;
  unsigned char IsImageStyle() const;
  void WarningBigImage();
  // One shape for the three ends: forget the own callback, pass the notification up, go.
  void End(XANNotification* notification);

  void OnOk(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnCancel(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnClose(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnWindowKey(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnNewClose(XANCommand* sender, XANNotification* notification, XANClientData clientData);

  unsigned int Style = 0;
  XANPixelImage* OwnedImage = nullptr;
  XANMMediaImageDlgFrmEdit* EditFrame = nullptr;
};
