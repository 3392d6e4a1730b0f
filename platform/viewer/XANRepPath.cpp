/*
 * Records a hit as a bare representation pointer that it never releases.
 */
#include "platform/viewer/XANRepPath.h"

XAN_IMPLEMENT_CLASS(XANRepPath, XANBaseUnknown, "FolioBench")

XANRepPath::XANRepPath(XAN2DRep* rep, int subElement) : rep_(rep), subElement_(subElement) {}
XANRepPath::~XANRepPath() { rep_ = nullptr; }
