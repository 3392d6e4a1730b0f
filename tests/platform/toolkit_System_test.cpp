// System helpers: environment, files, path splitting, colours, string conversion.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/XANString.h"
#include "platform/base/XANSystem.h"
#include "tests/support/ToolkitFixture.h"

namespace {

TEST(ToolkitSystem, EnvironmentAndFiles) {
  ::unsetenv("XAN_TEST_UNSET_VARIABLE");
  EXPECT_EQ(XANGetEnv("XAN_TEST_UNSET_VARIABLE"), nullptr);
  ::setenv("XAN_TEST_SET_VARIABLE", "", 1);
  // Null means unset, so callers can tell a missing variable from an empty one.
  ASSERT_NE(XANGetEnv("XAN_TEST_SET_VARIABLE"), nullptr) << "set but empty is set";
  ::unsetenv("XAN_TEST_SET_VARIABLE");

  XANTempDir dir;
  const std::string path = dir.Write("picture.bmp", "12345");
  XANFileInfo info;
  // The size checked next is the five bytes just written. The calls return 0 on success and -1 on
  // failure, and a null path counts as a failure like a missing file.
  ASSERT_EQ(XANGetFileInfo(path.c_str(), &info), 0);
  EXPECT_EQ(info.size, 5);
  EXPECT_EQ(info.isDirectory, 0);
  EXPECT_EQ(XANGetFileInfo(dir.Path().c_str(), &info), 0);
  EXPECT_EQ(info.isDirectory, 1);
  EXPECT_EQ(XANDeleteFile(path.c_str()), 0);
  EXPECT_EQ(XANGetFileInfo(path.c_str()), -1);
  EXPECT_EQ(XANDeleteFile(path.c_str()), -1);
  EXPECT_EQ(XANGetFileInfo(nullptr), -1);
  EXPECT_EQ(XANDeleteFile(nullptr), -1);
}

TEST(ToolkitSystem, SplitPathCutsSafelyAndSaysSo) {
  // Capacities include the terminating zero: 5 leaves room for "/tmp". If either part is cut the
  // result is -1, but both buffers still hold terminated text. With a name capacity of 2, one byte
  // would fit, yet a two-byte character is dropped whole and the name is empty.
  struct Case {
    const char* path;
    std::size_t dirCap, nameCap;
    int result;
    const char *dir, *name;
  };
  const std::vector<Case> cases = {
      {"/tmp/pictures/a.bmp", 260, 260, 0, "/tmp/pictures", "a.bmp"},
      {"a.bmp", 260, 260, 0, "", "a.bmp"},
      {"/a.bmp", 260, 260, 0, "/", "a.bmp"},
      {"/tmp/dir/", 260, 260, 0, "/tmp/dir", ""},
      {"/tmp/pictures/a.bmp", 5, 260, -1, "/tmp", "a.bmp"},
      {"/tmp/pictures/a.bmp", 260, 3, -1, "/tmp/pictures", "a."},
      {"/t/\xC3\xA9t\xC3\xA9.bmp", 260, 3, -1, "/t", "\xC3\xA9"},  // never half a character
      {"/t/\xC3\xA9.bmp", 260, 2, -1, "/t", ""},
  };
  for (const Case& k : cases) {
    // The buffers have exactly the stated size and are filled with a visible character, so a
    // missing terminator is not hidden by zeros.
    std::vector<char> dir(k.dirCap, '#'), name(k.nameCap, '#');
    EXPECT_EQ(XANSplitPath(k.path, dir.data(), dir.size(), name.data(), name.size()), k.result)
        << k.path;
    EXPECT_STREQ(dir.data(), k.dir) << k.path;
    EXPECT_STREQ(name.data(), k.name) << k.path;
  }
  char dir[8], name[8];
  EXPECT_EQ(XANSplitPath(nullptr, dir, 8, name, 8), -1);
  // Even when the path is null the directory buffer is left as a valid empty string.
  EXPECT_STREQ(dir, "");
  EXPECT_EQ(XANSplitPath("a/b", nullptr, 8, name, 8), -1);
}

TEST(ToolkitSystem, ConvertToCharNeverOverrunsNorSplitsACharacter) {
  // The literal is split because c and d are hexadecimal digits and would otherwise be read as
  // part of the escape before them.
  XANUnicodeString text(
      "ab\xC3\xA9"
      "cd");  // "abécd"
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // Three bytes and the zero would fit, but the third is only half of the accented letter, so the
  // text stops after two. The count leaves out the zero.
  EXPECT_EQ(text.ConvertToChar(buffer, 4), 2u);
  EXPECT_STREQ(buffer, "ab");
  // This is the first byte beyond the stated capacity.
  EXPECT_EQ(buffer[4], '#');
  EXPECT_EQ(text.ConvertToChar(buffer, 8), 6u);
  EXPECT_STREQ(buffer,
               "ab\xC3\xA9"
               "cd");
  EXPECT_EQ(text.ConvertToChar(buffer, 0), 0u);
  EXPECT_EQ(text.ConvertToChar(nullptr, 8), 0u);
}

TEST(ToolkitSystem, ColourSchemeAndBasicColours) {
  // The unknown index 999 gives the same colour as index 15.
  const std::vector<std::pair<int, unsigned long>> sys = {
      {13, 0xD77800}, {15, 0xF0F0F0}, {16, 0xA0A0A0}, {20, 0xFFFFFF}, {999, 0xF0F0F0}};
  for (auto [index, colour] : sys) EXPECT_EQ(GetSysColor(index), colour) << index;

  int rgb[48 * 3];
  ASSERT_EQ(XANGetBasicColors(rgb, 48), 48);
  const int first16[16][3] = {{0, 0, 0},       {127, 127, 127}, {255, 0, 0}, {255, 255, 0},
                              {0, 255, 0},     {0, 255, 255},   {0, 0, 255}, {255, 0, 255},
                              {255, 255, 255}, {191, 191, 191}, {127, 0, 0}, {127, 127, 0},
                              {0, 127, 0},     {0, 127, 127},   {0, 0, 127}, {127, 0, 127}};
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(rgb[3 * i + c], first16[i][c]) << i;
  }
  for (int v : rgb) EXPECT_TRUE(v >= 0 && v <= 255);
  // There is room for two triples and one guard value, which sits at index 6 directly behind them.
  int few[2 * 3 + 1];
  few[6] = -7;
  EXPECT_EQ(XANGetBasicColors(few, 2), 2);
  EXPECT_EQ(few[6], -7) << "nothing beyond the triples asked for";
  EXPECT_EQ(XANGetBasicColors(nullptr, 48), 0);
}

}  // namespace
