/*
 * Picks the clipboard afresh at each Get, so Install takes effect from the next call on.
 */
#include "platform/services/XANClipboard.h"

#include "platform/services/XANMemoryClipboard.h"

namespace {

XANClipboard* g_installed = nullptr;

}  // namespace

XANClipboard& XANClipboard::Get() {
  return g_installed ? *g_installed : XANMemoryClipboard::Instance();
}

void XANClipboard::Install(XANClipboard* clipboard) { g_installed = clipboard; }
