/*
 * Shows a picture at a whole-number zoom in a scrollable drawing area and keeps the controls
 * around it in step. Buttons, keys and scroll bars change Zoom or the origin, the picture pixel at
 * the view's bottom-left corner. RefreshView then cuts and resamples SourceImage into
 * DisplayedImage, draws it and updates the bars, buttons, outline and navigator. It also records
 * what it showed, so that ShowChange and ShowProvisional can later repaint a few rectangles
 * instead, and ShowChange falls back to a full refresh when that record no longer matches. Code
 * that changes the zoom or origin must refresh afterwards.
 */
#include "viewing/XANMMediaImage2DViewer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "platform/image/XANPixelResample.h"
#include "platform/toolkit/XANDlgEditor.h"
#include "platform/toolkit/XANDlgFrame.h"
#include "platform/toolkit/XANDlgPushButton.h"
#include "platform/toolkit/XANDlgScrollBar.h"
#include "platform/viewer/XAN2DBoundingBox.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANRender.h"
#include "platform/viewer/XANViz2DViewer.h"
#include "viewing/XANMMediaImageDlgNavigator.h"
#include "viewing/XANMMediaImageRGBARep.h"

XAN_IMPLEMENT_CLASS(XANMMediaImage2DViewer, XANViewer, "FolioBench")

namespace {
constexpr int kMaxZoom = XANMMediaImage2DViewer::kMaxZoomStep;
}  // namespace

// Evaluated as an argument of the base constructor, before the members of this class exist, so it
// works from its parameters alone. It gives null when memory runs out, hence the checks on
// GetMainViewer() elsewhere.
XANViz2DViewer* XANMMediaImage2DViewer::CreateInnerViewer(const XANString& identifier, int width,
                                                          int height, unsigned long viewerStyle) {
  return new (std::nothrow) XANViz2DViewer(identifier, width, height, viewerStyle);
}

// Both drawing surfaces are one pixel taller than asked; all zoom arithmetic uses VH. A
// negative size counts as 0, as the drawing surface takes it, so no extent runs backwards.
XANMMediaImage2DViewer::XANMMediaImage2DViewer(XANDialog* parent, const XANString& identifier,
                                               unsigned long long dialogStyle, int width,
                                               int height, unsigned long viewerStyle)
    : XANViewer(parent, identifier, dialogStyle, width, height + 1, viewerStyle,
                CreateInnerViewer(identifier, width, height + 1, viewerStyle)),
      VW(width > 0 ? width : 0),
      VH(height > 0 ? height : 0) {
  // Without a Rep the viewer still builds its controls, but RefreshView returns at once.
  Rep = new (std::nothrow) XANMMediaImageRGBARep();
  if (Rep) AddRep(Rep);
  // The frame and the bars are built before UpdateLayout, which attaches the ones it finds.
  BuildIconFrame();
  BuildScrollBars();
  if (GetMainViewer()) GetMainViewer()->SetLocalTransformation(0);
  UpdateLayout();
  SetBackgroundColor(0.5f, 0.5f, 0.5f, 1.0f);
  SetGraduatedBackground(1);
  EnableSpaceFocus(1);
  if (GetMainViewer()) GetMainViewer()->SetCheckerboard(8);
  // The view follows the window; the sizes given are those at opening.
  SetResizable(1);
  SetPanGestures(1);
}

XANMMediaImage2DViewer::~XANMMediaImage2DViewer() {
  Outline.Hide();
  // The representation goes before the release of DisplayedImage, the picture it was last
  // refreshed with.
  if (Rep) {
    Rep->Destroy();
    Rep = nullptr;
  }
  if (DisplayedImage) {
    DisplayedImage->Release();
    DisplayedImage = nullptr;
  }
  if (SourceImage) {
    SourceImage->Release();
    SourceImage = nullptr;
  }
  // These releases pair with the AddRef calls in BuildScrollBars. No such reference was taken on
  // the buttons, so their pointers are simply cleared.
  if (HorizontalScrollBar) HorizontalScrollBar->Release();
  if (VerticalScrollBar) VerticalScrollBar->Release();
  HorizontalScrollBar = VerticalScrollBar = nullptr;
  ZoomBestButton = ZoomRealButton = ZoomInButton = ZoomOutButton = nullptr;
  MoveLeftButton = MoveRightButton = MoveUpButton = MoveDownButton = NavigatorButton = nullptr;
  GridButton = nullptr;
  ZoomEditor = nullptr;
  StatusLine = nullptr;
  // An open navigator is a child window: the dialog tree destroys it with the viewer.
  Navigator = nullptr;
}

// Index 0 (or below) names this class's own resource file; higher ones go to the base shifted by
// one, so index 1 is the base's index 0.
const char* XANMMediaImage2DViewer::GetResourceFilename(int index) const {
  if (index < 1) return "XANMMediaImage2DViewer";
  return XANViewer::GetResourceFilename(index - 1);
}

XANDlgPushButton* XANMMediaImage2DViewer::BuildButton(XANDialog* frame, const char* identifier,
                                                      const char* icon) {
  XANDlgPushButton* button = new (std::nothrow) XANDlgPushButton(frame, identifier, 0);
  if (button) button->SetIconName(icon, "", "", "", 0);
  return button;
}

void XANMMediaImage2DViewer::BuildIconFrame() {
  // UpdateLayout tests the same style bit before it places the controls; the two must agree.
  if (!(GetViewerStyle() & 0x2)) return;
  XANDlgFrame* frame = new (std::nothrow) XANDlgFrame(this, "IconFrame", kBorder);
  if (!frame) return;
  AddIconFrame(frame);
  using Handler = void (XANMMediaImage2DViewer::*)(XANCommand*, XANNotification*, XANClientData);
  // A button that could not be allocated gets no callback, and the rest of the bar still works.
  auto route = [this](XANDlgPushButton* button, Handler handler) {
    if (button)
      AddAnalyseNotificationCB(button, button->GetPushBActivateNotification(), handler,
                               XANClientDataFromInt(0));
  };
  ZoomBestButton = BuildButton(frame, "ZoomBest", "I_Reframe");
  route(ZoomBestButton, &XANMMediaImage2DViewer::OnZoomBest);
  ZoomRealButton = BuildButton(frame, "ZoomReal", "I_Vision");
  route(ZoomRealButton, &XANMMediaImage2DViewer::OnZoomReal);
  ZoomOutButton = BuildButton(frame, "ZoomOut", "I_ZoomOut");
  route(ZoomOutButton, &XANMMediaImage2DViewer::OnZoomOut);
  // Read-only and without a callback: it just displays the ratio that UpdateZoomText writes.
  ZoomEditor = new (std::nothrow) XANDlgEditor(frame, "ZoomEditor", XANDlgEditor::kReadOnly);
  ZoomInButton = BuildButton(frame, "ZoomIn", "I_ZoomIn");
  route(ZoomInButton, &XANMMediaImage2DViewer::OnZoomIn);
  MoveLeftButton = BuildButton(frame, "MoveLeft", "I_MoveLeft");
  route(MoveLeftButton, &XANMMediaImage2DViewer::OnMoveLeft);
  MoveRightButton = BuildButton(frame, "MoveRight", "I_MoveRight");
  route(MoveRightButton, &XANMMediaImage2DViewer::OnMoveRight);
  MoveUpButton = BuildButton(frame, "MoveUp", "I_MoveUp");
  route(MoveUpButton, &XANMMediaImage2DViewer::OnMoveUp);
  MoveDownButton = BuildButton(frame, "MoveDown", "I_MoveDown");
  route(MoveDownButton, &XANMMediaImage2DViewer::OnMoveDown);
  NavigatorButton = BuildButton(frame, "Navigator", "I_Compass");
  route(NavigatorButton, &XANMMediaImage2DViewer::OnNavigator);
  GridButton = BuildButton(frame, "Grid", "I_Grid");
  route(GridButton, &XANMMediaImage2DViewer::OnGrid);
}

void XANMMediaImage2DViewer::BuildScrollBars() {
  LastScrolledOriginX = 0;
  LastScrolledOriginY = 0;
  const unsigned long style = GetViewerStyle();
  // Bit 0x8 asks for both bars, 0x200 for the horizontal one alone and 0x400 for the vertical one
  // alone.
  if (style & 0x208)
    HorizontalScrollBar =
        new (std::nothrow) XANDlgScrollBar(this, "ViewerHorizontalScrollbar", kBorder);
  if (style & 0x408)
    VerticalScrollBar = new (std::nothrow)
        XANDlgScrollBar(this, "ViewerVerticalScrollbar", XANDlgScrollBar::kVertical);
  XANDlgScrollBar* bars[2] = {HorizontalScrollBar, VerticalScrollBar};
  const int origins[2] = {LastScrolledOriginX, LastScrolledOriginY};
  for (int i = 0; i < 2; ++i) {
    XANDlgScrollBar* bar = bars[i];
    if (!bar) continue;
    // The viewer's own reference keeps the pointer valid until the destructor releases it,
    // whatever the dialog tree does first.
    bar->AddRef();
    // Placeholder range and box; UpdateScrollBars sets the real ones at the first refresh that has
    // a picture.
    bar->SetScrollRange(0, 1);
    bar->SetScrollPos(origins[i], 1);
    bar->SetScrollBoxSize(1);
    // Drag and modify share one handler, because OnScroll reads the position from the bar and not
    // from the notification.
    AddAnalyseNotificationCB(bar, bar->GetScrollBarDragNotification(),
                             &XANMMediaImage2DViewer::OnScroll, XANClientDataFromInt(0));
    AddAnalyseNotificationCB(bar, bar->GetScrollBarModifyNotification(),
                             &XANMMediaImage2DViewer::OnScroll, XANClientDataFromInt(0));
  }
}

// Null drops the current source. Reframe and RefreshView then return at once, so the last display
// picture stays in place.
void XANMMediaImage2DViewer::HoldSource(XANPixelImage* picture) {
  // The owner may release its picture while it is still shown here (a failed scratch copy
  // hands over a picture it then drops): keep it alive for as long as it is the source.
  if (picture == SourceImage) return;
  if (picture) picture->AddRef();
  if (SourceImage) SourceImage->Release();
  SourceImage = picture;
}

// Without reframe the zoom, origin and extents carry over, W and H included, which presumes a
// picture of the same size as the previous one. Reframe reads the size afresh.
void XANMMediaImage2DViewer::SetImage(XANPixelImage* picture, unsigned char reframe) {
  HoldSource(picture);
  if (reframe)
    Reframe();
  else
    RefreshView(1);
}

// The argument before is the picture's change stamp from before the change. When the display was
// made at that stamp, just the rectangles are redrawn; otherwise the whole view is rebuilt. With
// withNavigator false, an open navigator is still told the position but is not handed the picture.
void XANMMediaImage2DViewer::ShowChange(XANPixelImage* picture, unsigned long long before,
                                        const int* rectangles, int count, bool withNavigator) {
  const bool navigator = withNavigator && Navigator && XANCommand::IsAlive(Navigator);
  // Told first, because both paths below end in UpdateNavigator, which hands over the picture
  // itself.
  if (navigator) Navigator->NoteChange(picture, before, rectangles, count);
  if (!RedrawChange(picture, before, rectangles, count)) {
    HoldSource(picture);
    RefreshView(withNavigator ? 1 : 0);
    return;
  }
  UpdateStatusLine();
  UpdateNavigator(withNavigator ? 1 : 0);
}

// True when DisplayedImage still matches the given picture and stamp at the present zoom, origin
// and size. A partial redraw on top of anything else would mix two states of the view.
bool XANMMediaImage2DViewer::ShowsAsIs(const XANPixelImage* picture,
                                       unsigned long long stamp) const {
  XANViz2DViewer* inner = GetMainViewer();
  if (!picture || picture != SourceImage || picture != ShownSource || stamp != ShownStamp ||
      !DisplayedImage || !Rep || !inner)
    return false;
  // MoveX, MoveY and the home keys change the origin before the refresh, so the members can be
  // ahead of what is on display. ShownView holds the values of the last refresh.
  const int view[5] = {Zoom, OriginX, OriginY, DisplayWidth, DisplayHeight};
  if (!std::equal(view, view + 5, ShownView)) return false;
  // The display picture is drawn one pixel a framebuffer pixel from the model origin.
  const XANViewpoint viewpoint = inner->GetViewpoint();
  return viewpoint.GetScaleX() == 1.0 && viewpoint.GetScaleY() == 1.0;
}

// Each rectangle is four ints, x0, y0, x1, y1, in picture pixels. A null array is accepted with a
// count of 0, which still restores what a provisional shape covered. False means nothing was drawn
// and the caller must refresh fully.
bool XANMMediaImage2DViewer::RedrawChange(const XANPixelImage* picture, unsigned long long before,
                                          const int* rectangles, int count) {
  if (count < 0 || (count > 0 && !rectangles) || !ShowsAsIs(picture, before)) return false;
  // What changed, and what a provisional shape covers: both are the picture's again.
  std::vector<int>& all = Changed;
  // Changed is a member used as scratch, so its storage is reused from one call to the next.
  all.assign(rectangles, rectangles + static_cast<std::size_t>(count) * 4);
  all.insert(all.end(), Provisional.begin(), Provisional.end());
  const int n = static_cast<int>(all.size() / 4);
  int changed[4];
  // At 1:1 the display is a window onto the picture and already has the new pixels. At other zooms
  // it is a resampled copy, so the rectangles are resampled into it with the same cut as before.
  if (!ShownWindow && !picture->UpdateZoomedSubImage(DisplayedImage, ShownCut[0], ShownCut[1],
                                                     ShownCut[2], ShownCut[3], ShownCut[4],
                                                     ShownCut[5], all.data(), n, changed)) {
    return false;
  }
  // Moves the record on to the present stamp, so that the next change, whose before is this value,
  // can again be redrawn in part.
  ShownStamp = picture->GetChangeStamp();
  Provisional.clear();
  Rep->Refresh(DisplayedImage);
  DrawRectangles(all.data(), n);
  return true;
}

// Draws a passing shape on the reduced display copy and leaves the picture itself untouched. It
// needs a reduction of at least 1:2: a 1:1 window shares the picture's pixels, so drawing there
// would alter them. On false the caller has to show the shape some other way.
bool XANMMediaImage2DViewer::ShowProvisional(const XANPixelImage* picture,
                                             const std::function<void(XANMMIHelperRGBA&)>& draw,
                                             const int* rectangles, int count) {
  if (Zoom > -2 || ShownWindow || count < 0 || (count > 0 && !rectangles) || !picture ||
      !ShowsAsIs(picture, picture->GetChangeStamp()))
    return false;
  // The view's pixel (i, j) must show exactly the picture's (x0 + i·step, y0 + j·step).
  const int step = -Zoom;
  int width = 0, height = 0;
  picture->GetSize(width, height);
  const int* cut = ShownCut;
  // Rejects a cut that the picture clips or that is not a whole number of steps. At 1:4, a cut
  // from 0 to 800 must give 200 display columns; with 199 the helper's step would no longer match
  // the pixels shown.
  if (cut[0] < 0 || cut[2] > width || cut[3] > height || cut[2] - cut[0] != cut[4] * step ||
      cut[3] - cut[1] != cut[5] * step || DisplayedImage->GetWidth() != cut[4] ||
      DisplayedImage->GetHeight() != cut[5])
    return false;
  std::vector<int>& redraw = Changed;
  // The areas of the previous shape go to the screen as well, or it would stay visible where the
  // new one does not cover it.
  redraw.assign(Provisional.begin(), Provisional.end());
  int changed[4];
  // Resamples the picture over the previous shape before the new one is drawn, so successive
  // shapes do not pile up in the display copy.
  if (!Provisional.empty() &&
      !picture->UpdateZoomedSubImage(DisplayedImage, cut[0], cut[1], cut[2], cut[3], cut[4], cut[5],
                                     Provisional.data(), static_cast<int>(Provisional.size() / 4),
                                     changed))
    return false;
  // Remembered so that the next call, or RedrawChange, can put the picture back there.
  Provisional.assign(rectangles, rectangles + static_cast<std::size_t>(count) * 4);
  XANMMIHelperRGBA helper(DisplayedImage, width, height, cut[0], cut[1], step);
  draw(helper);
  redraw.insert(redraw.end(), Provisional.begin(), Provisional.end());
  Rep->Refresh(DisplayedImage);
  DrawRectangles(redraw.data(), static_cast<int>(redraw.size() / 4));
  UpdateStatusLine();
  return true;
}

// Turns picture rectangles into framebuffer regions and has just those drawn. DisplayedImage must
// already hold the new pixels.
void XANMMediaImage2DViewer::DrawRectangles(const int* rectangles, int count) {
  XANViz2DViewer* inner = GetMainViewer();
  if (!inner || !DisplayedImage || count <= 0) return;
  // Display pixel i shows cut pixel ⌊i·sw/w⌋ along each axis (a window: i itself).
  int sourceW = 0, sourceH = 0;
  SourceImage->GetSize(sourceW, sourceH);
  const long long cx = ShownWindow ? OriginX : ShownCut[0];
  const long long cy = ShownWindow ? OriginY : ShownCut[1];
  // The cut as clipped to the picture, computed as RefreshView does. The display may hold fewer
  // columns than the resampling made: 134 pixels at 3:1 make 402, trimmed to a 400-pixel view, so
  // w is 402 and keptW is 400.
  const long long sw = ShownWindow ? DisplayedImage->GetWidth()
                                   : std::min(ShownCut[2], sourceW) - std::max(ShownCut[0], 0);
  const long long sh = ShownWindow ? DisplayedImage->GetHeight()
                                   : std::min(ShownCut[3], sourceH) - std::max(ShownCut[1], 0);
  const long long w = ShownWindow ? sw : ShownCut[4], h = ShownWindow ? sh : ShownCut[5];
  const long long keptW = DisplayedImage->GetWidth(), keptH = DisplayedImage->GetHeight();
  if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return;
  // Bands of 8 display rows, each drawn as the columns its rectangles reach.
  constexpr long long kRows = 8;
  // Rounded up so that a short last band counts: 150 rows give 19 bands, the last one with 6 rows.
  const std::size_t bands = static_cast<std::size_t>((keptH + kRows - 1) / kRows);
  std::vector<long long>& span = BandSpans;
  span.resize(bands * 2);
  for (std::size_t b = 0; b < bands; ++b) {
    // The minimum starts above the maximum, which marks the band as untouched; the first rectangle
    // replaces both ends.
    span[2 * b] = LLONG_MAX;
    span[2 * b + 1] = LLONG_MIN;
  }
  for (int k = 0; k < count; ++k) {
    const int* r = rectangles + static_cast<std::size_t>(k) * 4;
    long long i0, i1, j0, j1;
    XANNearestRange(r[0] - cx, r[2] - cx, sw, w, keptW, i0, i1);
    XANNearestRange(r[1] - cy, r[3] - cy, sh, h, keptH, j0, j1);
    if (i0 >= i1 || j0 >= j1) continue;
    // The end j1 is exclusive, hence the -1: rows 10 to 17 touch bands 1 and 2. Two rectangles in
    // one band merge into a single span that includes the columns between them, which costs some
    // drawing but keeps the regions to one a band.
    for (long long b = j0 / kRows; b <= (j1 - 1) / kRows; ++b) {
      span[2 * b] = std::min(span[2 * b], i0);
      span[2 * b + 1] = std::max(span[2 * b + 1], i1);
    }
  }
  // A pixel of rounding either way: the pixels the renderer puts them on.
  const XANViewpoint viewpoint = inner->GetViewpoint();
  // Where the model origin, and so the display picture's bottom-left corner, falls in the
  // framebuffer.
  const auto ox = static_cast<long long>(std::floor(viewpoint.ToPixelX(0)));
  const auto oy = static_cast<long long>(std::floor(viewpoint.ToPixelY(0)));
  std::vector<long long>& regions = Regions;
  regions.clear();
  for (std::size_t b = 0; b < bands; ++b) {
    if (span[2 * b] >= span[2 * b + 1]) continue;
    const long long j = static_cast<long long>(b) * kRows;
    // With ox and oy at 0, columns 40 to 60 in band 2 (rows 16 to 24) give the region 39, 15, 61,
    // 25.
    const long long region[4] = {ox + span[2 * b] - 1, oy + j - 1, ox + span[2 * b + 1] + 1,
                                 oy + std::min(j + kRows, keptH) + 1};
    regions.insert(regions.end(), region, region + 4);
  }
  DrawRegions(regions.data(), static_cast<int>(regions.size() / 4));
}

// Picks the side that limits the fit by comparing aspect ratios, then a whole factor for it. In a
// 400 x 300 view, 1000 x 500 is limited by its width and gives -3, while 100 x 50 gives 4. A side
// larger than the view gives -2 or below, so -1 never comes out. An empty picture or view gives 0.
int XANMMediaImage2DViewer::BestZoom(int w, int h, int vw, int vh) {
  if (w < 1 || h < 1 || vw < 1 || vh < 1) return 0;
  const float rI = static_cast<float>(w) / static_cast<float>(h);
  const float rV = static_cast<float>(vw) / static_cast<float>(vh);
  bool byWidth;
  if (vw > vh)
    byWidth = w > h && rI > rV;
  else
    byWidth = !(w <= h && rV > rI);
  const int side = byWidth ? w : h;
  const int view = byWidth ? vw : vh;
  // An exact multiple also takes the next factor: 800 pixels in a view of 400 give -3.
  if (side > view) return -(side / view + 1);
  return view / side;
}

void XANMMediaImage2DViewer::Reframe() {
  if (!SourceImage) return;
  SourceImage->GetSize(W, H);
  Zoom = BestZoom(W, H, VW, VH);
  // An empty picture or view leaves Zoom at 0 and the display as it was; the arithmetic elsewhere
  // has to tolerate that 0.
  if (Zoom == 0) return;
  OriginX = OriginY = 0;
  VisibleWidth = W;
  VisibleHeight = H;
  if (Zoom > 0) {
    DisplayWidth = W * Zoom;
    DisplayHeight = H * Zoom;
  } else {
    // Rounds down: 1000 pixels at 1:3 give 333 columns, and the last pixel is not shown.
    DisplayWidth = W / -Zoom;
    DisplayHeight = H / -Zoom;
  }
  RefreshView(1);
}

// Along one axis, finds how many picture pixels are visible and how many view pixels they fill.
// With n = 1000 and v = 400, 1:2 wants 500, so the axis scrolls with 400 displayed and 800
// visible. With n = 200 at 3:1 it displays 400 but counts 133 visible, since the 134th block is
// cut off. The product is taken in long long because n * z can exceed an int.
void XANMMediaImage2DViewer::FitAxis(int n, int v, int z, int& visible, int& display,
                                     bool& scrolls) {
  const long long wanted = z >= 0 ? static_cast<long long>(n) * z : n / -z;
  // z = 0 (a zero side) never magnifies past the view, and must not be divided by.
  scrolls = wanted > v && z != 0;
  if (scrolls) {
    display = v;
    visible = z > 0 ? v / z : v * -z;
  } else {
    display = static_cast<int>(wanted);
    visible = n;
  }
}

// Expects visible to be no larger than n, which holds whenever FitAxis reports scrolling;
// otherwise n - visible would be negative. For n = 1000 and visible = 800, an origin of 350
// becomes 200.
int XANMMediaImage2DViewer::ClampOrigin(int origin, int n, int visible) {
  if (origin < 0) return 0;
  if (origin + visible > n) return n - visible;
  return origin;
}

// Brings picture pixel (cx, cy) as near the middle of the view as the edges allow. An axis that
// fits entirely starts at 0. Zoom must be set beforehand.
void XANMMediaImage2DViewer::ApplyZoomAt(int cx, int cy) {
  bool scrolls = false;
  FitAxis(W, VW, Zoom, VisibleWidth, DisplayWidth, scrolls);
  OriginX = scrolls ? ClampOrigin(cx - VisibleWidth / 2, W, VisibleWidth) : 0;
  FitAxis(H, VH, Zoom, VisibleHeight, DisplayHeight, scrolls);
  OriginY = scrolls ? ClampOrigin(cy - VisibleHeight / 2, H, VisibleHeight) : 0;
  RefreshView(0);
}

// Rebuilds the display picture from the current zoom, origin and extents, which the caller has
// already brought into range. A nonzero flag also hands the source to an open navigator; pans and
// zooms pass 0 because the picture is the same.
void XANMMediaImage2DViewer::RefreshView(unsigned char navigatorFlag) {
  if (!SourceImage || !Rep) return;
  if (Zoom == 1) {
    // A window, not a copy: the part in view is not copied at every refresh, and drawing on
    // the picture next does not copy it either (a shared cut would make it copy itself).
    XANPixelImage* sub = SourceImage->CreateWindowImage(OriginX, OriginY, OriginX + VisibleWidth,
                                                        OriginY + VisibleHeight);
    // If the window cannot be made, the previous display picture stays; it is released only once
    // its replacement exists.
    if (!sub) return;
    if (DisplayedImage) DisplayedImage->Release();
    DisplayedImage = sub;
    ShownWindow = true;
  } else {
    ShownWindow = false;
    // Each magnified picture pixel must be a whole z × z block from the bottom-left corner,
    // as ViewToImage counts it, and a reduction must take every |z|-th pixel: so the cut is
    // an exact multiple of the zoom (a last, partly visible block included), resampled by
    // exactly z, and trimmed to the display size when that last block sticks out.
    int cutW, cutH;
    if (Zoom > 0) {
      // At 3:1 with 400 display columns the cut is 134 pixels, which make 402 columns, trimmed to
      // 400 below.
      cutW = (DisplayWidth + Zoom - 1) / Zoom;
      cutH = (DisplayHeight + Zoom - 1) / Zoom;
      // Near the far edge there may be no partly visible pixel left: from origin 67 in a width of
      // 200 just 133 remain, and they fill 399 columns.
      if (cutW > W - OriginX) cutW = W - OriginX;
      if (cutH > H - OriginY) cutH = H - OriginY;
    } else {
      cutW = DisplayWidth * -Zoom;
      cutH = DisplayHeight * -Zoom;
    }
    // Unlike at 1:1, the old copy is released before the new one is made, so the two do not take
    // up memory together. If resampling fails there is no display picture.
    if (DisplayedImage) {
      DisplayedImage->Release();
      DisplayedImage = nullptr;
    }
    // The cut as the picture clips it, resampled in place: a reduction reads only the pixels
    // it shows instead of copying the whole cut first.
    int sourceW = 0, sourceH = 0;
    SourceImage->GetSize(sourceW, sourceH);
    const int sw = std::min(OriginX + cutW, sourceW) - std::max(OriginX, 0);
    const int sh = std::min(OriginY + cutH, sourceH) - std::max(OriginY, 0);
    XANPixelImage* zoomed = nullptr;
    ShownCut[0] = -1;  // no cut that a change can be redrawn from
    if (sw > 0 && sh > 0) {
      // The target size follows from the clipped cut and the exact zoom, not from DisplayWidth, so
      // the blocks are not stretched to fill the view.
      const int cut[6] = {OriginX,
                          OriginY,
                          OriginX + cutW,
                          OriginY + cutH,
                          Zoom > 0 ? sw * Zoom : sw / -Zoom,
                          Zoom > 0 ? sh * Zoom : sh / -Zoom};
      zoomed = SourceImage->CreateZoomedSubImage(cut[0], cut[1], cut[2], cut[3], cut[4], cut[5], 2);
      std::copy(cut, cut + 6, ShownCut);
    } else {
      // Reached when the clipped cut is empty, such as 5 rows at 1:8, where DisplayHeight is 0.
      // ShownCut[0] stays -1, so no partial redraw will start from this display.
      zoomed = SourceImage->CreateZoomedImage(DisplayWidth, DisplayHeight, 2);
    }
    if (zoomed && (zoomed->GetWidth() > DisplayWidth || zoomed->GetHeight() > DisplayHeight)) {
      XANPixelImage* trimmed = zoomed->CreateSubImage(0, 0, DisplayWidth, DisplayHeight);
      zoomed->Release();
      zoomed = trimmed;
    }
    DisplayedImage = zoomed;
  }
  // The new display was made from the picture alone, so there is no provisional shape left to
  // undo.
  Provisional.clear();
  const bool known = DisplayedImage && (ShownWindow || ShownCut[0] >= 0);
  // A null ShownSource makes ShowsAsIs fail, so the next change takes the full refresh.
  ShownSource = known ? SourceImage : nullptr;
  ShownStamp = SourceImage->GetChangeStamp();
  const int view[5] = {Zoom, OriginX, OriginY, DisplayWidth, DisplayHeight};
  std::copy(view, view + 5, ShownView);
  // The bounds are those of the view, not of the display picture, so they stay the same from one
  // zoom to another.
  Rep->SetBoundingElement(
      XAN2DBoundingBox(0.0f, static_cast<float>(VW), 0.0f, static_cast<float>(VH)));
  Rep->SetPickMode(1);
  Rep->Refresh(DisplayedImage);
  UpdateOutline();
  UpdateScrollBars();
  UpdateZoomText();
  UpdateMoveButtons();
  // The grid is drawn over the picture as it is copied to the screen.
  if (GetMainViewer()) GetMainViewer()->SetPixelGrid(GridShown && Zoom >= kGridFromZoom ? Zoom : 0);
  Draw();
  UpdateStatusLine();
  UpdateNavigator(navigatorFlag);
}

void XANMMediaImage2DViewer::UpdateScrollBars() {
  if (HorizontalScrollBar) {
    HorizontalScrollBar->SetScrollRange(0, W);
    HorizontalScrollBar->SetScrollBoxSize(VisibleWidth);
    HorizontalScrollBar->SetScrollPos(OriginX, 0);
    HorizontalScrollBar->Refresh(0);
  }
  if (VerticalScrollBar) {
    // Inverted: position 0 shows the top of the picture.
    VerticalScrollBar->SetScrollRange(0, H);
    VerticalScrollBar->SetScrollBoxSize(VisibleHeight);
    // With H = 1000 and 400 rows visible, origin 600 (the top) gives position 0 and origin 0 gives
    // 600. OnScroll applies the inverse.
    VerticalScrollBar->SetScrollPos(H - OriginY - VisibleHeight, 0);
    VerticalScrollBar->Refresh(0);
  }
}

// Gives " 1:3" for -3 and " 4:1" for 4, with a leading blank in both cases.
XANUnicodeString XANMMediaImage2DViewer::ZoomRatioText(int zoom) {
  char text[24];
  if (zoom < 0)
    std::snprintf(text, sizeof text, "%s1:%d", " ", -zoom);
  else
    std::snprintf(text, sizeof text, "%s%d:1", " ", zoom);
  return XANUnicodeString(text);
}

void XANMMediaImage2DViewer::UpdateZoomText() {
  if (!ZoomEditor) return;
  ZoomEditor->SetText(ZoomRatioText(Zoom), 0);
  ZoomEditor->Refresh(0);
}

// The word remembers the state last given to the button, so a refresh that changes nothing does
// not redraw it.
void XANMMediaImage2DViewer::SetMoveSensitivity(XANDlgPushButton* button, unsigned int& word,
                                                bool disabled) {
  const unsigned int wanted = disabled ? XANDialog::kDisabled : XANDialog::kEnabled;
  if (!button || wanted == word) return;
  button->SetSensitivity(static_cast<int>(wanted));
  button->Refresh(0);
  word = wanted;
}

// Rows count from the bottom, so up is blocked when the visible part reaches H and down when the
// origin is 0. A picture that fits entirely disables all four.
void XANMMediaImage2DViewer::UpdateMoveButtons() {
  SetMoveSensitivity(MoveLeftButton, MoveLeftSensitivity, OriginX <= 0);
  SetMoveSensitivity(MoveRightButton, MoveRightSensitivity, OriginX + VisibleWidth >= W);
  SetMoveSensitivity(MoveUpButton, MoveUpSensitivity, OriginY + VisibleHeight >= H);
  SetMoveSensitivity(MoveDownButton, MoveDownSensitivity, OriginY <= 0);
}

// The navigator is a window that can be destroyed on its own, so the pointer is checked with
// IsAlive before use. It gets the picture before the position that refers to it.
void XANMMediaImage2DViewer::UpdateNavigator(unsigned char navigatorFlag) {
  if (!Navigator || !XANCommand::IsAlive(Navigator)) return;
  if (navigatorFlag && SourceImage) Navigator->SetImage(SourceImage);
  Navigator->SyncWithViewer(Zoom, OriginX, OriginY, VisibleWidth, VisibleHeight);
}

void XANMMediaImage2DViewer::ViewToImage(int& x, int& y) {
  // Zoom 0 and -1 (no step gives them) read as 1:1.
  GetMapping().ViewToPicture(x, y, x, y);
}

// The coordinates are picture edges, so the single pixel (5, 5) is 5, 5, 6, 6. The picture is not
// resampled here, and each RefreshView places the outline again for its zoom and origin.
void XANMMediaImage2DViewer::SetSelection(bool shown, int x0, int y0, int x1, int y1) {
  SelectionShown = shown;
  SelectionX0 = x0;
  SelectionY0 = y0;
  SelectionX1 = x1;
  SelectionY1 = y1;
  UpdateOutline();
  Draw();
}

void XANMMediaImage2DViewer::UpdateOutline() {
  if (!SelectionShown) {
    Outline.Hide();
    return;
  }
  // Picture edges to screen edges, as ViewToImage counts the blocks of a zoom.
  const auto toView = [this](int v, int origin) {
    // With origin 2 at 4:1, edges 5 and 6 map to 12 and 16. Reductions keep the fraction: edge 7
    // with origin 0 at 1:2 is 3.5.
    return Zoom > 0 ? static_cast<float>(v - origin) * static_cast<float>(Zoom)
                    : static_cast<float>(v - origin) / static_cast<float>(Zoom == 0 ? 1 : -Zoom);
  };
  Outline.Show(*this, toView(SelectionX0, OriginX), toView(SelectionY0, OriginY),
               toView(SelectionX1, OriginX), toView(SelectionY1, OriginY));
}

void XANMMediaImage2DViewer::ZoomInAt(int x, int y) {
  if (Zoom == kMaxZoom) return;
  // The steps run -3, -2, 1, 2: the values -1 and 0 are skipped, as in ZoomOutAt going the other
  // way.
  Zoom = Zoom == -2 ? 1 : Zoom + 1;
  ApplyZoomAt(x, y);
}

void XANMMediaImage2DViewer::ZoomOutAt(int x, int y) {
  if (Zoom == -kMaxZoom) return;
  Zoom = Zoom == 1 ? -2 : Zoom - 1;
  ApplyZoomAt(x, y);
}

// Passes the centre of the visible part, so the middle of the view holds still unless an edge
// forces it to move.
void XANMMediaImage2DViewer::ZoomIn() {
  ZoomInAt(OriginX + VisibleWidth / 2, OriginY + VisibleHeight / 2);
}

void XANMMediaImage2DViewer::ZoomOut() {
  ZoomOutAt(OriginX + VisibleWidth / 2, OriginY + VisibleHeight / 2);
}

// Requests beyond the limits are cut to the nearest one and 0 becomes 1:1. The position is a
// picture pixel, not a view position.
void XANMMediaImage2DViewer::SetZoomAt(int zoom, int x, int y) {
  if (zoom > kMaxZoom)
    zoom = kMaxZoom;
  else if (zoom < -kMaxZoom)
    zoom = -kMaxZoom;
  else if (zoom == 0)
    zoom = 1;
  Zoom = zoom;
  ApplyZoomAt(x, y);
}

// Moves the origin without refreshing; the caller does that. The test against 0 comes last, so the
// origin never ends up negative, even if the visible part were wider than the picture.
void XANMMediaImage2DViewer::MoveX(int delta) {
  int x = OriginX + delta;
  if (x > W - VisibleWidth) x = W - VisibleWidth;
  if (x < 0) x = 0;
  OriginX = x;
}

void XANMMediaImage2DViewer::MoveY(int delta) {
  int y = OriginY + delta;
  if (y > H - VisibleHeight) y = H - VisibleHeight;
  if (y < 0) y = 0;
  OriginY = y;
}

void XANMMediaImage2DViewer::OnZoomBest(XANCommand*, XANNotification*, XANClientData) { Reframe(); }

void XANMMediaImage2DViewer::OnZoomReal(XANCommand*, XANNotification*, XANClientData) {
  Zoom = 1;
  // Centring on (0, 0) asks for a negative origin, which ClampOrigin turns into 0, so 1:1 starts
  // at the bottom-left corner.
  ApplyZoomAt(0, 0);
}

void XANMMediaImage2DViewer::OnZoomIn(XANCommand*, XANNotification*, XANClientData) { ZoomIn(); }

void XANMMediaImage2DViewer::OnZoomOut(XANCommand*, XANNotification*, XANClientData) { ZoomOut(); }

void XANMMediaImage2DViewer::OnMoveLeft(XANCommand*, XANNotification*, XANClientData) {
  // The step is an eighth of the whole picture, not of the visible part, so it covers more of the
  // screen at high zoom. Pictures narrower than 8 pixels do not move.
  MoveX(-(W / 8));
  RefreshView(0);
}

void XANMMediaImage2DViewer::OnMoveRight(XANCommand*, XANNotification*, XANClientData) {
  MoveX(W / 8);
  RefreshView(0);
}

void XANMMediaImage2DViewer::OnMoveUp(XANCommand*, XANNotification*, XANClientData) {
  // Up adds to the origin, because rows count from the bottom.
  MoveY(H / 8);
  RefreshView(0);
}

void XANMMediaImage2DViewer::OnMoveDown(XANCommand*, XANNotification*, XANClientData) {
  MoveY(-(H / 8));
  RefreshView(0);
}

namespace {
// One axis of a bar event: the origin the bar asks for, clamped; true when the view must follow.
bool ScrollAxis(int wanted, int limit, int& origin, int& lastScrolled) {
  if (wanted < 0) wanted = 0;
  if (wanted > limit) wanted = limit;
  // If a button moved the origin to 100 while the last scrolled value is 0, a bar event for 100
  // still refreshes once. It then records 100, so a repeat of the event does nothing.
  const bool moved = wanted != origin || wanted != lastScrolled;
  origin = wanted;
  if (moved) lastScrolled = wanted;
  return moved;
}
}  // namespace

void XANMMediaImage2DViewer::OnScroll(XANCommand* sender, XANNotification*, XANClientData) {
  // A bar event refreshes only when it moves the view. Comparing with the origin shown (and
  // not only with the last scrolled one) keeps the view and ViewToImage in step after a
  // button or key moved the origin behind the bar's back.
  if (sender && sender == HorizontalScrollBar) {
    if (ScrollAxis(HorizontalScrollBar->GetScrollPos(), W - VisibleWidth, OriginX,
                   LastScrolledOriginX))
      RefreshView(0);
  } else if (sender && sender == VerticalScrollBar) {
    // Undoes the inversion of UpdateScrollBars: with H = 1000 and 400 rows visible, position 0
    // asks for origin 600.
    if (ScrollAxis((H - VisibleHeight) - VerticalScrollBar->GetScrollPos(), H - VisibleHeight,
                   OriginY, LastScrolledOriginY))
      RefreshView(0);
  }
}

namespace {
// Fine pans move by 1/64 of the picture and coarse ones by 1/8; the Home values go straight to an
// edge.
enum class KeyEffect {
  ZoomIn,
  ZoomOut,
  Reframe,
  Real,
  FineLeft,
  FineRight,
  FineUp,
  FineDown,
  CoarseLeft,
  CoarseRight,
  CoarseUp,
  CoarseDown,
  HomeLeft,
  HomeRight,
  HomeUp,
  HomeDown,
  Grid
};
// One row of the key table: the four words form the XANKeybdEvent pattern that an event is matched
// against, and group ties together rows of which at most one may act.
struct KeyTemplate {
  int group;
  unsigned long key, modifier, type, fourth;
  KeyEffect effect;
};
// Groups are tried in order; inside a group only the first match acts.
constexpr KeyTemplate kKeyTemplates[] = {
    {1, XANKeybdEvent::kZoomIn, 0, 1, 2, KeyEffect::ZoomIn},
    {1, XANKeybdEvent::kZoomOut, 0, 1, 2, KeyEffect::ZoomOut},
    {2, XANKeybdEvent::kZoomIn, 1, 1, 2, KeyEffect::Reframe},
    {2, XANKeybdEvent::kZoomOut, 1, 1, 2, KeyEffect::Real},
    {3, XANKeybdEvent::kLeft, 0, 1, 2, KeyEffect::FineLeft},
    {3, XANKeybdEvent::kRight, 0, 1, 2, KeyEffect::FineRight},
    {4, XANKeybdEvent::kUp, 0, 1, 2, KeyEffect::FineUp},
    {4, XANKeybdEvent::kDown, 0, 1, 2, KeyEffect::FineDown},
    {5, XANKeybdEvent::kLeft, 2, 1, 1, KeyEffect::CoarseLeft},
    {5, XANKeybdEvent::kRight, 2, 1, 1, KeyEffect::CoarseRight},
    {6, XANKeybdEvent::kUp, 2, 1, 1, KeyEffect::CoarseUp},
    {6, XANKeybdEvent::kDown, 2, 1, 1, KeyEffect::CoarseDown},
    {7, XANKeybdEvent::kLeft, 1, 1, 2, KeyEffect::HomeLeft},
    {7, XANKeybdEvent::kRight, 1, 1, 2, KeyEffect::HomeRight},
    {8, XANKeybdEvent::kUp, 1, 1, 2, KeyEffect::HomeUp},
    {8, XANKeybdEvent::kDown, 1, 1, 2, KeyEffect::HomeDown},
    {9, XANMMediaImage2DViewer::kGridKey, 1, 1, 1, KeyEffect::Grid},
};
}  // namespace

// Acts on the viewer's own keys, then passes the event to the base class whether or not a key
// matched. Without a notification neither happens.
void XANMMediaImage2DViewer::InterpretKeybdEvent(const char* eventName, XANKeybdEvent* data,
                                                 XANNotification* notification,
                                                 XANClientData clientData, int flags) {
  if (!notification) return;
  if (data) {
    // Remembers just the last group that acted, so the rows of a group must stay next to each
    // other in the table and no group may be numbered 0.
    int actedGroup = 0;
    for (const KeyTemplate& t : kKeyTemplates) {
      if (t.group == actedGroup) continue;
      const XANKeybdEvent pattern(t.key, t.modifier, t.type, t.fourth);
      if (!(pattern & *data)) continue;
      actedGroup = t.group;
      // Zooms refresh by themselves; pans ask for it.
      bool pan = true;
      // clang-format off
      switch (t.effect) {
        case KeyEffect::ZoomIn: ZoomIn(); pan = false; break;
        case KeyEffect::ZoomOut: ZoomOut(); pan = false; break;
        case KeyEffect::Reframe: Reframe(); pan = false; break;
        case KeyEffect::Real: Zoom = 1; ApplyZoomAt(0, 0); pan = false; break;
        // Integer division: a picture narrower than 64 pixels does not move with the fine keys,
        // though the view is still refreshed.
        case KeyEffect::FineLeft: MoveX(-(W / 64)); break;
        case KeyEffect::FineRight: MoveX(W / 64); break;
        case KeyEffect::FineUp: MoveY(H / 64); break;
        case KeyEffect::FineDown: MoveY(-(H / 64)); break;
        case KeyEffect::CoarseLeft: MoveX(-(W / 8)); break;
        case KeyEffect::CoarseRight: MoveX(W / 8); break;
        case KeyEffect::CoarseUp: MoveY(H / 8); break;
        case KeyEffect::CoarseDown: MoveY(-(H / 8)); break;
        case KeyEffect::HomeLeft: OriginX = 0; break;
        // Needs no clamping, because the fitting code keeps VisibleWidth at or below W.
        case KeyEffect::HomeRight: OriginX = W - VisibleWidth; break;
        case KeyEffect::HomeUp: OriginY = H - VisibleHeight; break;
        case KeyEffect::HomeDown: OriginY = 0; break;
        case KeyEffect::Grid: SetGridShown(!GridShown); pan = false; break;
      }
      // clang-format on
      if (pan) RefreshView(0);
    }
  }
  XANViewer::InterpretKeybdEvent(eventName, data, notification, clientData, flags);
}

void XANMMediaImage2DViewer::OnNavigator(XANCommand*, XANNotification*, XANClientData) {
  // The navigator reads the picture's size at once, and only one may be open.
  if (!NavigatorButton || !SourceImage) return;
  // A second request brings the open window to the front instead of building another.
  if (Navigator && XANCommand::IsAlive(Navigator)) {
    Navigator->Raise();
    return;
  }
  Navigator = new (std::nothrow) XANMMediaImageDlgNavigator(this, "Navigator", SourceImage);
  if (!Navigator) return;
  Navigator->SetVisibility(XANDialog::kShown);
  // Sent at once so that the new window shows the current view without waiting for the next
  // refresh.
  Navigator->SyncWithViewer(Zoom, OriginX, OriginY, VisibleWidth, VisibleHeight);
  // The button stays disabled while the window is open; OnNavigatorClosed enables it again.
  NavigatorButton->SetSensitivity(XANDialog::kDisabled);
  NavigatorButton->Refresh(0);
  AddAnalyseNotificationCB(Navigator, Navigator->GetWindCloseNotification(),
                           &XANMMediaImage2DViewer::OnNavigatorClosed, XANClientDataFromInt(0));
}

// Drops the pointer without destroying the window, which belongs to the dialog tree. The next
// press of the button then builds a new navigator.
void XANMMediaImage2DViewer::OnNavigatorClosed(XANCommand*, XANNotification*, XANClientData) {
  if (!NavigatorButton || !Navigator) return;
  NavigatorButton->SetSensitivity(XANDialog::kEnabled);
  NavigatorButton->Refresh(0);
  Navigator = nullptr;
}

// Clears the old attachments before setting new ones, so it can run again without the two sets
// mixing.
void XANMMediaImage2DViewer::UpdateLayout() {
  XANDlgBlackBox* area = GetBlackBox();
  if (area) ResetAttachment(area);
  for (int i = 0; i < GetIconFrameCount(); ++i)
    if (XANDlgFrame* frame = GetIconFrame(i)) ResetAttachment(frame);
  if (HorizontalScrollBar) ResetAttachment(HorizontalScrollBar);
  if (VerticalScrollBar) ResetAttachment(VerticalScrollBar);

  // The horizontal position where the drawing area and the vertical bar start: 1 without icon
  // frames, 2 when the frames occupy position 1. Position 3 is the one that extends, and the
  // scroll bars sit at 4.
  int r = 1;
  if (GetIconFrameCount() > 0) {
    for (int i = 0; i < GetIconFrameCount(); ++i) {
      XANDlgFrame* frame = GetIconFrame(i);
      if (!frame) continue;
      frame->SetVisibility(XANDialog::kShown);
      SetHorizontalAttachment(1, XANAttachment::kSit, {frame});
    }
    // Of the icon frames, the first alone gets a vertical attachment here.
    if (GetIconFrame(0)) SetVerticalAttachment(1, XANAttachment::kSit, {GetIconFrame(0)});
    r = 2;
  }
  if (GetViewerStyle() & 0x2) {
    XANDialog* controls[11] = {ZoomBestButton, ZoomRealButton,  ZoomOutButton,   ZoomEditor,
                               ZoomInButton,   MoveLeftButton,  MoveRightButton, MoveUpButton,
                               MoveDownButton, NavigatorButton, GridButton};
    // The cast also gives null when there is no such child, for instance after a failed
    // allocation, and the controls are then left unplaced.
    XANDialog* frame = dynamic_cast<XANDialog*>(FindChild("IconFrame"));
    if (frame) {
      for (int n = 0; n < 11; ++n) {
        if (!controls[n]) continue;
        frame->ResetAttachment(controls[n]);
        frame->SetHorizontalAttachment(1, XANAttachment::kStretch, {controls[n]});
        // The position comes from the place in the array, so a control that was not created leaves
        // its number unused and the others keep theirs.
        frame->SetVerticalAttachment(n + 1, XANAttachment::kSit, {controls[n]});
      }
    }
    if (ZoomEditor) ZoomEditor->SetVisibleTextWidth(2);
  }
  if (area) {
    SetHorizontalAttachment(r, XANAttachment::kSit, {area});
    SetHorizontalAttachment(3, XANAttachment::kExtend, {area});
    SetVerticalAttachment(1, XANAttachment::kSit, {area});
    SetVerticalAttachment(3, XANAttachment::kExtend, {area});
  }
  if (HorizontalScrollBar) {
    HorizontalScrollBar->SetVisibility(XANDialog::kShown);
    // The bar runs along the drawing area's width: it shares the area's vertical attachments at 1
    // and 3 and sits beyond it at 4.
    SetHorizontalAttachment(4, XANAttachment::kSit, {HorizontalScrollBar});
    SetVerticalAttachment(1, XANAttachment::kSit, {HorizontalScrollBar});
    SetVerticalAttachment(3, XANAttachment::kExtend, {HorizontalScrollBar});
  }
  if (VerticalScrollBar) {
    VerticalScrollBar->SetVisibility(XANDialog::kShown);
    // Shares the drawing area's horizontal attachments at r and 3, so the bar follows its height
    // below any icon frame.
    SetHorizontalAttachment(r, XANAttachment::kSit, {VerticalScrollBar});
    SetHorizontalAttachment(3, XANAttachment::kExtend, {VerticalScrollBar});
    SetVerticalAttachment(4, XANAttachment::kSit, {VerticalScrollBar});
  }
}
