#pragma once
// A widget that shows a picture pixel for pixel: one picture pixel is a whole number of
// screen pixels (the rounded device pixel ratio, at least one), drawn by nearest neighbour, so
// it stays crisp on high-DPI screens. The widget's size follows the picture's.

#include <QImage>
#include <QWidget>

class XANPixelImage;

class XANQtPixelView : public QWidget {
  Q_OBJECT

 public:
  explicit XANQtPixelView(QWidget* parent = nullptr);

  // Copies the picture (null: nothing to show) and repaints. A picture of the size shown
  // before is compared row by row with it, and only the rectangle that changed is copied and
  // repainted: a brush stroke costs the pixels it changes, and repaints requested faster than
  // the screen refreshes are merged by the window system into one.
  void ShowPicture(const XANPixelImage* picture);
  const QImage& Image() const { return image_; }
  // Screen pixels per picture pixel.
  int Scale() const;
  // The picture pixel under a widget position, continuous, with the origin at the picture's
  // bottom-left corner and y up: the centre of the pixel (i, j) is (i + 0.5, j + 0.5).
  QPointF ToPicture(const QPointF& position) const;
  void SetFollowsLayout(bool follows);
  bool FollowsLayout() const { return follows_; }
  // The picture size, in picture pixels, that fills the widget at its current size.
  QSize PictureSizeForWidget() const;
  QSize sizeHint() const override;
  // A view that follows the layout opens at its first picture's size; from this call on it
  // may shrink to kMinimumSide.
  void ReleaseMinimum();
  static constexpr int kMinimumSide = 32;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FitSize();
  // Copies into image_ the part of picture (RGBA, image_'s size) that differs from it; the
  // changed rectangle in image_'s pixels (empty when nothing changed).
  QRect CopyChanges(const XANPixelImage& picture);
  QImage image_;
  bool follows_ = false;
  QSize hint_;
};
