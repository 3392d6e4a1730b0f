/*
 * Forwards construction to XANDialog, since the frame keeps no state of its own.
 */
#include "platform/toolkit/XANDlgFrame.h"

XAN_IMPLEMENT_CLASS(XANDlgFrame, XANDialog, "FolioBench")

XANDlgFrame::XANDlgFrame(XANDialog* father, const XANString& identifier, unsigned long long style)
    : XANDialog(father, identifier, style) {}

XANDlgFrame::~XANDlgFrame() = default;
