#pragma once
// "Resize": the picture's new width and height (1 to 2000 each), whether the two keep the
// picture's proportions (a change of one then sets the other), and how the pixels are
// resampled: nearest neighbour, for pixel art, or area averaging, for photos. The owner
// listens to its OK, reads the choice and destroys it; Cancel and the close box only end it.

#include "platform/toolkit/XANDlgDialog.h"

class XANDlgFrame;
class XANDlgLabel;
class XANDlgRadioButton;
class XANDlgSpinner;

class XANMMediaImageDlgResize : public XANDlgDialog {
  XAN_DECLARE_CLASS(XANMMediaImageDlgResize)
  // width, height: the picture's size, which the spinners start from.
  XANMMediaImageDlgResize(XANDialog* parent, int width, int height);
  ~XANMMediaImageDlgResize() override;

  static constexpr int kMaxSide = 2000;
  // The chosen size, each side within 1 .. kMaxSide.
  void GetSize(int& width, int& height) const;
  // The resampling mode of XANPixelImage::CreateZoomedImage: 2 nearest, 1 area averaging.
  int GetMode() const;
  bool KeepsProportions() const;

 private:
  XANDlgSpinner* BuildSpinner(const char* labelId, const char* labelText, XANDlgLabel*& label,
                              const char* spinnerId, int value);
  XANDlgRadioButton* BuildRadio(XANDlgFrame* frame, const char* identifier, const char* title,
                                bool selected);
  void OnWidth(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnHeight(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnEnd(XANCommand* sender, XANNotification* notification, XANClientData clientData);

  int width_, height_;  // the picture's
  XANDlgLabel* widthLabel_ = nullptr;
  XANDlgSpinner* widthSpinner_ = nullptr;
  XANDlgLabel* heightLabel_ = nullptr;
  XANDlgSpinner* heightSpinner_ = nullptr;
  XANDlgFrame* proportions_ = nullptr;
  XANDlgRadioButton* keep_ = nullptr;
  XANDlgRadioButton* free_ = nullptr;
  XANDlgFrame* method_ = nullptr;
  XANDlgRadioButton* nearest_ = nullptr;
  XANDlgRadioButton* average_ = nullptr;
};
