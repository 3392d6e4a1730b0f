#pragma once
// What the scaling cases share: the sizes they run at and the memory floor's buffer.

#include <benchmark/benchmark.h>

#include <cstddef>

// The sides every scaling case runs at: the table's 512, 1024, 2048 and 4096, and the 2000 the
// targets in bench/run are stated at.
void Sides(benchmark::internal::Benchmark* b);

// Bytes for a buffer no cache holds: twice the largest cache the system lists for CPU 0, or
// 64 MiB when it lists none.
std::size_t FloorBufferBytes();
