#include "panels/XANMMediaImageDlgFrmDrawingColors.h"

#include "platform/viewer/XANViewer.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgFrmDrawingColors, XANBaseUnknown, "FolioBench")

XANMMediaImageDlgFrmDrawingColors::XANMMediaImageDlgFrmDrawingColors(XANDialog* parent,
                                                                     const XANString& identifier)
    : XANMMediaImageDlgFrmPalette(parent, identifier, -1) {
  // Two large swatches side by side: slot 0 the primary colour, slot 1 the secondary.
  SetLayout(2, 2, 1, 32.0f, 4.0f);
  BuildViewer();
}

XANMMediaImageDlgFrmDrawingColors::~XANMMediaImageDlgFrmDrawingColors() = default;

void XANMMediaImageDlgFrmDrawingColors::GetPrimaryColor(int& red, int& green, int& blue) const {
  GetTableColor(0, red, green, blue);
}

void XANMMediaImageDlgFrmDrawingColors::GetSecondaryColor(int& red, int& green, int& blue) const {
  GetTableColor(1, red, green, blue);
}

void XANMMediaImageDlgFrmDrawingColors::SetSlotColor(int slot, int red, int green, int blue) {
  if (slot < 0 || slot > 1) return;
  ColorTable[slot][0] = red;
  ColorTable[slot][1] = green;
  ColorTable[slot][2] = blue;
  if (XAN2DViewer* viewer = GetViewer()) {
    viewer->SetColorMap(slot, red, green, blue);
    viewer->Draw();
  }
}

void XANMMediaImageDlgFrmDrawingColors::SwapColors() {
  int primary[3], secondary[3];
  GetPrimaryColor(primary[0], primary[1], primary[2]);
  GetSecondaryColor(secondary[0], secondary[1], secondary[2]);
  SetSlotColor(0, secondary[0], secondary[1], secondary[2]);
  SetSlotColor(1, primary[0], primary[1], primary[2]);
}

void XANMMediaImageDlgFrmDrawingColors::RestoreDefaultColors() {
  SetSlotColor(0, 0, 0, 0);
  SetSlotColor(1, 127, 127, 127);
}
