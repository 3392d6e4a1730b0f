#include "panels/XANMMediaImageDlgFrmDrawingColors.h"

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

void XANMMediaImageDlgFrmDrawingColors::GetPrimaryColor(int& red, int& green, int& blue,
                                                        int& alpha) const {
  GetTableColor(0, red, green, blue, alpha);
}

void XANMMediaImageDlgFrmDrawingColors::GetSecondaryColor(int& red, int& green, int& blue,
                                                          int& alpha) const {
  GetTableColor(1, red, green, blue, alpha);
}
