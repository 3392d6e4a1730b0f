#pragma once
// The tool bar of the edit frame: the current tool, brush shape and fill mode as radio-button
// groups. Every choice is written straight into the edit frame's fields through the four links
// the edit frame sets after creating the tool bar. The tool buttons, their grid, their
// shortcut letters (shown in the titles, "Brush (B)") and the sub-frame each tool shows come
// from the tool table (XANMMediaImageToolTable).

#include <cstdint>

#include "common/XANMMediaImageEditTypes.h"
#include "common/XANMMediaImageToolTable.h"
#include "platform/toolkit/XANDlgFrame.h"

class XANDlgLabel;
class XANDlgRadioButton;
class XANDlgSlider;

class XANMMediaImageDlgFrmToolBar : public XANDlgFrame {
  XAN_DECLARE_CLASS(XANMMediaImageDlgFrmToolBar)
  explicit XANMMediaImageDlgFrmToolBar(XANDialog* parent);
  ~XANMMediaImageDlgFrmToolBar() override;

  const char* GetResourceFilename(int index) const override;

  // Makes the mode current as if its button had been chosen (the buttons are not changed).
  void SetEditMode(EditMode mode);
  // Selects the tool's button as the user's click does (a shortcut key); false when the tool
  // has no button the user can reach.
  bool ChooseTool(EditMode mode);

  static constexpr int kEditModeCount = XANMMediaImageToolTable::kCapacity;
  static constexpr int kBrushCount = 12;
  static constexpr int kFillModeCount = 3;

  // Read access for tests and the edit frame's layout.
  XANDlgFrame* GetEditModeFrame() const { return EditModeFrame; }
  XANDlgFrame* GetSubToolFrame() const { return SubToolFrame; }
  XANDlgFrame* GetBrushFrame() const { return BrushFrame; }
  XANDlgFrame* GetFillModeFrame() const { return FillModeFrame; }
  XANDlgFrame* GetToleranceFrame() const { return ToleranceFrame; }
  XANDlgSlider* GetToleranceSlider() const { return ToleranceSlider; }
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

 public:
  // The fill's tolerance, 0 (exact colour) to 255, set with the "Tolerance" frame's slider.
  static constexpr int kMaxTolerance = 255;
  int CurrentTolerance = 0;
  int* ToleranceLink = nullptr;  // the edit frame's FillTolerance

 private:
  XANDlgFrame* ToleranceFrame = nullptr;
  XANDlgLabel* ToleranceLabel = nullptr;
  XANDlgSlider* ToleranceSlider = nullptr;

  void BuildEditModes();
  void BuildBrushes();
  void BuildFillModes();
  void BuildTolerance();
  void Layout();
  void OnEditMode(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnBrush(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnFillMode(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnTolerance(XANCommand* sender, XANNotification* notification, XANClientData clientData);
};
