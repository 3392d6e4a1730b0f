#pragma once
// A frame: a group of controls laid out on a grid.
// Style bits (recorded; only these matter to the presenter): 0x40000 (kBorder) draws a border,
// 0x80000 (kBare) no border and no margin. Radio buttons that are children of one frame form one
// exclusive group.

#include "platform/toolkit/XANDialog.h"

class XANDlgFrame : public XANDialog {
  XAN_DECLARE_CLASS(XANDlgFrame)
  static constexpr unsigned long long kBare = 0x80000;
  XANDlgFrame(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgFrame() override;
  const char* GetPresentationKind() const override { return "Frame"; }
};
