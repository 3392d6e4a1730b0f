#pragma once
// The presentation of one dialog object: a widget kept in step with the object's change
// signals. Every view class is a widget that also derives from this one, so deleting the
// widget ends the view.
//
// User actions go to the object through Act: one event for each, and only while the object
// is alive and reachable (shown and enabled up to its window), exactly as the input driver
// does it. So the real window and the tests run the same code.

#include <QString>
#include <functional>

#include "platform/toolkit/XANApplication.h"

class QGridLayout;
class QWidget;
class XANDialog;
class XANQtPresenter;
class XANUnicodeString;

class XANQtView {
 public:
  XANQtView(XANQtPresenter& presenter, XANDialog* model);
  virtual ~XANQtView();
  XANQtView(const XANQtView&) = delete;
  XANQtView& operator=(const XANQtView&) = delete;

  // The object shown; null once it has been destroyed.
  XANDialog* Model() const { return model_; }
  XANQtPresenter& Presenter() const { return presenter_; }
  virtual QWidget* Widget() = 0;
  // Containers: the grid their children are laid out on and the widget that holds it.
  virtual QGridLayout* ChildGrid() { return nullptr; }
  virtual QWidget* ChildParent() { return nullptr; }

  // Brings the widget in step with the object: every aspect, or the one that changed.
  void SyncAll();
  virtual void Sync(XANChange what);
  // The object is going: no call reaches it from now on.
  void Forget() { model_ = nullptr; }

  static QString Text(const XANUnicodeString& text);
  // The object's help text ("<Identifier>.Help"), its tooltip; "" when it has none.
  QString Help() const;

 protected:
  // Runs action as one user event when the object is alive and reachable; false otherwise.
  bool Act(const std::function<void()>& action);

 private:
  XANQtPresenter& presenter_;
  XANDialog* model_;
};
