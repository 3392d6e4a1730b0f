/*
 * Keeps the process-wide journal pointer, null until a host sets one.
 */
#include "platform/services/XANEditJournal.h"

namespace {
XANEditJournal* g_journal = nullptr;
}  // namespace

void XANSetEditJournal(XANEditJournal* journal) { g_journal = journal; }

XANEditJournal* XANGetEditJournal() { return g_journal; }
