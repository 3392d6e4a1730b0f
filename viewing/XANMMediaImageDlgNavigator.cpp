/*
 * Shows a reduced copy of the picture under a rectangle and a cross-hair, and keeps them in step
 * with the main viewer in both directions. SetImage resamples the picture into DisplayedImage,
 * only in part when NoteChange has recorded an unbroken run of changes. SyncWithViewer turns the
 * viewer's view into the rectangle, the zoom bar and the zoom text; the pointer and zoom handlers
 * go the other way, from the cross-hair centre to a picture point passed to the viewer.
 * SuppressFlag keeps a pointer move from coming back as a sync. For a new picture SetImage comes
 * before SyncWithViewer, whose divisions use the W and H it sets.
 */
#include "viewing/XANMMediaImageDlgNavigator.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgEditor.h"
#include "platform/toolkit/XANDlgFrame.h"
#include "platform/toolkit/XANDlgPushButton.h"
#include "platform/toolkit/XANDlgScrollBar.h"
#include "platform/viewer/XAN2DBoundingBox.h"
#include "platform/viewer/XAN2DIndication.h"
#include "platform/viewer/XAN2DRep.h"
#include "platform/viewer/XANGraphicAttributeSet.h"
#include "platform/viewer/XANGraphicPrimitive.h"
#include "platform/viewer/XANManipulator.h"
#include "platform/viewer/XANViewer.h"
#include "viewing/XANMMediaImage2DViewer.h"
#include "viewing/XANMMediaImageRGBARep.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgNavigator, XANBaseUnknown, "FolioBench")

namespace {
constexpr int kLongSide = 200;
constexpr int kLastScrollPos = 63;
}  // namespace

XANMMediaImageDlgNavigator::XANMMediaImageDlgNavigator(XANDialog* parent,
                                                       const XANString& identifier,
                                                       const XANPixelImage* picture)
    : XANDlgDialog(parent, identifier, 0x1041400) {
  // Both builders run before the attachments below, which lay out the View and ZoomFrame they
  // create.
  BuildViewer(picture);
  BuildZoomControls();
  // The view above the zoom controls.
  SetHorizontalAttachment(0, XANAttachment::kSit, {View});
  SetHorizontalAttachment(1, XANAttachment::kSit, {ZoomFrame});
  SetVerticalAttachment(0, XANAttachment::kStretch, {View, ZoomFrame});
  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &XANMMediaImageDlgNavigator::OnClose,
                           XANClientDataFromInt(0));
  AddAnalyseNotificationCB(this, GetWindCloseNotification(), &XANMMediaImageDlgNavigator::OnClose,
                           XANClientDataFromInt(0));
}

// Only what this object holds itself is given up here: the resampled image, the overlay, the rep
// and the extra reference on the scroll bar. The other child widgets just have their pointers
// cleared.
XANMMediaImageDlgNavigator::~XANMMediaImageDlgNavigator() {
  if (DisplayedImage) {
    DisplayedImage->Release();
    DisplayedImage = nullptr;
  }
  // The indicator comes from the view and may already be gone, so it is checked before its two
  // callbacks are removed.
  if (BackgroundIndicator && XANCommand::IsAlive(BackgroundIndicator)) {
    RemoveAnalyseNotificationCB(BackgroundIndicator, XANManipulator::GetXANActivate());
    RemoveAnalyseNotificationCB(BackgroundIndicator, XANManipulator::GetXANManipulate());
  }
  BackgroundIndicator = nullptr;
  if (Overlay) {
    Overlay->Destroy();
    Overlay = nullptr;
    // The line primitive is held by the overlay, so it is forgotten here and not destroyed a
    // second time.
    LinePrimitive = nullptr;
  }
  if (Rep) {
    Rep->Destroy();
    Rep = nullptr;
  }
  // Matches the AddRef in BuildZoomControls.
  if (ZoomScrollbar) ZoomScrollbar->Release();
  ZoomScrollbar = nullptr;
  View = nullptr;
  ZoomFrame = ZoomScrollFrame = nullptr;
  ZoomInButton = ZoomOutButton = nullptr;
  ZoomEditor = nullptr;
}

// Index 0 gives this class's own name; higher ones go to the base class, counted down by one for
// the level used here.
const char* XANMMediaImageDlgNavigator::GetResourceFilename(int index) const {
  if (index < 1) return "XANMMediaImageDlgNavigator";
  return XANDlgDialog::GetResourceFilename(index - 1);
}

// Null when the father is not the image viewer, so callers test the result.
XANMMediaImage2DViewer* XANMMediaImageDlgNavigator::GetViewer() const {
  return dynamic_cast<XANMMediaImage2DViewer*>(GetFather());
}

// Zoom factors step from -2 straight to 1, so the two sides need different offsets to leave no gap
// on the bar: -32 gives 0, -2 gives 30, 1 gives 31, 2 gives 32 and 33 gives 63.
int XANMMediaImageDlgNavigator::ZoomToScrollPos(int zoom) {
  const long position = zoom <= 0 ? static_cast<long>(zoom) + 32 : static_cast<long>(zoom) + 30;
  // Factors beyond the steps (a tiny or huge picture after a reframe) sit at the bar's ends.
  if (position < 0) return 0;
  if (position > kLastScrollPos) return kLastScrollPos;
  return static_cast<int>(position);
}

// The inverse for positions 0 to 63. Position 30 gives t = -2 and zoom -2; position 31 gives t =
// -1, which skips the unused factors and becomes zoom 1.
int XANMMediaImageDlgNavigator::ScrollPosToZoom(int position) {
  const int t = position - 32;
  return t < -1 ? t : t + 2;
}

// Scales the centre from navigator pixels to picture pixels and truncates: with W = 1000, NW = 200
// and CenterX = 50.5, x is 252.
void XANMMediaImageDlgNavigator::PictureCenter(int& x, int& y) const {
  // The view is never 0 pixels on a side (see BuildViewer), so this never divides by 0.
  x = static_cast<int>(static_cast<float>(W) * CenterX / static_cast<float>(NW > 0 ? NW : 1));
  y = static_cast<int>(static_cast<float>(H) * CenterY / static_cast<float>(NH > 0 ? NH : 1));
}

// The longer side becomes 200 and the other follows in proportion: 400 × 100 gives a view of 200 ×
// 50. The product is formed in 64 bits, so a large side cannot overflow it. Without a picture both
// sides are 0 and the view ends up 1 × 200.
void XANMMediaImageDlgNavigator::BuildViewer(const XANPixelImage* picture) {
  W = H = 0;
  if (picture) picture->GetSize(W, H);
  if (W > H) {
    NW = kLongSide;
    NH = static_cast<int>(static_cast<long long>(H) * kLongSide / W);
  } else {
    NH = kLongSide;
    NW = H > 0 ? static_cast<int>(static_cast<long long>(W) * kLongSide / H) : 0;
  }
  // A very thin picture (or one with a zero side) still gets a view one pixel across, so
  // that it shows what it can, the user can point into it and no mapping divides by zero.
  if (NW < 1) NW = 1;
  if (NH < 1) NH = 1;

  View = new (std::nothrow) XAN2DViewer(this, "Viewer", 0xC0000, NW, NH, 0);
  if (!View) return;
  BackgroundIndicator = View->GetDefaultBackgroundIndicator();
  if (BackgroundIndicator) {
    // Press and drag share one handler, so a drag is handled as a series of presses.
    AddAnalyseNotificationCB(BackgroundIndicator, XANManipulator::GetXANActivate(),
                             &XANMMediaImageDlgNavigator::OnPointer, XANClientDataFromInt(0));
    AddAnalyseNotificationCB(BackgroundIndicator, XANManipulator::GetXANManipulate(),
                             &XANMMediaImageDlgNavigator::OnPointer, XANClientDataFromInt(0));
  }
  Rep = new (std::nothrow) XANMMediaImageRGBARep();
  if (Rep) {
    Rep->SetBoundingElement(
        XAN2DBoundingBox(0.0f, static_cast<float>(NW), 0.0f, static_cast<float>(NH)));
    Rep->SetPickMode(1);
    View->AddRep(Rep);
  }
  // Transparent pixels over the same checkerboard as in the main viewer.
  if (View->GetMainViewer()) View->GetMainViewer()->SetCheckerboard(8);
  // The view's coordinates now run over 0 to NW and 0 to NH, the units in which the overlay is
  // drawn and OnPointer reads its points.
  View->ReframeOn(0, NW, 0, NH);
  View->Draw();
  // Comes last because it needs NW, NH and Rep. It reads the picture's size again into W and H.
  SetImage(picture);
}

// A matching stamp means that each change since the last resample was reported, because NoteChange
// moves ShownStamp along. With nothing pending the old copy is used as it is; if the partial
// update fails, control falls through to the full resample.
void XANMMediaImageDlgNavigator::SetImage(const XANPixelImage* picture) {
  // The same picture as shown: only what changed is resampled, by the navigator pixels it
  // falls in, with the same sums as a full resample.
  if (picture && DisplayedImage && picture == ShownPicture &&
      picture->GetChangeStamp() == ShownStamp && DisplayedImage->GetWidth() == NW &&
      DisplayedImage->GetHeight() == NH &&
      (PendingCount == 0 ||
       picture->UpdateZoomedImage(DisplayedImage, PendingRectangles.get(), PendingCount))) {
    PendingCount = 0;
    if (Rep) Rep->Refresh(DisplayedImage);
    return;
  }
  // The full resample covers the noted rectangles, so they are dropped. Their buffer stays for
  // later notes.
  PendingCount = 0;
  ShownPicture = picture;
  ShownStamp = picture ? picture->GetChangeStamp() : 0;
  if (DisplayedImage) {
    DisplayedImage->Release();
    DisplayedImage = nullptr;
  }
  W = H = 0;
  if (picture) {
    picture->GetSize(W, H);
    // A picture of another shape is stretched to the view, whose size never changes.
    DisplayedImage = picture->CreateZoomedImage(NW, NH, 1);
  }
  // With no copy to update in part, forgetting the picture makes NoteChange refuse notes until a
  // full resample succeeds.
  if (!DisplayedImage) ShownPicture = nullptr;
  if (Rep) Rep->Refresh(DisplayedImage);
}

// Notes must form a chain: if the copy stands at stamp 5, the next note must say 5 as its stamp
// before, and the one after must start from the stamp this call stores. A count of 0 adds no
// rectangle but still moves the stamp.
void XANMMediaImageDlgNavigator::NoteChange(const XANPixelImage* picture, unsigned long long before,
                                            const int* rectangles, int count) {
  if (!picture || picture != ShownPicture || before != ShownStamp || count < 0) {
    ShownPicture = nullptr;  // the next SetImage resamples the whole picture
    return;
  }
  if (PendingCount + count > PendingCapacity) {
    // Doubling keeps repeated notes from copying the buffer each time, and the extra 64 gives the
    // first one room: 3 rectangles on an empty buffer allocate 67.
    const int capacity = std::max(PendingCapacity * 2, PendingCount + count + 64);
    int* grown = new (std::nothrow) int[static_cast<std::size_t>(capacity) * 4];
    if (!grown) {
      // A lost rectangle would leave stale pixels in the copy, so the whole picture is resampled
      // next time instead.
      ShownPicture = nullptr;
      return;
    }
    if (PendingCount)
      std::memcpy(grown, PendingRectangles.get(),
                  static_cast<std::size_t>(PendingCount) * 4 * sizeof(int));
    // Frees the old buffer, so it has to follow the copy above.
    PendingRectangles.reset(grown);
    PendingCapacity = capacity;
  }
  if (count)
    std::memcpy(PendingRectangles.get() + static_cast<std::size_t>(PendingCount) * 4, rectangles,
                static_cast<std::size_t>(count) * 4 * sizeof(int));
  PendingCount += count;
  ShownStamp = picture->GetChangeStamp();
}

// Scales the viewer's view down to navigator pixels: with W = 1000 and NW = 200, an origin of 333
// and a visible width of 250 give x = 66 and RectWidth = 50.
void XANMMediaImageDlgNavigator::SyncWithViewer(int zoom, int originX, int originY,
                                                int visibleWidth, int visibleHeight) {
  if (SuppressFlag) return;
  // Picture sides of 0 give an empty rectangle at the corner rather than a division by 0. The
  // rectangle is placed on whole navigator pixels: the divisions truncate on purpose.
  // NOLINTBEGIN(bugprone-integer-division)
  RectWidth = W > 0 ? static_cast<float>(static_cast<long long>(NW) * visibleWidth / W) : 0.0f;
  RectHeight = H > 0 ? static_cast<float>(static_cast<long long>(NH) * visibleHeight / H) : 0.0f;
  int icx = 0, icy = 0;
  PictureCenter(icx, icy);
  // The cross-hair stays where the user put it as long as its picture point is in view, edges
  // included; otherwise it moves to the middle of the rectangle.
  const unsigned char recentre = icx < originX || icx > originX + visibleWidth || icy < originY ||
                                 icy > originY + visibleHeight;
  const float x = W > 0 ? static_cast<float>(static_cast<long long>(NW) * originX / W) : 0.0f;
  const float y = H > 0 ? static_cast<float>(static_cast<long long>(NH) * originY / H) : 0.0f;
  // NOLINTEND(bugprone-integer-division)
  PlaceRectangle(x, y, recentre);
  BuildOverlay();
  if (ZoomScrollbar) {
    ZoomScrollbar->SetScrollPos(ZoomToScrollPos(zoom), 0);
    ZoomScrollbar->Refresh(0);
  }
  UpdateZoomText(zoom);
}

// The rectangle's far edges are pulled back inside 0 ... NW - 0.5 and 0 ... NH - 0.5.
void XANMMediaImageDlgNavigator::PullBack() {
  // The size is kept by moving the near edge back: with NW = 200, X0 = 180 and RectWidth = 50, X1
  // goes from 230 to 199.5 and X0 to 149.5. A rectangle as wide as the view would start at -0.5,
  // so X0 is set to 0 and it is drawn half a pixel short.
  X1 = X0 + RectWidth;
  if (X1 >= static_cast<float>(NW)) {
    X1 = static_cast<float>(NW) - 0.5f;
    X0 = X1 - RectWidth;
    if (X0 < 0.0f) X0 = 0.0f;
  }
  Y1 = Y0 + RectHeight;
  if (Y1 >= static_cast<float>(NH)) {
    Y1 = static_cast<float>(NH) - 0.5f;
    Y0 = Y1 - RectHeight;
    if (Y0 < 0.0f) Y0 = 0.0f;
  }
}

void XANMMediaImageDlgNavigator::PlaceRectangle(float x, float y, unsigned char recentre) {
  X0 = x < 0.0f ? 0.0f : x;
  Y0 = y < 0.0f ? 0.0f : y;
  PullBack();
  // Done after PullBack, so the centre belongs to the rectangle's final place: X0 = 149.5 and a
  // width of 50 give 174.5.
  if (recentre) {
    CenterX = X0 + RectWidth * 0.5f;
    CenterY = Y0 + RectHeight * 0.5f;
  }
}

// The lines are built anew from the current centre and rectangle at each call, so callers set
// those first. The view is redrawn at the end.
void XANMMediaImageDlgNavigator::BuildOverlay() {
  if (!View) return;
  if (Overlay) {
    View->RemoveRep(Overlay);
    Overlay->Destroy();
    Overlay = nullptr;
    LinePrimitive = nullptr;
  }
  const float nw = static_cast<float>(NW), nh = static_cast<float>(NH);
  // Six separate segments: the cross-hair, then the rectangle's left, top, right and bottom.
  const float points[24] = {CenterX, 0.0f, CenterX, nh, 0.0f, CenterY, nw, CenterY, X0, Y0, X0, Y1,
                            X0,      Y1,   X1,      Y1, X1,   Y1,      X1, Y0,      X1, Y0, X0, Y0};
  // The 24 floats are 12 points of x and y, two points for each segment.
  LinePrimitive = new (std::nothrow) XAN2DLineGP(points, 12, 1, 0);
  if (!LinePrimitive) return;
  Overlay = new (std::nothrow)
      XAN2DCustomRep(LinePrimitive, XANGraphicAttributeSet(0xFD181400u, 0x000000FFu));
  if (!Overlay) {
    // No overlay exists to hold the primitive, so it is destroyed here.
    XANGraphicPrimitive::Destroy(LinePrimitive);
    LinePrimitive = nullptr;
    return;
  }
  Overlay->SetPickMode(1);
  View->AddRepFurtive(Overlay);
  View->Draw();
}

// Moves the cross-hair and the rectangle first, then the viewer. The indication object is released
// on each path that obtained one, including when it is of another type.
void XANMMediaImageDlgNavigator::OnPointer(XANCommand* sender, XANNotification* notification,
                                           XANClientData) {
  if (!sender) return;
  XANBaseUnknown* object =
      sender->SendCommandSpecificObject(XAN2DIndication::ClassName(), notification);
  XAN2DIndication* indication = dynamic_cast<XAN2DIndication*>(object);
  if (!indication) {
    if (object) object->Release();
    return;
  }
  const float px = static_cast<float>(indication->GetPoint().GetX());
  const float py = static_cast<float>(indication->GetPoint().GetY());
  const float nw = static_cast<float>(NW), nh = static_cast<float>(NH);
  // A drag can leave the view, so the centre is held to it: with nw = 200, a px of 205 becomes
  // 199.5 and -3 becomes 0.
  CenterX = px < 0.0f ? 0.0f : (px > nw ? nw - 0.5f : px);
  CenterY = py < 0.0f ? 0.0f : (py > nh ? nh - 0.5f : py);
  // The rectangle follows the pointer; the centre itself is not pulled back.
  X0 = CenterX - RectWidth * 0.5f;
  // Near an edge the cross-hair is off the rectangle's middle: a press at 10 with a width of 50
  // gives X0 = -15, set to 0, while CenterX stays 10.
  if (X0 < 0.0f) X0 = 0.0f;
  Y0 = CenterY - RectHeight * 0.5f;
  if (Y0 < 0.0f) Y0 = 0.0f;
  PullBack();
  // Drawn here because SyncWithViewer returns at once while the flag below is set.
  BuildOverlay();
  if (XANMMediaImage2DViewer* viewer = GetViewer()) {
    int cx = 0, cy = 0;
    PictureCenter(cx, cy);
    // The viewer's refresh comes back here through SyncWithViewer: keep the rectangle where
    // the user put it.
    SuppressFlag = 1;
    viewer->ApplyZoomAt(cx, cy);
    SuppressFlag = 0;
  }
  indication->Release();
}

// Unlike OnPointer, this leaves SuppressFlag clear, so the viewer's sync can update the rectangle,
// the bar and the text for the new zoom.
void XANMMediaImageDlgNavigator::OnZoomIn(XANCommand*, XANNotification*, XANClientData) {
  if (XANMMediaImage2DViewer* viewer = GetViewer()) {
    int cx = 0, cy = 0;
    PictureCenter(cx, cy);
    viewer->ZoomInAt(cx, cy);
  }
}

void XANMMediaImageDlgNavigator::OnZoomOut(XANCommand*, XANNotification*, XANClientData) {
  if (XANMMediaImage2DViewer* viewer = GetViewer()) {
    int cx = 0, cy = 0;
    PictureCenter(cx, cy);
    viewer->ZoomOutAt(cx, cy);
  }
}

void XANMMediaImageDlgNavigator::OnZoomScroll(XANCommand* sender, XANNotification*, XANClientData) {
  if (!sender || sender != ZoomScrollbar) return;
  const int zoom = ScrollPosToZoom(ZoomScrollbar->GetScrollPos());
  XANMMediaImage2DViewer* viewer = GetViewer();
  // Stops when the viewer already has this zoom, as when a drag and a modify notification arrive
  // for the same position.
  if (!viewer || zoom == viewer->GetZoomFactor()) return;
  int cx = 0, cy = 0;
  PictureCenter(cx, cy);
  viewer->SetZoomAt(zoom, cx, cy);
}

// Serves both the OK button and the window's close. Its own close callback is removed first, so
// that the notification sent next does not call it again.
void XANMMediaImageDlgNavigator::OnClose(XANCommand*, XANNotification*, XANClientData) {
  // Let the close travel up to the viewer (which re-enables its button), then go.
  RemoveAnalyseNotificationCB(this, GetWindCloseNotification());
  SendNotification(this, GetWindCloseNotification());
  // Destruction is delayed because this handler is still running on the object.
  RequestDelayedDestruction();
}

void XANMMediaImageDlgNavigator::UpdateZoomText(int zoom) {
  if (!ZoomEditor) return;
  ZoomEditor->SetText(XANMMediaImage2DViewer::ZoomRatioText(zoom), 0);
  ZoomEditor->Refresh(0);
}

void XANMMediaImageDlgNavigator::BuildZoomControls() {
  ZoomFrame = new (std::nothrow) XANDlgFrame(this, "ZoomFrame", 0xC0000);
  if (!ZoomFrame) return;
  ZoomOutButton = new (std::nothrow) XANDlgPushButton(ZoomFrame, "ZoomOut", 0);
  if (ZoomOutButton) {
    ZoomOutButton->SetIconName("I_ZoomOut", "", "", "", 0);
    AddAnalyseNotificationCB(ZoomOutButton, ZoomOutButton->GetPushBActivateNotification(),
                             &XANMMediaImageDlgNavigator::OnZoomOut, XANClientDataFromInt(0));
  }
  ZoomScrollFrame = new (std::nothrow) XANDlgFrame(ZoomFrame, "ZoomScrollFrame", 0xC0000);
  ZoomInButton = new (std::nothrow) XANDlgPushButton(ZoomFrame, "ZoomIn", 0);
  if (ZoomInButton) {
    ZoomInButton->SetIconName("I_ZoomIn", "", "", "", 0);
    AddAnalyseNotificationCB(ZoomInButton, ZoomInButton->GetPushBActivateNotification(),
                             &XANMMediaImageDlgNavigator::OnZoomIn, XANClientDataFromInt(0));
  }
  // One row: zoom out, the scroll part, zoom in.
  ZoomFrame->SetHorizontalAttachment(1, XANAttachment::kCentre,
                                     {ZoomOutButton, ZoomScrollFrame, ZoomInButton});
  ZoomFrame->SetVerticalAttachment(0, XANAttachment::kSit, {ZoomOutButton});
  ZoomFrame->SetVerticalAttachment(1, XANAttachment::kSit, {ZoomScrollFrame});
  ZoomFrame->SetVerticalAttachment(2, XANAttachment::kSit, {ZoomInButton});
  if (!ZoomScrollFrame) return;

  ZoomScrollbar = new (std::nothrow) XANDlgScrollBar(ZoomScrollFrame, "ZoomScrollbar", kBorder);
  if (ZoomScrollbar) {
    // A reference of our own, given back in the destructor.
    ZoomScrollbar->AddRef();
    ZoomScrollbar->SetScrollRange(0, kLastScrollPos);
    const XANMMediaImage2DViewer* viewer = GetViewer();
    // Starts at the viewer's present zoom, or at position 31, zoom 1, when there is no viewer.
    ZoomScrollbar->SetScrollPos(ZoomToScrollPos(viewer ? viewer->GetZoomFactor() : 1), 1);
    ZoomScrollbar->SetScrollBoxSize(1);
    AddAnalyseNotificationCB(ZoomScrollbar, ZoomScrollbar->GetScrollBarDragNotification(),
                             &XANMMediaImageDlgNavigator::OnZoomScroll, XANClientDataFromInt(0));
    AddAnalyseNotificationCB(ZoomScrollbar, ZoomScrollbar->GetScrollBarModifyNotification(),
                             &XANMMediaImageDlgNavigator::OnZoomScroll, XANClientDataFromInt(0));
  }
  // Stays without text until the first SyncWithViewer reaches UpdateZoomText.
  ZoomEditor =
      new (std::nothrow) XANDlgEditor(ZoomScrollFrame, "ZoomEditor", XANDlgEditor::kReadOnly);
  if (ZoomEditor) ZoomEditor->SetVisibleTextWidth(2);
  // The text above the bar.
  ZoomScrollFrame->SetHorizontalAttachment(0, XANAttachment::kStretch, {ZoomEditor});
  ZoomScrollFrame->SetHorizontalAttachment(1, XANAttachment::kStretch, {ZoomScrollbar});
  ZoomScrollFrame->SetVerticalAttachment(0, XANAttachment::kStretch, {ZoomEditor, ZoomScrollbar});
}
