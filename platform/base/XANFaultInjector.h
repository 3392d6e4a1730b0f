#pragma once
// Test hook for allocation failures. Every class-specific operator new (XAN_DECLARE_CLASS) and
// every pixel-buffer allocation asks ShouldFail before allocating. Tests arm it; the host
// never does. Not thread-safe: the framework runs on one user-interface thread.

#include <cstddef>
#include <string>

class XANFaultInjector {
 public:
  // The next allocation of exactly this class (or of the pixel buffer point "XANPixelBuffer")
  // fails; later ones succeed again. Arming a class twice fails its next two allocations.
  static void FailNextAllocationOf(const char* what);
  // The n-th instrumented allocation from now (1 = the next one), of any class, fails; n < 1
  // disarms it. Arming it again replaces the earlier count.
  static void FailNthAllocation(long n);
  // Every allocation of this class fails until Reset.
  static void FailAllAllocationsOf(const char* what);
  // Instrumented allocations since the last Reset (counting happens also when nothing is
  // armed, so a sweep can first count a run and then fail each allocation in turn).
  static long AllocationCount();
  // Name of the last allocation that was made to fail ("" when none).
  static std::string LastFailure();
  static long FailureCount();
  // Disarm everything and zero the counters (the pixel budget is not touched).
  static void Reset();

  // Called by the allocators: counts the allocation and answers whether it must fail.
  static bool ShouldFail(const char* what);
};
