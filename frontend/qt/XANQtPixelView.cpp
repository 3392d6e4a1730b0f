#include "frontend/qt/XANQtPixelView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "frontend/qt/XANQtPixels.h"

XANQtPixelView::XANQtPixelView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(0, 0);
}

void XANQtPixelView::ShowPicture(const XANPixelImage* picture) {
  image_ = XANQtPixels::ToImage(picture);
  FitSize();
  update();
}

int XANQtPixelView::Scale() const {
  return std::max(1, static_cast<int>(std::lround(devicePixelRatioF())));
}

void XANQtPixelView::SetFollowsLayout(bool follows) {
  follows_ = follows;
  if (follows_) {
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  FitSize();
}

void XANQtPixelView::ReleaseMinimum() {
  if (follows_) setMinimumSize(kMinimumSide, kMinimumSide);
}

QSize XANQtPixelView::PictureSizeForWidget() const {
  const double perLogical = devicePixelRatioF() / Scale();
  return QSize(static_cast<int>(width() * perLogical), static_cast<int>(height() * perLogical));
}

QSize XANQtPixelView::sizeHint() const { return follows_ ? hint_ : QWidget::sizeHint(); }

void XANQtPixelView::FitSize() {
  if (follows_) {
    // Only the first picture sets the size asked for: later ones follow the widget.
    if (hint_.isEmpty() && !image_.isNull()) {
      const double factor = Scale() / devicePixelRatioF();
      hint_ = QSize(static_cast<int>(std::lround(image_.width() * factor)),
                    static_cast<int>(std::lround(image_.height() * factor)));
      // Held as the minimum while the window is built, so that it opens at this size; the
      // first turn of the event loop after it is shown lets the window shrink.
      setMinimumSize(hint_);
      updateGeometry();
    }
    return;
  }
  // Whole screen pixels per picture pixel: the logical size is the picture's times that
  // scale over the device pixel ratio.
  const double factor = Scale() / devicePixelRatioF();
  setFixedSize(static_cast<int>(std::lround(image_.width() * factor)),
               static_cast<int>(std::lround(image_.height() * factor)));
}

QPointF XANQtPixelView::ToPicture(const QPointF& position) const {
  double perLogical = width() > 0 ? static_cast<double>(image_.width()) / width() : 1.0;
  if (follows_) perLogical = devicePixelRatioF() / Scale();
  const double x = std::floor(position.x() * perLogical) + 0.5;
  const double yFromTop = std::floor(position.y() * perLogical) + 0.5;
  return QPointF(x, image_.height() - yFromTop);
}

void XANQtPixelView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (image_.isNull()) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  if (!follows_) {
    painter.drawImage(rect(), image_);
    return;
  }
  const double factor = Scale() / devicePixelRatioF();
  const QRect target(0, 0, static_cast<int>(std::lround(image_.width() * factor)),
                     static_cast<int>(std::lround(image_.height() * factor)));
  painter.drawImage(target, image_);
  // Between a new widget size and the picture that follows it.
  const QRegion rest = QRegion(rect()).subtracted(target);
  for (const QRect& r : rest) painter.fillRect(r, palette().window());
}

void XANQtPixelView::showEvent(QShowEvent* event) {
  FitSize();  // the screen, and so the device pixel ratio, is known now
  QWidget::showEvent(event);
}
