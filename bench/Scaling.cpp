/*
 * Supplies the scaling benchmarks with their argument list and derives a buffer size from the
 * cache entries that Linux publishes in sysfs.
 */
#include "bench/Scaling.h"

#include <cstdio>
#include <string>

void Sides(benchmark::internal::Benchmark* b) {
  for (int side : {512, 1024, 2000, 2048, 4096}) b->Arg(side);
}

std::size_t FloorBufferBytes() {
  std::size_t largest = 0;
  for (int i = 0; i < 16; ++i) {
    const std::string path =
        "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i) + "/size";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) continue;
    unsigned long long value = 0;
    char unit = 0;
    const int read = std::fscanf(file, "%llu%c", &value, &unit);
    std::fclose(file);
    if (read < 1) continue;
    // A file holding "32K" gives 32 * 1024 = 32768 bytes; without a K or M suffix the number
    // counts as plain bytes.
    const std::size_t bytes = static_cast<std::size_t>(value) * (unit == 'K'   ? 1024u
                                                                 : unit == 'M' ? 1024u * 1024u
                                                                               : 1u);
    if (bytes > largest) largest = bytes;
  }
  // A largest cache of 8192K returns 16 MiB.
  return largest ? 2 * largest : std::size_t{64} << 20;
}
