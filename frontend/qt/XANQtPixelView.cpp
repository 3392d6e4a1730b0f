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

void XANQtPixelView::FitSize() {
  // Whole screen pixels per picture pixel: the logical size is the picture's times that
  // scale over the device pixel ratio.
  const double factor = Scale() / devicePixelRatioF();
  setFixedSize(static_cast<int>(std::lround(image_.width() * factor)),
               static_cast<int>(std::lround(image_.height() * factor)));
}

QPointF XANQtPixelView::ToPicture(const QPointF& position) const {
  const double perLogical = width() > 0 ? static_cast<double>(image_.width()) / width() : 1.0;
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
  painter.drawImage(rect(), image_);
}

void XANQtPixelView::showEvent(QShowEvent* event) {
  FitSize();  // the screen, and so the device pixel ratio, is known now
  QWidget::showEvent(event);
}
