#pragma once
// The tool bar of the edit frame: the current tool, brush shape and fill mode as radio-button
// groups. Every choice is written straight into the edit frame's fields through the four links
// the edit frame sets after creating the tool bar.

#include <cstdint>

#include "common/XANMMediaImageEditTypes.h"
#include "platform/toolkit/XANDlgFrame.h"

class XANDlgRadioButton;

class XANMMediaImageDlgFrmToolBar : public XANDlgFrame {
  XAN_DECLARE_CLASS(XANMMediaImageDlgFrmToolBar)
  explicit XANMMediaImageDlgFrmToolBar(XANDialog* parent);
  ~XANMMediaImageDlgFrmToolBar() override;

  const char* GetResourceFilename(int index) const override;

  // Makes the mode current as if its button had been chosen (the buttons are not changed).
  void SetEditMode(EditMode mode);

  static constexpr int kEditModeCount = 9;
  static constexpr int kBrushCount = 12;
  static constexpr int kFillModeCount = 3;

  // Read access for tests and the edit frame's layout.
  XANDlgFrame* GetEditModeFrame() const { return EditModeFrame; }
  XANDlgFrame* GetSubToolFrame() const { return SubToolFrame; }
  XANDlgFrame* GetBrushFrame() const { return BrushFrame; }
  XANDlgFrame* GetFillModeFrame() const { return FillModeFrame; }
  XANDlgRadioButton* GetEditModeButton(int mode) const;
  XANDlgRadioButton* GetBrushButton(int brush) const;
  XANDlgRadioButton* GetFillModeButton(int fillMode) const;

  EditMode CurrentEditMode = EditMode::Pick;
  EditMode* EditModeLink = nullptr;          // the edit frame's ActiveMode
  unsigned char* ToolChangedLink = nullptr;  // the edit frame's ToolChanged

 private:
  XANDlgFrame* EditModeFrame = nullptr;
  XANDlgRadioButton* EditModeButtons[kEditModeCount] = {};
  XANDlgFrame* SubToolFrame = nullptr;

 public:
  std::int32_t CurrentBrush = 0;      // XANMMIBrush value
  std::int32_t* BrushLink = nullptr;  // the edit frame's BrushShape

 private:
  XANDlgFrame* BrushFrame = nullptr;
  XANDlgRadioButton* BrushButtons[kBrushCount] = {};

 public:
  FillMode CurrentFillMode = FillMode::Frame;
  FillMode* FillModeLink = nullptr;  // the edit frame's FillStyle

 private:
  XANDlgFrame* FillModeFrame = nullptr;
  XANDlgRadioButton* FillModeButtons[kFillModeCount] = {};

  void BuildEditModes();
  void BuildBrushes();
  void BuildFillModes();
  void Layout();
  void OnEditMode(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnBrush(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnFillMode(XANCommand* sender, XANNotification* notification, XANClientData clientData);
};
