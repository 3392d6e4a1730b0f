// The floating piece: the selection lifted by a drag inside it (Ctrl: copied, no hole), a
// paste, moved live and put down by Enter, a click outside it, another tool or any command,
// as one step. While it floats the working picture is as it was; the view shows the scratch
// copy, in which a move restores the rectangle the piece left and lays it where it goes, so
// that a move costs the piece's pixels and not the picture's.

#include <algorithm>
#include <cstdio>
#include <string>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "platform/image/XANPixelGeometry.h"
#include "platform/image/XANPixelImage.h"
#include "platform/services/XANChoices.h"
#include "platform/services/XANClipboard.h"
#include "viewing/XANMMediaImage2DViewer.h"

bool XANMMediaImageDlgFrmEdit::InsidePiece(int x, int y) const {
  return Piece && x >= PieceX && y >= PieceY &&
         static_cast<long long>(x) < static_cast<long long>(PieceX) + Piece->GetWidth() &&
         static_cast<long long>(y) < static_cast<long long>(PieceY) + Piece->GetHeight();
}

bool XANMMediaImageDlgFrmEdit::LiftSelection(bool copy) {
  int x0, y0, x1, y1;
  if (!Image || Piece || !GetSelection(x0, y0, x1, y1)) return false;
  XANPixelImage* piece = Image->CreateSubImage(x0, y0, x1, y1);
  if (!piece) return false;
  HoleSet = copy ? 0 : 1;
  HoleX0 = x0;
  HoleY0 = y0;
  HoleX1 = x1;
  HoleY1 = y1;
  HoleColour = FillColor();
  if (!FloatPiece(piece, x0, y0)) {
    HoleSet = 0;
    return false;
  }
  return true;
}

bool XANMMediaImageDlgFrmEdit::FloatPiece(XANPixelImage* piece, int x, int y) {
  // The scratch copy holds the hole and the piece from now on.
  XANPixelImage* scratch = MakeScratchCopy();
  if (!scratch) {
    piece->Release();
    return false;
  }
  Piece = piece;
  PieceX = x;
  PieceY = y;
  if (HoleSet) XANPixelGeometry::Fill(*scratch, HoleX0, HoleY0, HoleX1, HoleY1, HoleColour);
  MovePiece(x, y);
  return true;
}

void XANMMediaImageDlgFrmEdit::RestorePreview(int x0, int y0, int x1, int y1) {
  if (!PreviewImage || !Image) return;
  XANPixelGeometry::CopyRegion(*PreviewImage, *Image, x0, y0, x1, y1);
  if (!HoleSet) return;
  const int hx0 = std::max(x0, HoleX0), hy0 = std::max(y0, HoleY0);
  const int hx1 = std::min(x1, HoleX1), hy1 = std::min(y1, HoleY1);
  XANPixelGeometry::Fill(*PreviewImage, hx0, hy0, hx1, hy1, HoleColour);
}

void XANMMediaImageDlgFrmEdit::MovePiece(int x, int y) {
  if (!Piece || !PreviewImage) return;
  const int w = Piece->GetWidth(), h = Piece->GetHeight();
  // Corners held where the int range ends.
  const auto far = [](int v, int d) {
    const long long e = static_cast<long long>(v) + d;
    return static_cast<int>(std::min<long long>(e, 0x7FFFFFFF));
  };
  const int ox0 = PieceX, oy0 = PieceY, ox1 = far(PieceX, w), oy1 = far(PieceY, h);
  PieceX = std::min(x, 0x7FFFFFFF - w);
  PieceY = std::min(y, 0x7FFFFFFF - h);
  const int nx0 = PieceX, ny0 = PieceY, nx1 = PieceX + w, ny1 = PieceY + h;
  // Only what the piece leaves is restored: the bands of its old place outside the new one.
  if (nx0 >= ox1 || nx1 <= ox0 || ny0 >= oy1 || ny1 <= oy0) {
    RestorePreview(ox0, oy0, ox1, oy1);
  } else {
    const int my0 = std::max(oy0, ny0), my1 = std::min(oy1, ny1);
    if (oy0 < ny0) RestorePreview(ox0, oy0, ox1, ny0);
    if (ny1 < oy1) RestorePreview(ox0, ny1, ox1, oy1);
    if (ox0 < nx0) RestorePreview(ox0, my0, nx0, my1);
    if (nx1 < ox1) RestorePreview(nx1, my0, ox1, my1);
  }
  XANPixelGeometry::Copy(*PreviewImage, *Piece, PieceX, PieceY);
  // The selection is the piece, as far as it lies on the picture.
  SetSelectionCorners(PieceX, PieceY, PieceX + w - 1, PieceY + h - 1);
  ShowPicture(PreviewImage);
}

void XANMMediaImageDlgFrmEdit::ReleasePiece() {
  if (Piece) Piece->Release();
  Piece = nullptr;
  HoleSet = 0;
  PieceMoving = 0;
  EnlargedSteps = -1;
}

bool XANMMediaImageDlgFrmEdit::PutDownEnlarged(XANPixelImage& piece) {
  const int steps = EnlargedSteps;
  EnlargedSteps = -1;
  // Only right after the enlargement, with it still the step to undo.
  if (steps < 0 || steps != History.GetStepCount() || !CanUndo()) return false;
  XANPixelImage* result = Image->Duplicate();
  if (!result) return false;
  XANPixelGeometry::Copy(*result, piece, PieceX, PieceY);
  const XANPixelImage* enlarged = Image;
  Undo();
  if (Image == enlarged) {  // not undone after all
    result->Release();
    return false;
  }
  ReplacePicture(result);
  FitSelection();
  return true;
}

void XANMMediaImageDlgFrmEdit::PutDownPiece() {
  if (!Piece) return;
  XANPixelImage* piece = Piece;
  Piece = nullptr;
  PieceMoving = 0;
  const long long px1 = static_cast<long long>(PieceX) + piece->GetWidth();
  const long long py1 = static_cast<long long>(PieceY) + piece->GetHeight();
  int x0 = std::max(PieceX, 0), y0 = std::max(PieceY, 0);
  int x1 = static_cast<int>(std::min<long long>(px1, ImageWidth));
  int y1 = static_cast<int>(std::min<long long>(py1, ImageHeight));
  if (HoleSet) {
    // Both the hole and the piece change, as one step.
    if (x0 >= x1 || y0 >= y1) {
      x0 = HoleX0, y0 = HoleY0, x1 = HoleX1, y1 = HoleY1;
    } else {
      x0 = std::min(x0, HoleX0), y0 = std::min(y0, HoleY0);
      x1 = std::max(x1, HoleX1), y1 = std::max(y1, HoleY1);
    }
  }
  const bool hole = HoleSet != 0;
  HoleSet = 0;
  if (!hole && PutDownEnlarged(*piece)) {
    SetSelectionCorners(PieceX, PieceY, PieceX + piece->GetWidth() - 1,
                        PieceY + piece->GetHeight() - 1);
    piece->Release();
    return;
  }
  EnlargedSteps = -1;
  ChangeRegion(x0, y0, x1, y1, [&](XANPixelImage& image) {
    if (hole) XANPixelGeometry::Fill(image, HoleX0, HoleY0, HoleX1, HoleY1, HoleColour);
    XANPixelGeometry::Copy(image, *piece, PieceX, PieceY);
  });
  piece->Release();
  if (Image) ShowPicture(Image);
}

void XANMMediaImageDlgFrmEdit::OnToolChosen(XANCommand*, XANNotification*, XANClientData) {
  if (Piece && ActiveMode != EditMode::Select && !GestureRunning) PutDownPiece();
}

void XANMMediaImageDlgFrmEdit::CutSelection() {
  PutDownPiece();
  if (SelectionSet && CopySelection()) DeleteSelection();
}

void XANMMediaImageDlgFrmEdit::PasteFromClipboard() {
  if (!Image) return;
  PutDownPiece();
  XANPixelImage* piece = XANClipboard::Get().GetImage();
  if (!piece) return;
  const int w = piece->GetWidth(), h = piece->GetHeight();
  if (w <= 0 || h <= 0) {
    piece->Release();
    return;
  }
  if (w > ImageWidth || h > ImageHeight) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "The picture on the clipboard (%d x %d) is larger than this picture (%d x %d).\n"
                  "Enlarge this picture to hold it?",
                  w, h, ImageWidth, ImageHeight);
    XANChoiceQuestion question;
    question.text = text;
    question.title = "Paste";
    question.answers = {"Enlarge", "Keep the size"};
    question.defaultAnswer = 0;
    question.escapeAnswer = 1;
    if (XANChoices::Ask(question) == 0) {
      // The picture keeps its top-left corner; the new pixels take the secondary colour.
      const int nw = std::max(w, ImageWidth), nh = std::max(h, ImageHeight);
      if (!FitsBudget(nw, nh)) {
        piece->Release();
        return;
      }
      XANPixelImage* larger = XANPixelImage::Create(nw, nh, XANPixelImage::kRGBA);
      if (!larger) {
        // Over the budget: the paste is refused and nothing changes.
        piece->Release();
        return;
      }
      XANPixelGeometry::Fill(*larger, 0, 0, nw, nh, FillColor());
      XANPixelGeometry::Copy(*larger, *Image, 0, nh - ImageHeight);
      const XANPixelImage* was = Image;
      ReplaceImage(larger);
      if (Image != was) EnlargedSteps = History.GetStepCount();
    }
  }
  // At the top-left corner of what the view shows.
  int x = 0, top = ImageHeight;
  if (Viewer) {
    x = std::max(Viewer->GetOriginX(), 0);
    top = std::min(Viewer->GetOriginY() + Viewer->GetVisibleHeight(), ImageHeight);
  }
  HoleSet = 0;
  if (!FloatPiece(piece, x, top - h)) EnlargedSteps = -1;
}
