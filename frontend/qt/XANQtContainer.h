#pragma once
// A frame, a viewer or an image panel: a box whose children sit on a grid (XANQtGridPlan).
// Style 0x40000 draws a border, 0x80000 leaves out border and margin. A frame whose title
// comes from the resources (or from code) shows it over its box.
// Image panels and the colour editor also paint their framebuffer: the panel's picture with
// its caption, the colour editor's swatch beside its sliders.

#include <QFrame>

#include "frontend/qt/XANQtView.h"

class QGroupBox;
class QLabel;
class XANQtPixelView;

class XANQtContainer : public QFrame, public XANQtView {
  Q_OBJECT

 public:
  XANQtContainer(XANQtPresenter& presenter, XANDialog* model, QWidget* parent);

  QWidget* Widget() override { return this; }
  QGridLayout* ChildGrid() override { return grid_; }
  QWidget* ChildParent() override { return body_; }
  void Sync(XANChange what) override;
  // The painted framebuffer; null for containers that paint none.
  XANQtPixelView* PixelView() const { return pixels_; }

  // True when the object's title is its own (set in code or found in the resources), not
  // the identifier it falls back to.
  static bool HasOwnTitle(const XANDialog* object);

 private:
  QWidget* body_ = nullptr;
  QGroupBox* group_ = nullptr;
  QGridLayout* grid_ = nullptr;
  XANQtPixelView* pixels_ = nullptr;
  QLabel* caption_ = nullptr;
};
