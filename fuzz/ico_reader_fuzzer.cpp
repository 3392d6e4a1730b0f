// libFuzzer target: the ICO reader, through XANMMediaImageFileManager::ReadFromMemory.
#include "fuzz/XANFuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  XANPixelImage::SetMemoryBudget(xanfuzz::kFuzzPictureBudget);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return xanfuzz::ReadIco(data, size);
}
