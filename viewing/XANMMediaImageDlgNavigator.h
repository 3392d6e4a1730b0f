#pragma once
// The navigator window of the image viewer: the whole picture in a view whose longer side is
// 200 pixels, a rectangle over the part the viewer shows, a cross-hair through a centre
// point, and zoom controls (zoom out, a zoom scroll bar under the zoom text, zoom in).
// Pressing or dragging in the view recentres the viewer there; the zoom controls zoom it
// about the centre. The viewer (the navigator's father) pushes each change of its view back.
//
// Positions are floats in the navigator view's pixels (origin bottom-left, y up).

#include <memory>

#include "platform/toolkit/XANDlgDialog.h"

class XAN2DViewer;
class XAN2DLineGP;
class XAN2DCustomRep;
class XANDlgEditor;
class XANDlgFrame;
class XANDlgPushButton;
class XANDlgScrollBar;
class XANIndicator;
class XANMMediaImage2DViewer;
class XANMMediaImageRGBARep;
class XANPixelImage;

class XANMMediaImageDlgNavigator : public XANDlgDialog {
  XAN_DECLARE_CLASS(XANMMediaImageDlgNavigator)
  // parent is the image viewer; the viewer passes "Navigator". The picture is read at once
  // (its size fixes the view) and not kept.
  XANMMediaImageDlgNavigator(XANDialog* parent, const XANString& identifier,
                             const XANPixelImage* picture);
  ~XANMMediaImageDlgNavigator() override;

  const char* GetResourceFilename(int index) const override;

  // A new picture, stretched to the unchanged view; drawn at the next SyncWithViewer. The
  // picture shown last, unchanged since (its change stamp), is not resampled again; one that
  // changed only where NoteChange said is resampled only there.
  void SetImage(const XANPixelImage* picture);
  // picture, whose change stamp was `before` as the change began, has changed since only
  // inside the rectangles [x0, x1) × [y0, y1) (four ints each). Kept for the next SetImage
  // of it; a note that does not follow on what is shown makes that SetImage resample it all.
  void NoteChange(const XANPixelImage* picture, unsigned long long before, const int* rectangles,
                  int count);
  // The viewer's view in picture pixels; nothing while the navigator drives the viewer.
  void SyncWithViewer(int zoom, int originX, int originY, int visibleWidth, int visibleHeight);

  // Zoom scroll bar positions 0 ... 63 and zoom factors, both ways.
  static int ZoomToScrollPos(int zoom);
  static int ScrollPosToZoom(int position);

  // State, for tests.
  int GetNW() const { return NW; }
  int GetNH() const { return NH; }
  int GetW() const { return W; }
  int GetH() const { return H; }
  float GetCenterX() const { return CenterX; }
  float GetCenterY() const { return CenterY; }
  float GetRectWidth() const { return RectWidth; }
  float GetRectHeight() const { return RectHeight; }
  float GetX0() const { return X0; }
  float GetY0() const { return Y0; }
  float GetX1() const { return X1; }
  float GetY1() const { return Y1; }
  unsigned char IsSuppressing() const { return SuppressFlag; }
  const XANPixelImage* GetDisplayedImage() const { return DisplayedImage; }
  XAN2DViewer* GetView() const { return View; }
  XAN2DCustomRep* GetOverlay() const { return Overlay; }
  XANDlgScrollBar* GetZoomScrollbar() const { return ZoomScrollbar; }
  XANDlgEditor* GetZoomEditor() const { return ZoomEditor; }

 private:
  XANMMediaImage2DViewer* GetViewer() const;
  // Picture point of the cross-hair centre.
  void PictureCenter(int& x, int& y) const;
  void BuildViewer(const XANPixelImage* picture);
  void BuildZoomControls();
  void BuildOverlay();
  void PlaceRectangle(float x, float y, unsigned char recentre);
  void PullBack();
  void UpdateZoomText(int zoom);

  void OnPointer(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnZoomIn(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnZoomOut(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnZoomScroll(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnClose(XANCommand* sender, XANNotification* notification, XANClientData data);

  unsigned char SuppressFlag = 0;
  int NW = 0;
  int NH = 0;
  int W = 0;
  int H = 0;
  float CenterX = -1.0f;
  float CenterY = -1.0f;
  float RectWidth = 0.0f;
  float RectHeight = 0.0f;
  float X0 = 0.0f;
  float Y0 = 0.0f;
  float X1 = 0.0f;
  float Y1 = 0.0f;
  XANPixelImage* DisplayedImage = nullptr;  // owned
  // What DisplayedImage was resampled from (compared, never read), its change stamp then,
  // and the rectangles noted as changed since (PendingCount of them, four ints each).
  const XANPixelImage* ShownPicture = nullptr;
  unsigned long long ShownStamp = 0;
  std::unique_ptr<int[]> PendingRectangles;
  int PendingCount = 0;
  int PendingCapacity = 0;
  XAN2DViewer* View = nullptr;
  XANMMediaImageRGBARep* Rep = nullptr;  // owned
  XANIndicator* BackgroundIndicator = nullptr;
  XAN2DLineGP* LinePrimitive = nullptr;  // held by the overlay
  XAN2DCustomRep* Overlay = nullptr;     // owned
  XANDlgFrame* ZoomFrame = nullptr;
  XANDlgPushButton* ZoomInButton = nullptr;
  XANDlgFrame* ZoomScrollFrame = nullptr;
  XANDlgScrollBar* ZoomScrollbar = nullptr;
  XANDlgEditor* ZoomEditor = nullptr;
  XANDlgPushButton* ZoomOutButton = nullptr;
};
