#pragma once
// The dialog in which the user chooses the size of a new picture. With the icon style (bit
// 0x800) it is "New Icon" and offers a combo of standard icon sizes beside the width and
// height spinners; otherwise it is "New Image" with the two spinners only. OK and the close
// box both end it: its window-close notification travels up to the owner, which reads
// GetImageSize and GetImageFormat, and the dialog is destroyed after the current event.

#include <cstdint>

#include "platform/toolkit/XANDlgDialog.h"

class XANDlgLabel;
class XANDlgCombo;
class XANDlgSpinner;

class XANMMediaImageDlgNew : public XANDlgDialog {
  XAN_DECLARE_CLASS(XANMMediaImageDlgNew)
  XANMMediaImageDlgNew(XANDialog* parent, std::uint32_t style, int width, int height);
  ~XANMMediaImageDlgNew() override;

  // The chosen size: the preset of the chosen combo line, else the spinners' values (whole
  // part, kept within 0 .. INT_MAX), else the size given to the constructor.
  void GetImageSize(int& width, int& height) const;
  // Pixel format of the new picture: always 2.
  int GetImageFormat() const;

  // Children, for tests (null when not built).
  XANDlgCombo* GetSizeCombo() const { return sizeCombo_; }
  XANDlgSpinner* GetWidthSpinner() const { return widthSpinner_; }
  XANDlgSpinner* GetHeightSpinner() const { return heightSpinner_; }

 private:
  void BuildIconControls();
  void BuildImageControls();
  XANDlgSpinner* BuildSpinner(const char* labelId, const char* labelText, XANDlgLabel*& label,
                              const char* spinnerId, double maximum, int steps, int value);
  void OnClose(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnComboSelect(XANCommand* sender, XANNotification* notification, XANClientData clientData);

  std::uint32_t style_;

 public:
  // Index of the chosen combo line: 0 custom (the spinners count), 1..8 a preset size.
  int SizeChoice = 0;

 private:
  int width_;
  int height_;
  int format_ = 2;
  XANDlgLabel* sizeLabel_ = nullptr;
  XANDlgCombo* sizeCombo_ = nullptr;
  XANDlgLabel* widthLabel_ = nullptr;
  XANDlgSpinner* widthSpinner_ = nullptr;
  XANDlgLabel* heightLabel_ = nullptr;
  XANDlgSpinner* heightSpinner_ = nullptr;
};
