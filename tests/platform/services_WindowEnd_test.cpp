// The window-end guard holds back a user's OK, Cancel or close box before the window sees it,
// and only the user's; host questions with answers of their own are answered by label.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/XANChoices.h"
#include "platform/services/XANWindowEndGuard.h"
#include "tests/support/ToolkitFixture.h"

namespace {

class RefuseAll : public XANWindowEndGuard {
 public:
  bool MayEnd(XANDlgDialog* window, XANWindowEnd end) override {
    asked.push_back({window, end});
    return allow;
  }
  std::vector<std::pair<XANDlgDialog*, XANWindowEnd>> asked;
  bool allow = false;
};

class WindowEndTest : public ToolkitFixture {
 protected:
  void TearDown() override {
    XANSetWindowEndGuard(nullptr);
    XANChoices::Clear();
    ToolkitFixture::TearDown();
  }
};

}  // namespace

TEST_F(WindowEndTest, AGuardHoldsBackTheUsersEndsOnly) {
  XANDlgDialog* window = MakeWindow("Window");
  int ends = 0;
  for (const char* kind : {"DiaOK", "DiaCANCEL", "WindClose"}) {
    window->AddCallback(
        window, XANNotification::Intern(kind),
        [&ends](XANCommand*, XANNotification*, XANClientData) { ++ends; }, nullptr);
  }
  RefuseAll guard;
  XANSetWindowEndGuard(&guard);
  EXPECT_TRUE(Driver().PressOK("Window"));
  EXPECT_TRUE(Driver().PressCancel("Window"));
  EXPECT_TRUE(Driver().CloseWindow("Window"));
  EXPECT_EQ(ends, 0);
  ASSERT_EQ(guard.asked.size(), 3u);
  EXPECT_EQ(guard.asked[0].first, window);
  EXPECT_EQ(guard.asked[0].second, XANWindowEnd::OK);
  EXPECT_EQ(guard.asked[1].second, XANWindowEnd::Cancel);
  EXPECT_EQ(guard.asked[2].second, XANWindowEnd::Close);
  // A window that ends itself is not asked about.
  App().RunEvent(
      [window] { window->SendNotification(window, window->GetDiaCANCELNotification()); });
  EXPECT_EQ(ends, 1);
  guard.allow = true;
  EXPECT_TRUE(Driver().PressOK("Window"));
  EXPECT_EQ(ends, 2);
  XANSetWindowEndGuard(nullptr);
  EXPECT_TRUE(Driver().PressCancel("Window"));
  EXPECT_EQ(ends, 3);
}

TEST_F(WindowEndTest, ChoicesAreAnsweredByLabelElseByTheEscapeAnswer) {
  XANChoiceQuestion question;
  question.text = "Keep it?";
  question.answers = {"Restore", "Discard", "Later"};
  question.defaultAnswer = 0;
  question.escapeAnswer = 2;
  Driver().Choose("Discard");
  Driver().Choose("Not offered");
  EXPECT_EQ(XANChoices::Ask(question), 1);
  EXPECT_EQ(XANChoices::Ask(question), 2);  // a label it does not offer: its escape answer
  EXPECT_EQ(XANChoices::Ask(question), 2);  // nothing queued, no answerer
  XANChoices::SetAnswerer([](const XANChoiceQuestion&) { return 7; });
  EXPECT_EQ(XANChoices::Ask(question), 2);  // out of range
  XANChoices::SetAnswerer([](const XANChoiceQuestion&) { return 0; });
  EXPECT_EQ(XANChoices::Ask(question), 0);
  XANChoices::SetAnswerer(nullptr);
  ASSERT_EQ(XANChoices::Log().size(), 5u);
  EXPECT_EQ(XANChoices::Log()[0].answer, "Discard");
  EXPECT_EQ(XANChoices::Log()[4].answer, "Restore");
  EXPECT_EQ(XANChoices::PendingCount(), 0);
}
