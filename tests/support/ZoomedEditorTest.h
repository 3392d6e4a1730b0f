#pragma once
// An editor test run at the zoom of its parameter on a picture the test launches (original_),
// with a copy of it to draw the expected result on: what the drawing-tool suites share.

#include <gtest/gtest.h>

#include "platform/image/XANMMIHelperRGBA.h"
#include "tests/support/EditorHost.h"

class XANPixelImage;

class ZoomedEditorTest : public EditorHostTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override;

  const XANPixelImage* Working() { return Host().WorkingPicture(); }
  // What the viewer shows of picture pixel (x, y).
  unsigned int Shown(int x, int y);
  // A fresh copy of the launched picture to draw the expected result on.
  XANMMIHelperRGBA Expected();
  bool Choose(const char* name) { return Host().ChooseTool(name); }

  XANPixelImage* original_ = nullptr;
  XANPixelImage* expected_ = nullptr;
};
