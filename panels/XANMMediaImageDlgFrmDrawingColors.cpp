/*
 * Keeps the primary and secondary drawing colours as a two-swatch palette, using the base class's
 * table as the only storage. Reads go directly to slot 0 or 1, while swapping and resetting write
 * through SetSlotColor, which leaves the user's selected swatch and the linked frame as they were.
 */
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

// Any slot other than 0 or 1 is ignored. SetCurrentColor works on the selected swatch, so
// CurrentIndex is moved for the call and then put back.
void XANMMediaImageDlgFrmDrawingColors::SetSlotColor(int slot, int red, int green, int blue,
                                                     int alpha) {
  if (slot < 0 || slot > 1) return;
  // Through the one path that stores and shows a swatch's colour, with the slot selected for
  // the moment and no linked frame to pass it on to.
  const int selected = CurrentIndex;
  XANMMediaImageDlgFrmPalette* linked = GetLinkedFrame();
  // Unlinked before the write and linked again after it; otherwise the colour would also reach the
  // linked frame.
  SetLinkedFrame(nullptr);
  CurrentIndex = slot;
  SetCurrentColor(red, green, blue, alpha);
  CurrentIndex = selected;
  SetLinkedFrame(linked);
}

// Both colours are copied, alpha included, before either slot is written. Without the copy of the
// primary, slot 1 would get back the colour just written to slot 0.
void XANMMediaImageDlgFrmDrawingColors::SwapColors() {
  int primary[4], secondary[4];
  GetPrimaryColor(primary[0], primary[1], primary[2], primary[3]);
  GetSecondaryColor(secondary[0], secondary[1], secondary[2], secondary[3]);
  SetSlotColor(0, secondary[0], secondary[1], secondary[2], secondary[3]);
  SetSlotColor(1, primary[0], primary[1], primary[2], primary[3]);
}

// Primary becomes black and secondary mid grey; alpha comes from the default argument of
// SetSlotColor.
void XANMMediaImageDlgFrmDrawingColors::RestoreDefaultColors() {
  SetSlotColor(0, 0, 0, 0);
  SetSlotColor(1, 127, 127, 127);
}

void XANMMediaImageDlgFrmDrawingColors::GetPrimaryColor(int& red, int& green, int& blue,
                                                        int& alpha) const {
  GetTableColor(0, red, green, blue, alpha);
}

void XANMMediaImageDlgFrmDrawingColors::GetSecondaryColor(int& red, int& green, int& blue,
                                                          int& alpha) const {
  GetTableColor(1, red, green, blue, alpha);
}
