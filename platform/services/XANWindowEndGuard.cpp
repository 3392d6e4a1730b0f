/*
 * Holds one process-wide guard pointer and lets a press through when it is null or the guard
 * agrees.
 */
#include "platform/services/XANWindowEndGuard.h"

namespace {
XANWindowEndGuard* g_guard = nullptr;
}  // namespace

void XANSetWindowEndGuard(XANWindowEndGuard* guard) { g_guard = guard; }

XANWindowEndGuard* XANGetWindowEndGuard() { return g_guard; }

bool XANMayEndWindow(XANDlgDialog* window, XANWindowEnd end) {
  return !g_guard || g_guard->MayEnd(window, end);
}
