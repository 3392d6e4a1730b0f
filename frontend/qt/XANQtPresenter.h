#pragma once
// The presenter: shows the toolkit's dialog tree in real Qt windows. It listens to the change
// signals of every dialog object (XANChangeObserver) and keeps one widget a presented object:
//   - a window (XANDlgDialog and its kinds) is presented while it is shown, as a top-level
//     window (above the window that owns it); file dialogs as Qt file dialogs; message windows
//     are asked through the application's answerer instead (XANQtAnswerer);
//   - any other object inside a presented window is presented while it is shown, in its
//     father's grid (XANQtGridPlan).
// An object is presented once it is complete (after its Created signal) and goes when it is
// destroyed; its widget is then hidden at once and deleted from the Qt event loop, so an
// object that ends during one of its own widget's signals never pulls the widget away.
// One presenter at a time: it installs itself as the application's observer and answerer.

#include <unordered_map>
#include <unordered_set>

#include "frontend/qt/XANQtClipboard.h"
#include "frontend/qt/XANQtIcons.h"
#include "platform/toolkit/XANApplication.h"

class QWidget;
class XANDialog;
class XANQtView;

class XANQtPresenter : public XANChangeObserver {
 public:
  // interactive false: blocking questions are not shown but answered 2 (no user is there).
  explicit XANQtPresenter(bool interactive = true);
  ~XANQtPresenter() override;
  XANQtPresenter(const XANQtPresenter&) = delete;
  XANQtPresenter& operator=(const XANQtPresenter&) = delete;

  void OnDialogChanged(XANDialog* object, XANChange what) override;

  // The widget presenting the object; null when it is not presented.
  QWidget* WidgetOf(const XANDialog* object) const;
  XANQtView* ViewOf(const XANDialog* object) const;
  // The top-level widget of the object's window; null when that window is not presented.
  QWidget* WindowOf(XANDialog* object) const;
  XANQtIcons& Icons() { return icons_; }

 private:
  void Present(XANDialog* object);
  void PresentChildren(XANDialog* object);
  XANQtView* MakeWindow(XANDialog* object);
  XANQtView* MakeControl(XANDialog* object, QWidget* parent);
  void LayOut(XANDialog* container);
  void AdoptChildWindows(XANDialog* window);
  void Withdraw(XANDialog* object);
  // Brings the layouts of the object's window up to date at once (not one event-loop turn
  // per level), so what is shown matches the model as soon as a change returns.
  void Settle(const XANDialog* object);
  QWidget* OwnerWidget(const XANDialog* window) const;

  std::unordered_map<const XANDialog*, XANQtView*> views_;
  std::unordered_set<const XANDialog*> complete_;
  XANQtIcons icons_;
  XANQtClipboard clipboard_;
};
