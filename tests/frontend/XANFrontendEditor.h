#pragma once
// An editor in real windows for the front-end tests: a hidden host window under the root
// (as the host program makes one), the editor launched under it and shown, the widgets of
// its objects by path ("ToolBar/EditMode/Line"), the main viewer's drawing area with the
// point that shows a picture pixel, and the ends that reached the host.

#include <QImage>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

class QWidget;
class XANDialog;
class XANDlgDialog;
class XANMMediaImageDlgEdit;
class XANPixelImage;
class XANQtPresenter;

class XANFrontendEditor {
 public:
  explicit XANFrontendEditor(XANQtPresenter& presenter);

  // LaunchEditor on the picture, then shown, in one event.
  void Launch(const XANPixelImage& picture);
  // The new-icon editor (icon style), its size preset to width x height.
  void LaunchNewIcon(int width, int height);

  XANMMediaImageDlgEdit* Editor() const;  // null once it has gone
  XANDialog* Find(const char* path) const;
  QWidget* Widget(const char* path) const;
  QWidget* Window(const char* path = nullptr) const;  // the editor's or a child window's
  // A click on the widget at path, which must be shown (the test fails where it is not).
  void Click(const char* path) const;
  // The main viewer's drawing area, and the zoom factor its zoom text shows (z for z:1).
  QWidget* Canvas() const;
  int Zoom() const;
  // Where the canvas shows picture pixel (x, y) (row 0 at the bottom), with the view's
  // bottom-left corner on picture pixel (originX, originY).
  QPoint ViewPoint(int x, int y, int originX = 0, int originY = 0) const;
  // A drag on the canvas between two picture pixels.
  void DrawOnCanvas(int x0, int y0, int x1, int y1) const;
  // The picture the host would read (GetImage) as an upright QImage.
  QImage Picture() const;
  std::string Title() const;
  const std::vector<std::string>& Ends() const { return ends_; }

  // Pictures for tests: width x height RGBA with pixel (x, y) (row 0 at the bottom) coloured
  // by colour(x, y) as 0xAARRGGBB.
  static XANPixelImage* MakePicture(int width, int height,
                                    const std::function<unsigned int(int, int)>& colour);

 private:
  void Host(const std::function<XANMMediaImageDlgEdit*(XANDialog*)>& make);
  XANQtPresenter& presenter_;
  XANDlgDialog* host_ = nullptr;
  XANMMediaImageDlgEdit* editor_ = nullptr;
  std::vector<std::string> ends_;
};
