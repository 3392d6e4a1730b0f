/*
 * Keeps a map from dialog objects to their Qt views in step with the change signals it observes. A
 * Created signal, or a Visibility change of an object without a view, leads to Present, which
 * builds the view, presents the children into it, lays out their grid and syncs it; a Destroyed
 * signal leads to Withdraw. Other changes go to the view's Sync or, for attachments, to LayOut,
 * and those that may affect geometry end in Settle. A control needs its father's view to exist
 * first, so presentation runs from the window down.
 */
#include "frontend/qt/XANQtPresenter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QWidget>
#include <string>
#include <vector>

#include "frontend/qt/XANQtAnswerer.h"
#include "frontend/qt/XANQtChoiceAnswerer.h"
#include "frontend/qt/XANQtClipboard.h"
#include "frontend/qt/XANQtCombo.h"
#include "frontend/qt/XANQtContainer.h"
#include "frontend/qt/XANQtDrawingArea.h"
#include "frontend/qt/XANQtEditor.h"
#include "frontend/qt/XANQtFileDialog.h"
#include "frontend/qt/XANQtGridPlan.h"
#include "frontend/qt/XANQtLabel.h"
#include "frontend/qt/XANQtPushButton.h"
#include "frontend/qt/XANQtRadioButton.h"
#include "frontend/qt/XANQtScrollBar.h"
#include "frontend/qt/XANQtSlider.h"
#include "frontend/qt/XANQtSpinner.h"
#include "frontend/qt/XANQtWindow.h"
#include "platform/services/XANChoices.h"
#include "platform/toolkit/XANDlgCombo.h"
#include "platform/toolkit/XANDlgEditor.h"
#include "platform/toolkit/XANDlgFile.h"
#include "platform/toolkit/XANDlgPushButton.h"
#include "platform/toolkit/XANDlgRadioButton.h"
#include "platform/toolkit/XANDlgScrollBar.h"
#include "platform/toolkit/XANDlgSlider.h"
#include "platform/toolkit/XANDlgSpinner.h"
#include "platform/viewer/XANViewer.h"

namespace {

// Forgets the sizes a layout and the layouts nested in it have worked out.
void InvalidateNested(QLayout* layout) {
  layout->invalidate();
  for (int i = 0; i < layout->count(); ++i) {
    if (QLayout* inner = layout->itemAt(i)->layout()) InvalidateNested(inner);
  }
}

// Lays out the widget and every shown widget inside it, outside in.
void ActivateDown(QWidget* widget) {
  // The outer layout goes first because it sets the sizes that the layouts inside it then divide.
  if (QLayout* layout = widget->layout()) layout->activate();
  for (QObject* child : widget->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && !w->isWindow() && !w->isHidden()) ActivateDown(w);
  }
}

// Appends the dialogs of a command tree in pre-order, a father before its children. Commands that
// are not dialogs are left out, but their children are still searched.
void CollectTree(XANCommand* command, std::vector<XANDialog*>& out) {
  if (auto* dialog = dynamic_cast<XANDialog*>(command)) out.push_back(dialog);
  for (int i = 0; i < command->GetChildCount(); ++i) CollectTree(command->GetChild(i), out);
}

}  // namespace

XANQtPresenter::XANQtPresenter(bool interactive) {
  XANApplication& app = XANApplication::Instance();
  app.AddObserver(this);
  app.SetAnswerer(XANQtAnswerer(interactive));
  XANChoices::SetAnswerer(XANQtChoiceAnswerer(interactive));
  XANClipboard::Install(&clipboard_);
  // Objects made before the presenter are complete already; shown windows appear at once.
  std::vector<XANDialog*> existing;
  if (XANDialog* root = app.GetRoot()) CollectTree(root, existing);
  // Every object is marked complete before the first window is presented: Present ignores
  // incomplete objects, and a window presents its children as it goes.
  for (XANDialog* object : existing) complete_.insert(object);
  for (XANDialog* object : existing) {
    if (object->IsWindow()) Present(object);
  }
}

XANQtPresenter::~XANQtPresenter() {
  XANApplication& app = XANApplication::Instance();
  app.RemoveObserver(this);
  app.SetAnswerer(nullptr);
  XANChoices::SetAnswerer(nullptr);
  XANClipboard::Install(nullptr);
  std::vector<QWidget*> topLevels;
  // Top-level widgets are collected before any is deleted. Deleting one takes its Qt children
  // along, so deleting during this walk could touch a view already gone.
  for (auto& [object, view] : views_) {
    view->Forget();
    if (!view->Widget()->parentWidget()) topLevels.push_back(view->Widget());
  }
  views_.clear();
  // Children go with their windows, owned windows with their owners.
  for (QWidget* widget : topLevels) delete widget;
  // Widgets that Withdraw left to deleteLater go now, without waiting for another turn of the
  // event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

XANQtView* XANQtPresenter::ViewOf(const XANDialog* object) const {
  auto found = views_.find(object);
  return found == views_.end() ? nullptr : found->second;
}

QWidget* XANQtPresenter::WidgetOf(const XANDialog* object) const {
  XANQtView* view = ViewOf(object);
  return view ? view->Widget() : nullptr;
}

QWidget* XANQtPresenter::WindowOf(XANDialog* object) const {
  return object ? WidgetOf(object->GetWindow()) : nullptr;
}

void XANQtPresenter::OnDialogChanged(XANDialog* object, XANChange what) {
  if (!object) return;
  switch (what) {
    case XANChange::Created:
      complete_.insert(object);
      Present(object);
      return;
    case XANChange::Destroyed:
      complete_.erase(object);
      Withdraw(object);
      return;
    default:
      break;
  }
  XANQtView* view = ViewOf(object);
  if (!view) {
    // Without a view there is nothing to sync, but the object may just have become shown; Present
    // checks that itself.
    if (what == XANChange::Visibility) Present(object);
    return;
  }
  if (what == XANChange::Attachment) {
    LayOut(object);
  } else {
    view->Sync(what);
  }
  // Changes that may move or resize widgets; pixels and values never do.
  if (what != XANChange::Framebuffer && what != XANChange::Value && what != XANChange::State &&
      what != XANChange::Refresh && what != XANChange::Raise) {
    Settle(object);
  }
}

void XANQtPresenter::Settle(const XANDialog* object) {
  QWidget* widget = WidgetOf(object);
  if (!widget) return;
  QWidget* window = widget->window();
  if (!window->isVisible()) return;  // showing it lays it out
  // Inside out: each widget's size hint is worked out afresh before its father asks for it.
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (QLayout* layout = w->layout()) InvalidateNested(layout);
    w->updateGeometry();
    // Stops at the window: the parent widget of an owned window is its owner, whose layouts this
    // change does not concern.
    if (w->isWindow()) break;
  }
  ActivateDown(window);
}

void XANQtPresenter::Present(XANDialog* object) {
  // Repeated calls do no harm: an object that already has a view, is not yet complete or is not
  // shown is left as it is.
  if (!object || ViewOf(object) || !complete_.count(object)) return;
  if (object->GetVisibility() != XANDialog::kShown) return;
  XANQtView* view = nullptr;
  XANDialog* father = object->GetDialogFather();
  if (object->IsWindow()) {
    view = MakeWindow(object);
  } else {
    XANQtView* fatherView = ViewOf(father);
    if (!fatherView || !fatherView->ChildParent()) return;
    view = MakeControl(object, fatherView->ChildParent());
  }
  if (!view) return;
  // Registered before the children are presented, because each child looks up its father's view in
  // views_ to find its parent widget.
  views_[object] = view;
  PresentChildren(object);
  LayOut(object);
  // Comes after the children and their grid, so that the view's first sync already finds them in
  // place.
  view->SyncAll();
  if (object->IsWindow()) {
    AdoptChildWindows(object);
  } else {
    LayOut(father);
    Settle(object);
  }
}

void XANQtPresenter::PresentChildren(XANDialog* object) {
  // A copy: presenting may not change the tree, but keep the loop independent of it.
  std::vector<XANDialog*> children;
  for (int i = 0; i < object->GetChildCount(); ++i) {
    if (auto* child = dynamic_cast<XANDialog*>(object->GetChild(i))) children.push_back(child);
  }
  for (XANDialog* child : children) Present(child);
}

QWidget* XANQtPresenter::OwnerWidget(const XANDialog* window) const {
  // Climbs past fathers that are not windows and windows that have no widget, up to the nearest
  // presented window. Null means the new window gets no owner.
  for (const XANDialog* d = window->GetDialogFather(); d; d = d->GetDialogFather()) {
    if (!d->IsWindow()) continue;
    if (QWidget* widget = WidgetOf(d)) return widget;
  }
  return nullptr;
}

XANQtView* XANQtPresenter::MakeWindow(XANDialog* object) {
  // Message windows ask through the answerer: a modal box of their own.
  if (std::string(object->GetPresentationKind()) == "Notify") return nullptr;
  QWidget* owner = OwnerWidget(object);
  if (auto* file = dynamic_cast<XANDlgFile*>(object))
    return new XANQtFileDialog(*this, file, owner);
  if (auto* dialog = dynamic_cast<XANDlgDialog*>(object)) {
    return new XANQtWindow(*this, dialog, owner);
  }
  return nullptr;
}

XANQtView* XANQtPresenter::MakeControl(XANDialog* object, QWidget* parent) {
  // The kind picks the widget and the cast confirms the type. When the cast fails, control drops
  // to the container at the end: a "Slider" that is not a XANDlgSlider still gets a view, as a
  // XANQtContainer.
  const std::string kind = object->GetPresentationKind();
  if (kind == "PushButton") {
    if (auto* b = dynamic_cast<XANDlgPushButton*>(object))
      return new XANQtPushButton(*this, b, parent);
  } else if (kind == "RadioButton") {
    if (auto* r = dynamic_cast<XANDlgRadioButton*>(object))
      return new XANQtRadioButton(*this, r, parent);
  } else if (kind == "Slider") {
    if (auto* s = dynamic_cast<XANDlgSlider*>(object)) return new XANQtSlider(*this, s, parent);
  } else if (kind == "Spinner") {
    if (auto* s = dynamic_cast<XANDlgSpinner*>(object)) return new XANQtSpinner(*this, s, parent);
  } else if (kind == "Combo") {
    if (auto* c = dynamic_cast<XANDlgCombo*>(object)) return new XANQtCombo(*this, c, parent);
  } else if (kind == "Editor") {
    if (auto* e = dynamic_cast<XANDlgEditor*>(object)) return new XANQtEditor(*this, e, parent);
  } else if (kind == "ScrollBar") {
    if (auto* s = dynamic_cast<XANDlgScrollBar*>(object))
      return new XANQtScrollBar(*this, s, parent);
  } else if (kind == "DrawingArea") {
    if (auto* a = dynamic_cast<XANDlgBlackBox*>(object))
      return new XANQtDrawingArea(*this, a, parent);
  } else if (kind == "Label") {
    return new XANQtLabel(*this, object, parent);
  }
  // Frames, viewers, image panels, the colour editor, and any kind not known here.
  return new XANQtContainer(*this, object, parent);
}

void XANQtPresenter::LayOut(XANDialog* container) {
  XANQtView* view = ViewOf(container);
  // An object that is not presented, or whose view has no grid for children, has nothing to lay
  // out.
  if (!view || !view->ChildGrid()) return;
  XANQtGridPlan(container).Apply(view->ChildGrid(),
                                 [this](XANDialog* child) { return WidgetOf(child); });
}

void XANQtPresenter::AdoptChildWindows(XANDialog* window) {
  // Windows of this one that were shown before it was presented stay above it from now on.
  QWidget* owner = WidgetOf(window);
  // Collected first and given their new parent afterwards, so that nothing Sync sets off can
  // disturb the loop over views_.
  std::vector<XANQtView*> adopted;
  for (auto& [object, view] : views_) {
    if (object == window || !object->IsWindow() || view->Widget()->parentWidget()) continue;
    if (OwnerWidget(object) == owner) adopted.push_back(view);
  }
  for (XANQtView* view : adopted) {
    // The Qt::Dialog flag keeps the widget a window of its own; setParent without flags would
    // embed it in the owner.
    view->Widget()->setParent(owner, Qt::Dialog);
    view->Sync(XANChange::Visibility);  // a new parent hides a widget
  }
}

void XANQtPresenter::Withdraw(XANDialog* object) {
  XANQtView* view = ViewOf(object);
  if (!view) return;
  // The object leaves views_ before its widget is hidden, so whatever the hiding sets off no
  // longer finds a view for it.
  views_.erase(object);
  view->Forget();
  QWidget* widget = view->Widget();
  widget->hide();
  widget->deleteLater();
}
