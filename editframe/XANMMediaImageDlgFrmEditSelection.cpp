// The rectangle selection and what acts on it: the Select tool's gesture, Ctrl+A, Escape and
// Ctrl+Shift+A, Delete, Ctrl+C onto the clipboard, and the picture's geometry (Mirror, the
// quarter turns, Crop), which acts on the selection only when there is one.

#include <algorithm>
#include <cstdio>
#include <new>

#include "common/XANMMediaImageToolTable.h"
#include "dialogs/XANMMediaImageDlgResize.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/image/XANPixelGeometry.h"
#include "platform/image/XANPixelImage.h"
#include "platform/services/XANClipboard.h"
#include "platform/toolkit/XANDlgNotify.h"
#include "platform/viewer/XAN2DIndication.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "viewing/XANMMediaImage2DViewer.h"

bool XANMMediaImageDlgFrmEdit::GetSelection(int& x0, int& y0, int& x1, int& y1) const {
  if (!SelectionSet) return false;
  x0 = SelectionX0;
  y0 = SelectionY0;
  x1 = SelectionX1;
  y1 = SelectionY1;
  return true;
}

void XANMMediaImageDlgFrmEdit::SelectStep(Phase phase, const XAN2DIndication& point) {
  if (!Image) return;
  int x = 0, y = 0;
  ReadPoint(point, x, y);
  if (phase == Phase::Press) {
    PieceMoving = 0;
    // Inside the floating piece or the selection: the piece moves (a selection is lifted
    // first, copied with Ctrl). Outside: the piece is put down and a new selection starts.
    if (!InsidePiece(x, y)) {
      PutDownPiece();
      const bool inside = SelectionSet && x >= SelectionX0 && x < SelectionX1 && y >= SelectionY0 &&
                          y < SelectionY1;
      if (inside) LiftSelection(point.HasModifier(XANModCtrl));
    }
    if (InsidePiece(x, y)) {
      PieceMoving = 1;
      GrabX = x - PieceX;
      GrabY = y - PieceY;
      return;
    }
    AnchorX = x;
    AnchorY = y;
    SelectionDragged = 0;
    return;
  }
  if (PieceMoving) {
    MovePiece(static_cast<int>(std::clamp<long long>(static_cast<long long>(x) - GrabX, -0x3FFFFFFF,
                                                     0x3FFFFFFF)),
              static_cast<int>(std::clamp<long long>(static_cast<long long>(y) - GrabY, -0x3FFFFFFF,
                                                     0x3FFFFFFF)));
    if (phase == Phase::Release) PieceMoving = 0;
    return;
  }
  const XANMMediaImageTool* tool = XANMMediaImageToolTable::Find(EditMode::Select);
  if (tool) ReadCurrentPoint(*tool, point);
  if (phase == Phase::Drag) SelectionDragged = 1;
  // A click without a drag drops the selection; a drag selects the pixels it spans.
  if (phase == Phase::Release && !SelectionDragged) {
    DropSelection();
    return;
  }
  SetSelectionCorners(AnchorX, AnchorY, CurrentX, CurrentY);
}

void XANMMediaImageDlgFrmEdit::SetSelectionCorners(int ax, int ay, int bx, int by) {
  // Both corner pixels belong to it; computed in 64 bits, then clipped to the picture.
  const long long x0 = std::min(ax, bx), y0 = std::min(ay, by);
  const long long x1 = static_cast<long long>(std::max(ax, bx)) + 1;
  const long long y1 = static_cast<long long>(std::max(ay, by)) + 1;
  SelectionX0 = static_cast<int>(std::max(x0, 0LL));
  SelectionY0 = static_cast<int>(std::max(y0, 0LL));
  SelectionX1 = static_cast<int>(std::min<long long>(x1, ImageWidth));
  SelectionY1 = static_cast<int>(std::min<long long>(y1, ImageHeight));
  SelectionSet = SelectionX0 < SelectionX1 && SelectionY0 < SelectionY1 ? 1 : 0;
  ShowSelection();
}

void XANMMediaImageDlgFrmEdit::ShowSelection() {
  if (Viewer) {
    Viewer->SetSelection(SelectionSet != 0, SelectionX0, SelectionY0, SelectionX1, SelectionY1);
  }
}

void XANMMediaImageDlgFrmEdit::SelectAll() {
  PutDownPiece();
  if (!Image || ImageWidth <= 0 || ImageHeight <= 0) return;
  SetSelectionCorners(0, 0, ImageWidth - 1, ImageHeight - 1);
}

void XANMMediaImageDlgFrmEdit::DropSelection() {
  PutDownPiece();
  if (!SelectionSet) return;
  SelectionSet = 0;
  ShowSelection();
}

bool XANMMediaImageDlgFrmEdit::SelectionKey(unsigned long key, unsigned long modifier) {
  // Not while a gesture runs (its step is open and the piece may be moving), nor while the
  // colour adjust dialog holds the picture.
  if (GestureRunning || ColorAdjust) return false;
  const unsigned long ctrl = XANKeybdEvent::kCtrl;
  if (key == 'A' && modifier == ctrl) {
    SelectAll();
  } else if (key == 'A' && modifier == XANKeybdEvent::kCtrlShift) {
    DropSelection();
  } else if (key == 'C' && modifier == ctrl) {
    CopySelection();
  } else if (key == 'X' && modifier == ctrl) {
    CutSelection();
  } else if (key == 'V' && modifier == ctrl) {
    PasteFromClipboard();
  } else if (key == XANKeybdEvent::kEnter && modifier == XANKeybdEvent::kNoModifier && Piece) {
    PutDownPiece();
  } else if (key == XANKeybdEvent::kDelete && modifier == XANKeybdEvent::kNoModifier) {
    DeleteSelection();
  } else {
    return false;
  }
  return true;
}

bool XANMMediaImageDlgFrmEdit::CopySelection() {
  if (!Image) return false;
  // A floating piece is copied as it floats: put down first, where it is now.
  PutDownPiece();
  int x0 = 0, y0 = 0, x1 = ImageWidth, y1 = ImageHeight;
  GetSelection(x0, y0, x1, y1);
  XANPixelImage* piece = Image->CreateSubImage(x0, y0, x1, y1);
  if (!piece) return false;
  const bool put = XANClipboard::Get().SetImage(*piece);
  piece->Release();
  return put;
}

void XANMMediaImageDlgFrmEdit::DeleteSelection() {
  PutDownPiece();
  int x0, y0, x1, y1;
  if (!GetSelection(x0, y0, x1, y1)) return;
  const unsigned int colour = FillColor();
  ChangeRegion(x0, y0, x1, y1, [&](XANPixelImage& image) {
    XANPixelGeometry::Fill(image, x0, y0, x1, y1, colour);
  });
}

void XANMMediaImageDlgFrmEdit::MirrorImage() {
  if (!Image) return;
  int x0 = 0, y0 = 0, x1 = ImageWidth, y1 = ImageHeight;
  GetSelection(x0, y0, x1, y1);
  ChangeRegion(x0, y0, x1, y1,
               [&](XANPixelImage& image) { XANPixelGeometry::Mirror(image, x0, y0, x1, y1); });
}

void XANMMediaImageDlgFrmEdit::RotateImage(bool clockwise) {
  if (!Image) return;
  int x0, y0, x1, y1;
  if (!GetSelection(x0, y0, x1, y1)) {
    // Refused (nothing changes) when the turned picture cannot be made.
    XANPixelImage* turned = XANPixelGeometry::Rotate(*Image, clockwise);
    if (turned) ReplaceImage(turned);
    return;
  }
  // The selection turns about its centre, clipped to the picture; what it left uncovered
  // takes the secondary colour, and the selection is the turned piece.
  XANPixelImage* piece = Image->CreateSubImage(x0, y0, x1, y1);
  XANPixelImage* turned = piece ? XANPixelGeometry::Rotate(*piece, clockwise) : nullptr;
  if (piece) piece->Release();
  if (!turned) return;
  const int w = x1 - x0, h = y1 - y0;
  const int nx0 = x0 + (w - h) / 2, ny0 = y0 + (h - w) / 2;
  const int ux0 = std::min(x0, nx0), uy0 = std::min(y0, ny0);
  const int ux1 = std::max(x1, nx0 + h), uy1 = std::max(y1, ny0 + w);
  const unsigned int colour = FillColor();
  ChangeRegion(std::max(ux0, 0), std::max(uy0, 0), std::min(ux1, ImageWidth),
               std::min(uy1, ImageHeight), [&](XANPixelImage& image) {
                 XANPixelGeometry::Fill(image, x0, y0, x1, y1, colour);
                 XANPixelGeometry::Copy(image, *turned, nx0, ny0);
               });
  turned->Release();
  SetSelectionCorners(nx0, ny0, nx0 + h - 1, ny0 + w - 1);
}

void XANMMediaImageDlgFrmEdit::CropToSelection() {
  int x0, y0, x1, y1;
  if (!Image || !GetSelection(x0, y0, x1, y1)) return;
  // A copy of its own (a shared sub-image would copy itself at the first stroke anyway).
  XANPixelImage* piece = Image->CreateSubImage(x0, y0, x1, y1);
  XANPixelImage* cropped = piece ? piece->Duplicate() : nullptr;
  if (piece) piece->Release();
  if (!cropped) return;
  const XANPixelImage* was = Image;
  ReplaceImage(cropped);
  if (Image != was) DropSelection();
}

namespace {

constexpr unsigned long long kWarningStyle = 0x8040200;  // a message with one button

}  // namespace

XANMMediaImageDlgResize* XANMMediaImageDlgFrmEdit::GetResizeDialog() const {
  // It ends itself on Cancel and on its close box.
  return XANCommand::IsAlive(ResizeDialog) && !ResizeDialog->IsDestructionRequested() ? ResizeDialog
                                                                                      : nullptr;
}

void XANMMediaImageDlgFrmEdit::OpenResize() {
  if (!Image) return;
  if (XANMMediaImageDlgResize* open = GetResizeDialog()) {
    open->SetVisibility(XANDialog::kShown);
    return;
  }
  ResizeDialog = new (std::nothrow) XANMMediaImageDlgResize(this, ImageWidth, ImageHeight);
  if (!ResizeDialog) return;
  AddAnalyseNotificationCB(ResizeDialog, ResizeDialog->GetDiaOKNotification(),
                           &XANMMediaImageDlgFrmEdit::OnResizeOk, nullptr);
  ResizeDialog->SetVisibility(XANDialog::kShown);
}

void XANMMediaImageDlgFrmEdit::OnResizeOk(XANCommand* sender, XANNotification*, XANClientData) {
  auto* dialog = dynamic_cast<XANMMediaImageDlgResize*>(sender);
  if (!dialog) return;
  int width = 1, height = 1;
  dialog->GetSize(width, height);
  const int mode = dialog->GetMode();
  dialog->RequestDelayedDestruction();
  if (dialog == ResizeDialog) ResizeDialog = nullptr;
  if (!Image || (width == ImageWidth && height == ImageHeight) || !FitsBudget(width, height)) {
    return;
  }
  // Over the picture budget: no picture, and nothing changes.
  ReplaceImage(Image->CreateZoomedImage(width, height, mode));
}

void XANMMediaImageDlgFrmEdit::ReplaceImage(XANPixelImage* picture) {
  if (!picture) return;
  PutDownPiece();
  const XANPixelImage* was = Image;
  // The door for a change of size; it may refuse (and releases the picture then).
  ReplacePicture(picture);
  if (Image != was) FitSelection();
}

bool XANMMediaImageDlgFrmEdit::FitsBudget(int width, int height) {
  const double bytes = 4.0 * width * height;
  const std::size_t budget = XANPixelImage::GetMemoryBudget();
  if (bytes <= static_cast<double>(budget)) return true;
  XANDlgNotify* message = new (std::nothrow) XANDlgNotify(this, "Message", kWarningStyle);
  if (!message) return false;
  char text[240];
  std::snprintf(text, sizeof text,
                "The picture would be %d x %d, which needs %.1f MiB; the limit is %.1f MiB.\n"
                "Nothing was changed.",
                width, height, bytes / 1048576.0, static_cast<double>(budget) / 1048576.0);
  message->DisplayBlocked(XANUnicodeString(text), XANUnicodeString("Edit Warning"));
  message->RequestDelayedDestruction();
  return false;
}

void XANMMediaImageDlgFrmEdit::FitSelection() {
  StrokeEndSet = 0;
  // A selection that no longer lies on the picture goes.
  if (SelectionSet && (SelectionX1 > ImageWidth || SelectionY1 > ImageHeight)) SelectionSet = 0;
  ShowSelection();
}
