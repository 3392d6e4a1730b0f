#include "platform/viewer/XAN2DIndication.h"

XAN_IMPLEMENT_CLASS(XAN2DIndication, XANBaseUnknown, "FolioBench")

XAN2DIndication::XAN2DIndication(const XAN2DPoint& point) : point_(point) {}
XAN2DIndication::~XAN2DIndication() = default;
