// Texts from resource files (along GetResourceFilename and the father chain) and catalogs.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/toolkit/XANDlgFrame.h"
#include "platform/toolkit/XANDlgPushButton.h"
#include "platform/toolkit/XANResources.h"
#include "tests/support/ToolkitFixture.h"

namespace {

// A panel as the module writes them: its own class name first, then its base's chain.
class ResPanel : public XANDlgFrame {
  XAN_DECLARE_CLASS(ResPanel)
  using XANDlgFrame::XANDlgFrame;
  // Index 0 is answered here and each higher index goes to the base one lower, so index 5 asks the
  // base for 4 and gets "XANBaseUnknown". At index 6 the base's null passes through, and that null
  // is what ends a caller's walk.
  const char* GetResourceFilename(int index) const override {
    return index < 1 ? "ResPanel" : XANDlgFrame::GetResourceFilename(index - 1);
  }
};
XAN_IMPLEMENT_CLASS(ResPanel, XANDlgFrame, "FolioBench")

class ResourcesTest : public ToolkitFixture {
 protected:
  // The base fixture must be set up first. The three objects then form a father chain of window,
  // panel and button, which the title tests climb. Allocation does not throw, so a failure shows
  // as null, and the panel is checked before it becomes a father.
  void SetUp() override {
    ToolkitFixture::SetUp();
    window = MakeWindow("Window");
    panel = new (std::nothrow) ResPanel(window, "Panel");
    ASSERT_TRUE(window && panel);
    button = new (std::nothrow) XANDlgPushButton(panel, "Btn");
    ASSERT_NE(button, nullptr);
  }
  XANDlgDialog* window = nullptr;
  ResPanel* panel = nullptr;
  XANDlgPushButton* button = nullptr;
  XANTempDir dir;
};

TEST_F(ResourcesTest, ChainRunsFromTheClassThroughItsMetaClassBases) {
  std::vector<std::string> chain;
  for (int i = 0; const char* name = panel->GetResourceFilename(i); ++i) chain.push_back(name);
  // The override asks the base for index 0, which names the object's class again.
  EXPECT_EQ(chain, (std::vector<std::string>{"ResPanel", "ResPanel", "XANDlgFrame", "XANDialog",
                                             "XANCommand", "XANBaseUnknown"}));
}

struct TitleCase {
  const char* name;
  // The name is given without its extension, which the test appends, and is the class name that
  // the lookup asks for.
  std::vector<std::pair<std::string, std::string>> files;  // file below text/, contents
  std::string panelTitle, buttonTitle;
};

// Each title is looked up under the object's identifier followed by ".Title". The object's own
// class chain comes first, then the classes of its fathers, and the bare identifier is the last
// resort. The expected titles follow that order.
TEST_F(ResourcesTest, TitlesComeFromTheNearestFileAlongClassAndFatherChains) {
  const std::vector<TitleCase> cases = {
      {"no files: the identifiers", {}, "Panel", "Btn"},
      {"own class file",
       {{"ResPanel", "Panel.Title = \"Drawing\"\nBtn.Title = \"From the panel\"\n"}},
       "Drawing",
       "From the panel"},
      {"a base class's file",
       {{"XANDlgFrame", "Panel.Title = \"Frame text\"\n"}},
       "Frame text",
       "Btn"},
      {"the button's own class wins over its father",
       {{"ResPanel", "Btn.Title = \"From the panel\"\n"},
        {"XANDlgPushButton", "Btn.Title = \"Own\"\n"}},
       "Panel",
       "Own"},
      {"the own class wins over a base",
       {{"ResPanel", "Panel.Title = \"Own\"\n"}, {"XANDialog", "Panel.Title = \"Base\"\n"}},
       "Own",
       "Btn"},
      {"the window's file reaches its grandchild",
       {{"XANDlgDialog", "Btn.Title = \"From the window\"\n"}},
       "Panel",
       "From the window"},
  };
  for (const TitleCase& k : cases) {
    SCOPED_TRACE(k.name);
    // Every case gets a fresh folder, so a file from an earlier case cannot answer a later one.
    // The panel and button are shared by all cases, so their titles must follow the current
    // folder. The scope is declared after the folder and therefore ends before the folder goes.
    XANTempDir folder;
    for (const auto& [file, text] : k.files) folder.Write("text/" + file + ".txt", text);
    XANScopedResourceDir scoped(folder.Path());
    EXPECT_EQ(panel->GetTitle().Std(), k.panelTitle);
    EXPECT_EQ(button->GetTitle().Std(), k.buttonTitle);
  }
}

// Help and icon name reach the button from its father's class file, as titles do. A value set in
// code then replaces the file's, even after the file's value has been read once.
TEST_F(ResourcesTest, CodeWinsAndKeysAreReadFromTheOwnChainOnly) {
  dir.Write("text/ResPanel.txt",
            "Btn.Title = \"Pressed\"\nBtn.Help = \"Tip\"\nBtn.Icon = \"I_Res\"\n"
            "BigImageTitle.PText = \"Big\"\n");
  XANScopedResourceDir scoped(dir.Path());
  EXPECT_EQ(button->GetHelp().Std(), "Tip");
  EXPECT_EQ(button->GetIconName(0).Std(), "I_Res");
  button->SetIconName("I_Code");
  EXPECT_EQ(button->GetIconName(0).Std(), "I_Code");
  button->SetTitle("Code");
  EXPECT_EQ(button->GetTitle().Std(), "Code");

  // The start value shows whether the call writes to its output: a hit returns 1 and fills it, a
  // miss returns 0 and leaves it as it was.
  XANUnicodeString value("untouched");
  EXPECT_EQ(panel->GetResourceValueFromKey("BigImageTitle.PText", value), 1);
  EXPECT_EQ(value.Std(), "Big");
  XANUnicodeString missing("untouched");
  EXPECT_EQ(panel->GetResourceValueFromKey("Nothing", missing), 0);
  EXPECT_EQ(missing.Std(), "untouched");
  EXPECT_EQ(button->GetResourceValueFromKey("BigImageTitle.PText", missing), 0)
      << "a father's file is not the button's";
}

TEST_F(ResourcesTest, TheFileFormatIsParsedSafely) {
  // Far longer than a usual line buffer, so a reader that cuts lines at a fixed length would fail
  // the last entry.
  const std::string longText(100000, 'x');
  // These literals are unescaped twice, first by C++ and then by the parser: the source's \\n is a
  // backslash and an n in the file, and must come back as a line break. In the Dangling line the
  // backslash is the last character before the line end, so no closing quote follows and the key
  // does not exist, while the lines after it are still read.
  dir.Write("text/ResPanel.txt",
            "\xEF\xBB\xBF"  // a UTF-8 byte order mark
            "# a comment\n"
            "\n"
            "  Escapes   =   \"a\\nb\\tc\\\"d\\\\e\"   trailing words are ignored\n"
            "Unknown = \"keep \\q and \\\"\"\n"
            "Dangling = \"ends in a backslash\\\n"
            "NoQuotes = text\n"
            "NoEquals \"x\"\n"
            "Twice = \"first\"\n"
            "Twice = \"second\"\n"
            "Windows = \"crlf\"\r\n"
            "Unicode = \"Größe\"\n"
            "Color adjust.Title = \"Blanks inside a key\"\n"
            "Long = \"" +
                longText + "\"\n");
  XANScopedResourceDir scoped(dir.Path());
  struct Case {
    const char* key;
    bool found;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"Escapes", true, "a\nb\tc\"d\\e"},
      {"Unknown", true, "keep \\q and \""},
      {"Dangling", false, ""},
      {"NoQuotes", false, ""},
      {"NoEquals", false, ""},
      {"Twice", true, "second"},
      {"Windows", true, "crlf"},
      {"Unicode", true, "Größe"},
      {"Long", true, longText},
      {"# a comment", false, ""},
      {"Color adjust.Title", true, "Blanks inside a key"},
  };
  for (const Case& k : cases) {
    std::string value;
    EXPECT_EQ(XANResourceTable::Lookup("ResPanel", k.key, value), k.found) << k.key;
    // For a key that must not be found the table's value is only a filler, so it is not compared.
    if (k.found) {
      EXPECT_EQ(value, k.value) << k.key;
    }
  }
  std::string value;
  // This path would lead back to the very file that was just read with success, so the lookup
  // fails because of the name and not because the file is absent.
  EXPECT_FALSE(XANResourceTable::Lookup("../text/ResPanel", "Twice", value))
      << "a file name never leaves the folder";
}

TEST_F(ResourcesTest, CatalogMessagesFallBackToTheDefaultAndTakeParameters) {
  dir.Write("catalogs/XANMMediaImageDlgFrmEdit.txt",
            "Image_Editor = \"Image Editor\"\n"
            "Title = \"/p1 - /p2\"\n");
  // The second parameter itself contains a placeholder. Filling "/p1 - /p2" must give "Image
  // Editor - pic /p1.bmp"; replacing one placeholder after the other over the whole text would
  // also change the inserted "/p1".
  const XANUnicodeString params[] = {"Image Editor", "pic /p1.bmp"};
  struct Case {
    const char* name;
    bool withFile;
    const char* key;
    int paramCount;
    const char* defaultText;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"from the file", true, "Image_Editor", 0, "dflt", "Image Editor"},
      {"missing key", true, "ClearContents", 0, "Clear the picture?", "Clear the picture?"},
      {"parameters once", true, "Title", 2, "", "Image Editor - pic /p1.bmp"},
      {"a missing parameter stays", true, "Title", 1, "", "Image Editor - /p2"},
      {"no file", false, "Image_Editor", 0, "Default /p1", "Default /p1"},
      {"no file, parameters in the default", false, "Title", 2, "/p2!", "pic /p1.bmp!"},
      {"null default", false, "Nothing", 0, nullptr, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    XANTempDir empty;
    // The cases without a file point to an empty folder, so no catalog from another resource
    // folder can supply the text.
    XANScopedResourceDir scoped(k.withFile ? dir.Path() : empty.Path());
    EXPECT_EQ(XANMsgCatalog::BuildMessage("XANMMediaImageDlgFrmEdit", k.key, params, k.paramCount,
                                          k.defaultText)
                  .Std(),
              k.expected);
  }
}

TEST_F(ResourcesTest, TheEnvironmentWinsOverTheSettingWhichWinsOverTheBuiltInFolder) {
  XANTempDir a, b;
  // Both folders hold the same catalog and key, so the text alone tells which folder was used.
  a.Write("catalogs/C.txt", "K = \"from the environment\"\n");
  b.Write("catalogs/C.txt", "K = \"from the setting\"\n");
  const char* old = ::getenv("XAN_RESOURCE_DIR");
  // The text is copied because the pointer from getenv may no longer be valid once the environment
  // changes.
  const std::string saved = old ? old : "";
  ::unsetenv("XAN_RESOURCE_DIR");
  App().SetResourceDirectory(b.Path());
  XANResourceTable::ClearCache();
  EXPECT_EQ(XANMsgCatalog::BuildMessage("C", "K").Std(), "from the setting");
  {
    // The setting still names the other folder here, so this shows precedence and not just a
    // lookup with one source.
    XANScopedResourceDir scoped(a.Path());
    EXPECT_EQ(XANMsgCatalog::BuildMessage("C", "K").Std(), "from the environment");
  }
  App().SetResourceDirectory("");
  EXPECT_EQ(App().GetResourceDirectory(), XAN_SOURCE_DIR "/resources");
  // The variable is put back only after the built-in folder has been checked, because it would win
  // over it. The cache is then cleared so that later tests do not see tables from these folders.
  if (old) ::setenv("XAN_RESOURCE_DIR", saved.c_str(), 1);
  XANResourceTable::ClearCache();
}

}  // namespace
