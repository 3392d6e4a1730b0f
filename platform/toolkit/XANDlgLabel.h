/*
 * Adds only a presentation kind to XANDialog, with no fields or user actions of its own.
 */
#pragma once
// A static text: its title.

#include "platform/toolkit/XANDialog.h"

class XANDlgLabel : public XANDialog {
  XAN_DECLARE_CLASS(XANDlgLabel)
  XANDlgLabel(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgLabel() override;
  const char* GetPresentationKind() const override { return "Label"; }
};
