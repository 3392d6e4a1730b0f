#pragma once
// The bodies of the fuzz targets, shared by the libFuzzer programs (fuzz/*_fuzzer.cpp) and by
// the test that replays every input kept in fuzz/regressions/, so that a finding is checked
// again by the very code that found it. Each body aborts on a broken invariant: a fuzzer
// reports that as a crash, a test as a death.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"
#include "platform/image/codec/XANBmpCodec.h"
#include "platform/image/codec/XANIcoCodec.h"
#include "platform/image/codec/XANImageCodecStatus.h"
#include "platform/image/codec/XANJpegCodec.h"
#include "platform/image/codec/XANPngCodec.h"
#include "platform/image/codec/XANPngDirectReader.h"
#include "platform/services/XANRecoveryReader.h"

#ifdef XAN_FUZZ_EDITOR
#include "common/XANMMediaImageToolTable.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "platform/viewer/XANKeybdEvent.h"
#endif

namespace xanfuzz {

// Pictures are kept small while fuzzing: a hostile header then meets the budget check at
// sizes the sanitizers can afford (every reader must refuse before allocating).
constexpr std::size_t kFuzzPictureBudget = 1u << 20;

inline void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
  }
}

// A picture that came out of a reader: RGBA, a sensible size, every byte addressable.
inline void CheckPicture(const XANPixelImage* picture) {
  if (!picture) return;
  Check(picture->GetFormat() == XANPixelImage::kRGBA, "a reader returned a non-RGBA picture");
  const int width = picture->GetWidth();
  const int height = picture->GetHeight();
  Check(width > 0 && height > 0, "a reader returned an empty picture");
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  Check(picture->GetByteCount() == bytes, "byte count does not match the size");
  Check(bytes <= XANPixelImage::GetMemoryBudget(), "a picture over the budget was allocated");
  const unsigned char* pixels = picture->GetPixelsToRead();
  Check(pixels != nullptr, "no pixels");
  unsigned sum = 0;
  for (std::size_t i = 0; i < bytes; i += 97) sum += pixels[i];  // touches the whole buffer
  sum += pixels[bytes - 1];
  (void)sum;
}

// One reader through ReadFromMemory; inputs of another format are left to their own target.
inline int ReadOne(const std::uint8_t* data, std::size_t size,
                   bool (*hasSignature)(const unsigned char*, std::size_t)) {
  if (!hasSignature(data, size)) return 0;
  XANPixelImage* picture = XANMMediaImageFileManager::ReadFromMemory(data, size, "fuzz");
  CheckPicture(picture);
  if (picture) picture->Release();
  return 0;
}

inline int ReadBmp(const std::uint8_t* data, std::size_t size) {
  return ReadOne(data, size, &XANBmpCodec::HasSignature);
}
// Besides: a picture the direct reader gives is the one libpng gives for the same bytes.
inline int ReadPng(const std::uint8_t* data, std::size_t size) {
  if (XANPixelImage* direct = XANPngDirectReader::Read(data, size)) {
    XANImageCodecStatus status;
    XANPixelImage* libpng = XANPngCodec::ReadWithLibpng(data, size, status);
    Check(libpng != nullptr, "the direct reader read a PNG that libpng refuses");
    CheckPicture(direct);
    Check(libpng->GetWidth() == direct->GetWidth() && libpng->GetHeight() == direct->GetHeight() &&
              std::memcmp(libpng->GetPixelsToRead(), direct->GetPixelsToRead(),
                          direct->GetByteCount()) == 0,
          "the direct reader and libpng read different pictures");
    libpng->Release();
    direct->Release();
  }
  return ReadOne(data, size, &XANPngCodec::HasSignature);
}
inline int ReadJpeg(const std::uint8_t* data, std::size_t size) {
  return ReadOne(data, size, &XANJpegCodec::HasSignature);
}
inline int ReadIco(const std::uint8_t* data, std::size_t size) {
  return ReadOne(data, size, &XANIcoCodec::HasSignature);
}

// A recovery file read back, for any edited file and for one it is not for: a picture comes
// only with a complete record, RGBA, within the budget, and never from a foreign file.
inline int ReadRecovery(const std::uint8_t* data, std::size_t size) {
  XANRecoveryReader reader;
  const XANRecoveryReader::Result result = reader.ReadMemory(data, size);
  const bool restored = result == XANRecoveryReader::Result::Restored;
  Check(restored == (reader.Picture() != nullptr), "a picture without Restored, or none with it");
  Check(reader.GoodSize() >= 0 && static_cast<std::size_t>(reader.GoodSize()) <= size,
        "the complete records end past the input");
  Check(restored ? reader.Steps() > 0 : !reader.Reason().empty(), "a refusal without a reason");
  CheckPicture(reader.Picture());
  if (restored) {
    XANRecoveryReader other;
    const XANRecoveryReader::Result again =
        other.ReadMemory(data, size, reader.EditedPath() + "/another");
    Check(again == XANRecoveryReader::Result::Foreign, "another file's recovery was accepted");
    Check(other.Picture() == nullptr, "a foreign file gave a picture");
  }
  return 0;
}

#ifdef XAN_FUZZ_EDITOR
// "Open this file in an editor and draw once": the bytes become a file, an editor opens it
// under a host window, one tool, button and set of modifiers (chosen from the input's length,
// so that a kept input always replays the same way) is pressed, dragged and released across
// the picture, sometimes cancelled with Escape or ended with a double click, then hovered,
// and the editor goes. The working picture must stay RGBA and of the file's size.
inline int EditAndDraw(const std::uint8_t* data, std::size_t size) {
  static std::string path;
  if (path.empty()) {
    const char* folder = std::getenv("TMPDIR");
    path = std::string(folder && *folder ? folder : "/tmp") + "/xan-fuzz-editor-" +
           std::to_string(static_cast<long>(getpid())) + ".img";
    std::atexit([] { std::remove(path.c_str()); });
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;

  XANApplication& app = XANApplication::Instance();
  XANDlgDialog* host = nullptr;
  XANMMediaImageDlgEdit* editor = nullptr;
  app.RunEvent([&] {
    host = new (std::nothrow) XANDlgDialog(app.GetRoot(), "Host", 0x2000000);
    if (!host) return;
    host->SetVisibility(XANDialog::kShown);
    editor = new (std::nothrow)
        XANMMediaImageDlgEdit(host, "Editor", XANUnicodeString(path), XANMMIImageStyle);
    if (editor) editor->SetVisibility(XANDialog::kShown);
  });
  Check(host != nullptr, "no host window");

  XANMMediaImageDlgFrmEdit* frame = XANCommand::IsAlive(editor) ? editor->GetEditFrame() : nullptr;
  const XANPixelImage* picture = frame ? frame->GetImage() : nullptr;
  if (picture) {
    const int width = picture->GetWidth();
    const int height = picture->GetHeight();
    XANInputDriver driver(host);
    const XANMMediaImageTool* offered[XANMMediaImageToolTable::kCapacity] = {};
    std::size_t count = 0;
    for (int i = 0; i < XANMMediaImageToolTable::Count(); ++i) {
      const XANMMediaImageTool* row = XANMMediaImageToolTable::At(i);
      if (row->offered) offered[count++] = row;
    }
    std::string tool =
        std::string("Editor/Frame/ToolBar/EditMode/") + offered[size % count]->identifier;
    driver.Click(tool.c_str());
    // The button, the modifiers and the ends of the gesture come from the length too.
    const std::size_t rest = size / count;
    static const XANMouseButton kButtons[] = {XANMouseButton::Left, XANMouseButton::Right,
                                              XANMouseButton::Middle};
    const XANMouseButton button = kButtons[rest % 3];
    const unsigned modifiers = static_cast<unsigned>(rest / 3 % 8);
    const std::size_t ending = rest / 24 % 4;  // 1: Escape mid-drag, 2: a double click
    const char* viewer = "Editor/Frame/Viewer";
    driver.Press(viewer, 10.5, 10.5, button, modifiers);
    driver.Drag(viewer, 40.5, 25.5, modifiers);
    if (ending == 1) driver.Key(viewer, XANKeybdEvent::kEscape);
    driver.Drag(viewer, 200.5, 150.5, modifiers);
    driver.Release(viewer, 120.5, 90.5, modifiers);
    driver.Hover(viewer, 60.5, 40.5, modifiers);
    if (ending == 2) driver.DoubleClickAt(viewer, 60.5, 40.5, button, modifiers);
    // Then, by the length too, one of the selection's commands on what the gesture left.
    const std::size_t command = rest / 96 % 8;
    const char* bar = nullptr;
    switch (command) {
      case 1:  // copy, paste and put down
        driver.WindowKey(viewer, 'C', XANKeybdEvent::kCtrl);
        driver.WindowKey(viewer, 'V', XANKeybdEvent::kCtrl);
        driver.Key(viewer, XANKeybdEvent::kEnter);
        break;
      case 2:
        bar = "Editor/Frame/CommandBar/Mirror";
        break;
      case 3:
        bar = "Editor/Frame/CommandBar/RotateRight";
        break;
      case 4:
        bar = "Editor/Frame/CommandBar/Crop";
        break;
      case 5:
        driver.Key(viewer, XANKeybdEvent::kDelete);
        break;
      case 6:
        driver.WindowKey(viewer, 'X', XANKeybdEvent::kCtrl);
        break;
      case 7:  // a move from inside the selection, put down by a click outside
        driver.Press(viewer, 60.5, 40.5, XANMouseButton::Left, modifiers);
        driver.Drag(viewer, 90.5, 10.5, modifiers);
        driver.Release(viewer, 90.5, 10.5, modifiers);
        driver.ClickAt(viewer, 2.5, 2.5);
        break;
      default:
        break;
    }
    if (bar) driver.Click(bar);
    Check(XANCommand::IsAlive(editor), "the editor went while drawing");
    const XANPixelImage* after = editor->GetImage();
    Check(after != nullptr, "the working picture went while drawing");
    Check(after->GetFormat() == XANPixelImage::kRGBA, "the working picture is not RGBA");
    // Only a quarter turn or a crop changes the size, and the frame knows it.
    Check((command == 3 || command == 4) ||
              (after->GetWidth() == width && after->GetHeight() == height),
          "the working picture changed size");
    Check(after->GetWidth() == frame->GetImageWidth() &&
              after->GetHeight() == frame->GetImageHeight(),
          "the frame does not know the picture's size");
  }
  XANCommand::Destroy(host);
  app.FlushDelayedDestructions();
  app.ClearQuestions();
  app.ClearAnswers();
  return 0;
}
#endif

}  // namespace xanfuzz
