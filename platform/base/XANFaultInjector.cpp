/*
 * Decides, allocation by allocation, whether one must be made to fail. The arming methods and
 * ShouldFail share one State: ShouldFail counts first, then checks the armed number and the two
 * name lists, and records one failure however many of them match.
 */
#include "platform/base/XANFaultInjector.h"

#include <algorithm>
#include <vector>

namespace {

struct State {
  long count = 0;
  long failAt = 0;  // absolute allocation number that fails, 0 when not armed
  std::vector<std::string> failNext;
  std::vector<std::string> failAll;
  std::string lastFailure;
  long failures = 0;
};

State& S() {
  static auto* state = new State();  // outlives every static object that allocates
  return *state;
}

}  // namespace

void XANFaultInjector::FailNextAllocationOf(const char* what) {
  if (what) S().failNext.emplace_back(what);
}

// Stores an absolute number: with 10 allocations counted, n = 1 arms number 11, which the next
// ShouldFail reaches.
void XANFaultInjector::FailNthAllocation(long n) { S().failAt = n > 0 ? S().count + n : 0; }

void XANFaultInjector::FailAllAllocationsOf(const char* what) {
  if (what) S().failAll.emplace_back(what);
}

long XANFaultInjector::AllocationCount() { return S().count; }

std::string XANFaultInjector::LastFailure() { return S().lastFailure; }

long XANFaultInjector::FailureCount() { return S().failures; }

void XANFaultInjector::Reset() { S() = State(); }

bool XANFaultInjector::ShouldFail(const char* what) {
  State& s = S();
  const std::string name = what ? what : "";
  ++s.count;
  bool fail = false;
  if (s.failAt != 0 && s.count == s.failAt) {
    s.failAt = 0;
    fail = true;
  }
  auto next = std::find(s.failNext.begin(), s.failNext.end(), name);
  if (next != s.failNext.end()) {
    // Removes one entry only, so a name armed twice still fails its following allocation.
    s.failNext.erase(next);
    fail = true;
  }
  if (std::find(s.failAll.begin(), s.failAll.end(), name) != s.failAll.end()) fail = true;
  if (fail) {
    s.lastFailure = name;
    ++s.failures;
  }
  return fail;
}
