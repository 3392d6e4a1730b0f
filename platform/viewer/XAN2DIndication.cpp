/*
 * Stores a pointer event's model point, button and modifier keys, as given at construction.
 */
#include "platform/viewer/XAN2DIndication.h"

XAN_IMPLEMENT_CLASS(XAN2DIndication, XANBaseUnknown, "FolioBench")

XAN2DIndication::XAN2DIndication(const XAN2DPoint& point, XANMouseButton button, unsigned modifiers)
    : point_(point), button_(button), modifiers_(modifiers) {}
XAN2DIndication::~XAN2DIndication() = default;
