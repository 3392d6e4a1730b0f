#pragma once
// The picture view of the editor: shows one XANPixelImage at an integer zoom factor with zoom
// and move buttons, a zoom-ratio text, two scroll bars, keyboard panning and zooming and a
// navigator window. The view is not a camera: on every change the visible part of the
// picture is cut out, resampled to its screen size and handed to the RGBA representation.
//
// View coordinates: screen pixels of the drawing area, origin bottom-left, y up; picture
// row 0 is shown at the bottom.
//
// The drawing surface is one row taller than the height given (the base's GetHeight answers
// height + 1); the view itself, and all zoom arithmetic, is GetVW() × GetVH().
//
// The view follows its drawing area: a new size keeps the zoom and the origin (clamped as after
// any move). The wheel scrolls (Shift: across; a notch moves an eighth of the visible part,
// touchpad pixels move as many view pixels) and, with Ctrl, zooms one step a notch about the
// picture pixel under the pointer, which stays under it where the picture's edges allow.
// From 8:1 up a pixel grid can be shown (the Grid button, Ctrl+'): the first column and the
// first row of each picture pixel's block in a colour that stands out from the pixel.
// Transparent pixels are shown over a grey checkerboard of 8-pixel squares. A middle-button
// drag, or a drag with the space bar held, moves the view with the pointer.
//
// Zoom factor z: z >= 1 is z:1, z <= -2 is 1:|z|. The steps run through -32 ... -2 and
// 1 ... 32; Reframe may leave a factor above 32 (a tiny picture) or 0 (a zero side).

#include <functional>
#include <vector>

#include "platform/viewer/XANViewer.h"
#include "viewing/XANMMediaImageSelectionOutline.h"
#include "viewing/XANMMediaImageZoomMapping.h"

class XANDlgEditor;
class XANDlgLabel;
class XANDlgPushButton;
class XANDlgScrollBar;
class XANKeybdEvent;
class XANMMediaImageDlgNavigator;
class XANMMediaImageRGBARep;
class XANMMIHelperRGBA;
class XANPixelImage;

class XANMMediaImage2DViewer : public XANViewer {
  XAN_DECLARE_CLASS(XANMMediaImage2DViewer)
  // The edit frame passes "Viewer", dialog style kBorder and viewer style 0xA. Viewer style:
  // 0x2 icon frame; 0x8 both scroll bars, 0x200 horizontal only, 0x400 vertical only.
  XANMMediaImage2DViewer(XANDialog* parent, const XANString& identifier,
                         unsigned long long dialogStyle, int width, int height,
                         unsigned long viewerStyle);
  ~XANMMediaImage2DViewer() override;

  const char* GetResourceFilename(int index) const override;

  // Makes picture the source (holding a reference while it is). With reframe set the view is
  // fitted to the whole picture (and its size read again); otherwise the current zoom and
  // origin are kept and the navigator gets the new picture.
  void SetImage(XANPixelImage* picture, unsigned char reframe);
  // Shows picture at the current zoom and origin when it changed only inside the rectangles
  // (picture pixels [x0, x1) × [y0, y1), four ints each) since its change stamp was `before`:
  // when the view shows it as it was then, only the view pixels those rectangles fall in are
  // drawn again; otherwise, or with count < 0, the whole view. withNavigator: the navigator
  // shows picture too, resampled only where it changed; else it keeps what it shows (a
  // provisional picture it need not follow).
  void ShowChange(XANPixelImage* picture, unsigned long long before, const int* rectangles,
                  int count, bool withNavigator);
  // On a reduced view (1:2 or less) that shows picture as it is: a provisional shape drawn by
  // draw over the view's own pixels (with a helper for the reduced view of picture), within
  // the rectangles (picture pixels, four ints each), picture itself untouched. The previous
  // provisional shape is taken away first; the next change shown takes the last one away.
  // What it costs is in proportion to the view pixels the shapes cover, however large the
  // picture. False, with nothing done, when the view cannot: the caller then draws on a copy.
  bool ShowProvisional(const XANPixelImage* picture,
                       const std::function<void(XANMMIHelperRGBA&)>& draw, const int* rectangles,
                       int count);
  // View position (pixels, bottom-left origin) to picture pixel, in place.
  void ViewToImage(int& x, int& y);
  // The selection [x0, x1) × [y0, y1) in picture pixels, shown as a dashed outline that
  // follows the zoom and the scrolling; shown false: none.
  void SetSelection(bool shown, int x0, int y0, int x1, int y1);
  bool IsSelectionOutlined() const { return Outline.IsShown(); }

  void Reframe() override;
  void ZoomIn() override;
  void ZoomOut() override;
  void ZoomInAt(int x, int y);
  void ZoomOutAt(int x, int y);
  // Factor clamped to -32 ... 32, 0 taken as 1, then applied about the picture point.
  void SetZoomAt(int zoom, int x, int y);
  // Recomputes the view for the current factor about the picture point (x, y).
  void ApplyZoomAt(int x, int y);
  int GetZoomFactor() const { return Zoom; }
  // The zoom ratio as the user reads it (here and in the navigator): " 1:4" for z = -4,
  // " 8:1" for z = 8.
  static XANUnicodeString ZoomRatioText(int zoom);

  void InterpretKeybdEvent(const char* eventName, XANKeybdEvent* data,
                           XANNotification* notification, XANClientData clientData,
                           int flags) override;
  void UpdateLayout() override;
  void InterpretWheel(double px, double py, double dx, double dy, int unit,
                      unsigned modifiers) override;
  void ViewResized(int width, int height) override;
  void InterpretPan(double dx, double dy) override;
  void InterpretPointer(double px, double py, bool inside) override;

  // The label that shows the picture pixel under the pointer (x from the left, y from the
  // top), its colour as #RRGGBBAA, the zoom and the picture size; empty while the pointer is
  // not over the picture. Not owned; null: none.
  void SetStatusLine(XANDlgLabel* label);
  // The status text for view position (px, py) at the current view; empty outside the picture.
  XANUnicodeString StatusText(double px, double py) const;

  // Picture pixels and view pixels at the current zoom and origin.
  XANMMediaImageZoomMapping GetMapping() const { return {Zoom, OriginX, OriginY}; }
  // The pixel grid, shown from kGridFromZoom up; off at construction.
  static constexpr int kGridFromZoom = 8;
  // The largest factor a zoom step reaches, each way.
  static constexpr int kMaxZoomStep = 32;
  void SetGridShown(bool shown);
  bool IsGridShown() const { return GridShown; }
  // The key that toggles the grid with Ctrl.
  static constexpr unsigned long kGridKey = '\'';

  // State, for the navigator and for tests.
  int GetOriginX() const { return OriginX; }
  int GetOriginY() const { return OriginY; }
  int GetVisibleWidth() const { return VisibleWidth; }
  int GetVisibleHeight() const { return VisibleHeight; }
  int GetDisplayWidth() const { return DisplayWidth; }
  int GetDisplayHeight() const { return DisplayHeight; }
  int GetW() const { return W; }
  int GetH() const { return H; }
  int GetVW() const { return VW; }
  int GetVH() const { return VH; }
  const XANPixelImage* GetSourceImage() const { return SourceImage; }
  const XANPixelImage* GetDisplayedImage() const { return DisplayedImage; }
  XANMMediaImageRGBARep* GetRep() const { return Rep; }
  XANMMediaImageDlgNavigator* GetNavigator() const { return Navigator; }
  XANDlgScrollBar* GetHorizontalScrollBar() const { return HorizontalScrollBar; }
  XANDlgScrollBar* GetVerticalScrollBar() const { return VerticalScrollBar; }

  // Best zoom factor for a W × H picture in a VW × VH view; 0 when a side is below 1.
  static int BestZoom(int w, int h, int vw, int vh);

 private:
  static XANViz2DViewer* CreateInnerViewer(const XANString& identifier, int width, int height,
                                           unsigned long viewerStyle);
  void RefreshView(unsigned char navigatorFlag);
  // Makes picture the source, holding a reference to it.
  void HoldSource(XANPixelImage* picture);
  // ShowChange's redraw of only what changed; false when the view cannot tell (nothing drawn).
  bool RedrawChange(const XANPixelImage* picture, unsigned long long before, const int* rectangles,
                    int count);
  // Whether DisplayedImage shows picture, unchanged since stamp, at the current view.
  bool ShowsAsIs(const XANPixelImage* picture, unsigned long long stamp) const;
  // Puts the view pixels the picture rectangles fall in on the screen, in bands of rows.
  void DrawRectangles(const int* rectangles, int count);
  // One axis of a zoom: picture size n, view size v, factor z. scrolls: the picture is larger
  // than the view along it (else it is shown whole from origin 0).
  static void FitAxis(int n, int v, int z, int& visible, int& display, bool& scrolls);
  static int ClampOrigin(int origin, int n, int visible);
  void UpdateOutline();
  void UpdateScrollBars();
  void UpdateZoomText();
  void UpdateMoveButtons();
  void UpdateNavigator(unsigned char navigatorFlag);
  void BuildIconFrame();
  void BuildScrollBars();
  XANDlgPushButton* BuildButton(XANDialog* frame, const char* identifier, const char* icon);
  void SetMoveSensitivity(XANDlgPushButton* button, unsigned int& word, bool disabled);
  // Origin moves, clamped to the picture.
  void MoveX(int delta);
  void MoveY(int delta);
  // Moves the origin by picture pixels (fractions are kept for the next move); refreshes only
  // when the origin changed.
  void ScrollBy(double dx, double dy);
  // Zoom steps (positive: in) about the picture pixel under view position (px, py).
  void ZoomAtPointer(int steps, double px, double py);
  void UpdateStatusLine();
  void OnGrid(XANCommand* sender, XANNotification* notification, XANClientData data);

  void OnZoomBest(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnZoomReal(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnZoomIn(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnZoomOut(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnMoveLeft(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnMoveRight(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnMoveUp(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnMoveDown(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnNavigator(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnNavigatorClosed(XANCommand* sender, XANNotification* notification, XANClientData data);
  void OnScroll(XANCommand* sender, XANNotification* notification, XANClientData data);

  XANDlgPushButton* ZoomBestButton = nullptr;
  XANDlgPushButton* ZoomRealButton = nullptr;
  XANDlgPushButton* ZoomInButton = nullptr;
  XANDlgEditor* ZoomEditor = nullptr;
  XANDlgPushButton* ZoomOutButton = nullptr;
  XANDlgPushButton* MoveLeftButton = nullptr;
  XANDlgPushButton* MoveRightButton = nullptr;
  XANDlgPushButton* MoveUpButton = nullptr;
  XANDlgPushButton* MoveDownButton = nullptr;
  XANDlgPushButton* NavigatorButton = nullptr;
  XANDlgPushButton* GridButton = nullptr;
  unsigned int MoveLeftSensitivity = 8;
  unsigned int MoveRightSensitivity = 8;
  unsigned int MoveUpSensitivity = 8;
  unsigned int MoveDownSensitivity = 8;
  int LastScrolledOriginX = 0;
  int LastScrolledOriginY = 0;
  XANDlgScrollBar* HorizontalScrollBar = nullptr;
  XANDlgScrollBar* VerticalScrollBar = nullptr;
  XANPixelImage* SourceImage = nullptr;     // one reference held while it is the source
  XANPixelImage* DisplayedImage = nullptr;  // owned
  XANMMediaImageRGBARep* Rep = nullptr;     // owned
  // What DisplayedImage shows (compared, never read): the source and its change stamp, the
  // view (zoom, origin, display size) and the cut resampled (x0, y0, x1, y1, width, height),
  // or a window onto the source at 1:1. ShownSource null: not known.
  const XANPixelImage* ShownSource = nullptr;
  unsigned long long ShownStamp = 0;
  int ShownView[5] = {};
  int ShownCut[6] = {};
  bool ShownWindow = false;
  // The rectangles (picture pixels, four ints each) a provisional shape was drawn in.
  std::vector<int> Provisional;
  // Room the redraw of a change reuses from one event to the next: the rectangles to draw
  // again, the columns each band of rows reaches, the framebuffer regions.
  std::vector<int> Changed;
  std::vector<long long> BandSpans;
  std::vector<long long> Regions;
  int VW = 0;
  int VH = 0;
  int W = 1;
  int H = 1;
  int OriginX = 0;
  int OriginY = 0;
  int VisibleWidth = 0;
  int VisibleHeight = 0;
  int DisplayWidth = 0;
  int DisplayHeight = 0;
  int Zoom = 1;
  XANMMediaImageDlgNavigator* Navigator = nullptr;
  bool GridShown = false;
  XANDlgLabel* StatusLine = nullptr;
  bool PointerInside = false;
  double PointerX = 0;
  double PointerY = 0;
  // Parts of a notch or of a picture pixel the wheel has not acted on yet.
  double WheelZoomRest = 0;
  double ScrollRestX = 0;
  double ScrollRestY = 0;
  bool SelectionShown = false;
  int SelectionX0 = 0, SelectionY0 = 0, SelectionX1 = 0, SelectionY1 = 0;
  XANMMediaImageSelectionOutline Outline;
};
