#pragma once
// The pick path of a pointer event: the representation hit and the index of the primitive
// hit inside it (its current sub-element), -1 when none.

#include "platform/base/XANBaseUnknown.h"

class XAN2DRep;

class XANRepPath : public XANBaseUnknown {
  XAN_DECLARE_CLASS(XANRepPath)
  XANRepPath(XAN2DRep* rep = nullptr, int subElement = -1);
  ~XANRepPath() override;
  XAN2DRep* GetRep() const { return rep_; }
  // Index of the hit primitive in the representation (order of addition); -1 when none.
  int GetCurrentSubElement() const { return subElement_; }

 private:
  XAN2DRep* rep_;
  int subElement_;
};
