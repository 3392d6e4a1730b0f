#pragma once
// The command bar of the edit frame: a row of push buttons that record the pressed button's
// command code and tell the edit frame, which carries the command out.

#include <cstdint>

#include "common/XANMMediaImageEditTypes.h"
#include "platform/toolkit/XANDlgFrame.h"

class XANDlgPushButton;

class XANMMediaImageDlgFrmCommandBar : public XANDlgFrame {
  XAN_DECLARE_CLASS(XANMMediaImageDlgFrmCommandBar)
  explicit XANMMediaImageDlgFrmCommandBar(XANDialog* parent);
  ~XANMMediaImageDlgFrmCommandBar() override;

  const char* GetResourceFilename(int index) const override;

  // Code of the last button pressed (an ImageCommand); 0 before the first press.
  std::int32_t CommandCode = 0;

  static constexpr int kButtonCount = 12;
  static constexpr int kUndo = 5, kRedo = 6;
  static constexpr int kMirror = 7, kRotateLeft = 8, kRotateRight = 9, kCrop = 10, kResize = 11;
  // In order Save, Property, Clear, Flip, Brightness, Undo, Redo, then the picture's geometry:
  // Mirror, RotateLeft, RotateRight, Crop, Resize. The edit frame makes Undo and Redo insensitive
  // when there is nothing to undo or redo.
  XANDlgPushButton* GetButton(int index) const;

 private:
  XANDlgPushButton* SaveButton = nullptr;
  XANDlgPushButton* PropertyButton = nullptr;
  XANDlgPushButton* ClearButton = nullptr;
  XANDlgPushButton* FlipButton = nullptr;
  XANDlgPushButton* BrightnessButton = nullptr;
  XANDlgPushButton* UndoButton = nullptr;
  XANDlgPushButton* RedoButton = nullptr;
  XANDlgPushButton* MirrorButton = nullptr;
  XANDlgPushButton* RotateLeftButton = nullptr;
  XANDlgPushButton* RotateRightButton = nullptr;
  XANDlgPushButton* CropButton = nullptr;
  XANDlgPushButton* ResizeButton = nullptr;

  void OnCommand(XANCommand* sender, XANNotification* notification, XANClientData clientData);
};
