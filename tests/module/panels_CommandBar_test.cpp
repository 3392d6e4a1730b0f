// The command bar: each press records its command code and tells the father exactly once.

#include "panels/XANMMediaImageDlgFrmCommandBar.h"
#include "platform/toolkit/XANDlgPushButton.h"
#include "tests/module/panels_TestSupport.h"

namespace {

using namespace panels_test;

// Presses the command bar's buttons through the input driver and watches what reaches the host,
// which plays the father. Each press has to leave its code in CommandCode and send one update
// notification, in that order, because a listener learns which command was meant by reading the
// field. The counter is attached in SetUp, before any press, so it sees every update of a test.
class PanelsCommandBarTest : public PanelsFixture {
 protected:
  void SetUp() override {
    PanelsFixture::SetUp();
    InEvent([this] { bar_ = new (std::nothrow) XANMMediaImageDlgFrmCommandBar(Host()); });
    ASSERT_NE(bar_, nullptr);
    CountAtHost(bar_, XANGetMMIUpdateNotification()->GetKind(), &updates_);
  }
  bool Press(const char* button) {
    return Driver().Click((std::string("Host/CommandBar/") + button).c_str());
  }

  XANMMediaImageDlgFrmCommandBar* bar_ = nullptr;
  int updates_ = 0;
};

TEST_F(PanelsCommandBarTest, EachPressStoresItsCodeAndSendsOneUpdate) {
  EXPECT_EQ(bar_->CommandCode, 0);
  EXPECT_EQ(updates_, 0);
  struct Case {
    const char* button;
    int code;
  };
  // Save comes again at the end, twice in a row: a press must send its update even when the stored
  // code does not change.
  const Case cases[] = {{"Clear", 9},       {"Save", 3}, {"Property", 6}, {"Flip", 10},
                        {"Brightness", 14}, {"Save", 3}, {"Save", 3}};
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(bar_->CommandCode, c.code);
    // The running total is compared after each press, so a missing or doubled update fails at the
    // button that caused it. The seven presses end at 7.
    EXPECT_EQ(updates_, ++expected);
  }
}

TEST_F(PanelsCommandBarTest, UpdateReachesTheFatherWithTheCodeAlreadyStored) {
  // The edit frame reads CommandCode inside its callback.
  int seen = -1;
  Host()->AddCallback(
      bar_, XANGetMMIUpdateNotification()->GetKind(),
      [this, &seen](XANCommand* sender, XANNotification*, XANClientData) {
        if (sender == bar_) {
          seen = bar_->CommandCode;
        }
      },
      nullptr);
  ASSERT_TRUE(Press("Flip"));
  // CommandCode starts at 0, so a bar that notified first and stored afterwards would give 0 here
  // instead of 10.
  EXPECT_EQ(seen, 10);
}

TEST_F(PanelsCommandBarTest, FiveButtonsInOneRowWithTextsAndIcons) {
  struct Button {
    const char* identifier;
    const char* title;
    const char* icon;
  };
  const Button buttons[] = {{"Save", "Save", "I_Save"},
                            {"Property", "Properties", "I_Properties"},
                            {"Clear", "Clear", "I_MMIClear"},
                            {"Flip", "Flip", "I_MMIFlip"},
                            {"Brightness", "Brightness", "I_Brightness"}};
  // Starts below the first valid index, so a first button at position 0 passes.
  int previousColumn = -1;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(buttons[i].identifier);
    XANDlgPushButton* b = bar_->GetButton(i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::string(b->GetIdentifier().c_str()), buttons[i].identifier);
    EXPECT_EQ(std::string(b->GetTitle().c_str()), buttons[i].title);
    EXPECT_FALSE(std::string(b->GetHelp().c_str()).empty());
    EXPECT_EQ(std::string(b->GetIconName(0).c_str()), buttons[i].icon);
    int line = -1, kind = -1;
    ASSERT_TRUE(bar_->GetRow(b, line, kind));
    EXPECT_EQ(line, 0);
    // One row, in this order: the attachment order is the presenter's column order.
    int position = -1;
    const auto& attachments = bar_->GetAttachments();
    for (int k = 0; k < static_cast<int>(attachments.size()); ++k) {
      if (attachments[k].child == b) {
        position = k;
      }
    }
    // Positions must rise strictly but need not be adjacent, so other attachments may lie between
    // the buttons. A button that is not attached keeps position -1 and fails here, even as the
    // first one.
    EXPECT_GT(position, previousColumn);
    previousColumn = position;
  }
}

}  // namespace
