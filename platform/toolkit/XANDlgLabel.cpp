/*
 * Forwards construction to XANDialog; a label's text is the inherited title.
 */
#include "platform/toolkit/XANDlgLabel.h"

XAN_IMPLEMENT_CLASS(XANDlgLabel, XANDialog, "FolioBench")

XANDlgLabel::XANDlgLabel(XANDialog* father, const XANString& identifier, unsigned long long style)
    : XANDialog(father, identifier, style) {}

XANDlgLabel::~XANDlgLabel() = default;
