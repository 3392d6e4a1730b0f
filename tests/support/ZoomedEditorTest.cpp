/*
 * Reads shown pixels through the host's view mapping and duplicates original_ for comparison;
 * TearDown releases both pictures before the base teardown, and each Expected call first releases
 * the previous copy.
 */
#include "tests/support/ZoomedEditorTest.h"

#include "platform/image/XANPixelImage.h"

void ZoomedEditorTest::TearDown() {
  if (original_) original_->Release();
  if (expected_) expected_->Release();
  original_ = expected_ = nullptr;
  EditorHostTest::TearDown();
}

unsigned int ZoomedEditorTest::Shown(int x, int y) {
  double vx, vy;
  Host().ViewOf(x, y, vx, vy);
  return PixelAt(Host().ViewerFramebuffer(), static_cast<int>(vx), static_cast<int>(vy));
}

XANMMIHelperRGBA ZoomedEditorTest::Expected() {
  if (expected_) expected_->Release();
  expected_ = original_->Duplicate();
  return XANMMIHelperRGBA(expected_);
}
