#pragma once
// What the benchmarks measure against, shared by the module benchmarks and the program's
// opening benchmark: a photo-like picture's pixels and libpng's own decode of a PNG file.

#include <string>
#include <vector>

// Smooth waves with a grain, as a photo compresses (not a flat picture that packs at once):
// width × height RGBA pixels, opaque, the same every time.
void PaintPhoto(unsigned char* rgba, int width, int height);

// libpng at its defaults into RGBA rows, as the picture readers deliver them: into reuse's
// memory (already mapped after the first call), or, with null, into memory allocated for the
// call, as a decode of a file not seen before must. False when libpng fails.
bool DecodeWithLibpng(const std::string& path, std::vector<unsigned char>* reuse);
