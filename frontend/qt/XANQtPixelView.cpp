#include "frontend/qt/XANQtPixelView.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontend/qt/XANQtPixels.h"
#include "platform/image/XANPixelImage.h"

XANQtPixelView::XANQtPixelView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(0, 0);
}

void XANQtPixelView::ShowPicture(const XANPixelImage* picture) {
  if (picture && !image_.isNull() && picture->GetFormat() == XANPixelImage::kRGBA &&
      picture->GetWidth() == image_.width() && picture->GetHeight() == image_.height() &&
      image_.format() == QImage::Format_RGBA8888) {
    const QRect changed = CopyChanges(*picture);
    if (changed.isEmpty()) return;
    // From image pixels to logical widget coordinates, rounded outwards.
    const double perPixel = image_.width() > 0 ? static_cast<double>(width()) / image_.width() : 1;
    const int left = static_cast<int>(std::floor(changed.left() * perPixel));
    const int top = static_cast<int>(std::floor(changed.top() * perPixel));
    const int right = static_cast<int>(std::ceil((changed.right() + 1) * perPixel));
    const int bottom = static_cast<int>(std::ceil((changed.bottom() + 1) * perPixel));
    update(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    return;
  }
  image_ = XANQtPixels::ToImage(picture);
  FitSize();
  update();
}

QRect XANQtPixelView::CopyChanges(const XANPixelImage& picture) {
  std::size_t rowBytes = 0;
  const unsigned char* rows = picture.GetRowsToRead(rowBytes);
  const int width = image_.width(), height = image_.height();
  const std::size_t bytes = static_cast<std::size_t>(width) * 4;
  if (!rows) return QRect();
  int top = height, bottom = -1, left = width, right = -1;
  for (int y = 0; y < height; ++y) {
    // Picture row y is image row height - 1 - y. constScanLine does not detach the image.
    const unsigned char* from = rows + static_cast<std::size_t>(y) * rowBytes;
    const int line = height - 1 - y;
    const uchar* shown = image_.constScanLine(line);
    if (std::memcmp(from, shown, bytes) == 0) continue;
    int a = 0, b = width - 1;
    while (std::memcmp(from + 4 * a, shown + 4 * a, 4) == 0) ++a;
    while (std::memcmp(from + 4 * b, shown + 4 * b, 4) == 0) --b;
    std::memcpy(image_.scanLine(line) + 4 * a, from + 4 * a,
                static_cast<std::size_t>(b - a + 1) * 4);
    top = std::min(top, line);
    bottom = std::max(bottom, line);
    left = std::min(left, a);
    right = std::max(right, b);
  }
  return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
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

void XANQtPixelView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (image_.isNull()) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  // Only the part asked for: the picture pixels under it, drawn onto exactly its place.
  const QRectF exposed = event ? QRectF(event->rect()) : QRectF(rect());
  if (!follows_) {
    const double perLogical = width() > 0 ? static_cast<double>(image_.width()) / width() : 1.0;
    const QRectF source(exposed.left() * perLogical, exposed.top() * perLogical,
                        exposed.width() * perLogical, exposed.height() * perLogical);
    painter.drawImage(exposed, image_, source);
    return;
  }
  const double factor = Scale() / devicePixelRatioF();
  const QRect target(0, 0, static_cast<int>(std::lround(image_.width() * factor)),
                     static_cast<int>(std::lround(image_.height() * factor)));
  const QRectF part = exposed.intersected(QRectF(target));
  if (!part.isEmpty() && target.width() > 0) {
    const double perLogical = static_cast<double>(image_.width()) / target.width();
    const QRectF source(part.left() * perLogical, part.top() * perLogical,
                        part.width() * perLogical, part.height() * perLogical);
    painter.drawImage(part, image_, source);
  }
  // Between a new widget size and the picture that follows it.
  const QRegion rest = QRegion(exposed.toAlignedRect()).subtracted(target);
  for (const QRect& r : rest) painter.fillRect(r, palette().window());
}

void XANQtPixelView::showEvent(QShowEvent* event) {
  FitSize();  // the screen, and so the device pixel ratio, is known now
  QWidget::showEvent(event);
}
