/*
 * Turns gestures given in picture pixels into input-driver calls on the editor's viewer. A pointer
 * gesture goes through At, which asks ViewOf for the drawing-area position and hands it to a
 * lambda that makes the driver call. The mapping is read afresh each time, so a drag made after a
 * zoom change lands by the new zoom. Keys and button clicks skip this step and go to the driver by
 * path.
 */
#include "tests/support/EditorGestures.h"

#include <string>

#include "platform/toolkit/XANApplication.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {
constexpr const char* kViewerPath = "Editor/Frame/Viewer";
}

void EditorGestures::SetZoom(int zoom) {
  XANMMediaImage2DViewer* viewer = Viewer();
  if (!viewer) return;
  XANApplication::Instance().RunEvent([&] { viewer->SetZoomAt(zoom, 0, 0); });
}

void EditorGestures::ViewOf(int x, int y, double& vx, double& vy) const {
  XANMMediaImage2DViewer* viewer = Viewer();
  // With no viewer, a default-built mapping stands in, so vx and vy still come from the same
  // PixelCentre call.
  const XANMMediaImageZoomMapping mapping =
      viewer ? viewer->GetMapping() : XANMMediaImageZoomMapping();
  mapping.PixelCentre(x, y, vx, vy);
}

bool EditorGestures::PressAt(int x, int y, XANMouseButton button, unsigned modifiers) {
  return At(x, y, [&](double vx, double vy) {
    return driver_.Press(kViewerPath, vx, vy, button, modifiers);
  });
}

bool EditorGestures::DragTo(int x, int y, unsigned modifiers) {
  return At(x, y,
            [&](double vx, double vy) { return driver_.Drag(kViewerPath, vx, vy, modifiers); });
}

bool EditorGestures::ReleaseAt(int x, int y, unsigned modifiers) {
  return At(x, y,
            [&](double vx, double vy) { return driver_.Release(kViewerPath, vx, vy, modifiers); });
}

bool EditorGestures::ClickAt(int x, int y, XANMouseButton button, unsigned modifiers) {
  return At(x, y, [&](double vx, double vy) {
    return driver_.ClickAt(kViewerPath, vx, vy, button, modifiers);
  });
}

bool EditorGestures::DoubleClickAt(int x, int y, XANMouseButton button, unsigned modifiers) {
  return At(x, y, [&](double vx, double vy) {
    return driver_.DoubleClickAt(kViewerPath, vx, vy, button, modifiers);
  });
}

bool EditorGestures::HoverAt(int x, int y, unsigned modifiers) {
  return At(x, y,
            [&](double vx, double vy) { return driver_.Hover(kViewerPath, vx, vy, modifiers); });
}

bool EditorGestures::Key(unsigned long key, unsigned long modifier) {
  return driver_.Key(kViewerPath, key, modifier);
}

bool EditorGestures::ChooseTool(const char* name) {
  // A name may carry its group: "EditMode/Line" becomes "Editor/Frame/ToolBar/EditMode/Line".
  return driver_.Click((std::string("Editor/Frame/ToolBar/") + name).c_str());
}

bool EditorGestures::Command(const char* name) {
  return driver_.Click((std::string("Editor/Frame/CommandBar/") + name).c_str());
}
