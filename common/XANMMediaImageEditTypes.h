#pragma once
// Values shared by the editor's classes: editor style word, tools, fill modes, command codes.

#include <cstdint>

#include "platform/image/XANMMIHelperRGBA.h"  // XANMMIBrush

// Editor style word (bits 10 and 11).
constexpr std::uint32_t XANMMIImageStyle = 0x400;
constexpr std::uint32_t XANMMIIconStyle = 0x800;

// The current tool (scoped, so that the tool names do not collide with the raster helper's
// operations); each has its row in the tool table (XANMMediaImageToolTable). Values beyond the
// table can be stored and mean no tool. Text has a hidden, disabled button and does nothing.
enum class EditMode : std::int32_t {
  Pick = 0,
  Fill = 1,
  Brush = 2,
  Aero = 3,
  Line = 4,
  MultiLine = 5,
  Rect = 6,
  Ellipse = 7,
  Text = 8,
  Eraser = 9,
  Select = 10
};

// How Rect and Ellipse are drawn: outline in the primary colour, filled with the primary
// colour, or filled with the secondary colour and outlined with the primary one.
enum class FillMode : std::int32_t { Frame = 0, Solid = 1, Both = 2 };

// Command bar codes.
enum ImageCommand : std::int32_t {
  ImageCommandSave = 3,
  ImageCommandSaveAs = 4,
  ImageCommandProperty = 6,
  ImageCommandClear = 9,
  ImageCommandFlip = 10,
  ImageCommandBrightness = 14,
  ImageCommandUndo = 15,
  ImageCommandRedo = 16,
  ImageCommandMirror = 20,
  ImageCommandRotateLeft = 21,
  ImageCommandRotateRight = 22,
  ImageCommandCrop = 23,
  ImageCommandResize = 24
};
