// Meta-classes, the registration macro's allocator and the fault injector.

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "platform/base/XANFaultInjector.h"
#include "platform/base/XANMetaClass.h"
#include "platform/toolkit/XANDlgFrame.h"
#include "platform/toolkit/XANDlgPushButton.h"
#include "tests/support/ToolkitFixture.h"

namespace {

// Registered as the module registers its classes: XANBaseUnknown as base meta-class.
class FaultPanel : public XANDlgFrame {
  XAN_DECLARE_CLASS(FaultPanel)
  using XANDlgFrame::XANDlgFrame;
};
// The meta-class chain follows the base named here and not the C++ base, so FaultPanel is not a
// kind of XANDlgFrame although it derives from it.
XAN_IMPLEMENT_CLASS(FaultPanel, XANBaseUnknown, "FolioBench")

class Creatable : public XANBaseUnknown {
  XAN_DECLARE_CLASS(Creatable)
};
// This registration lets the meta-class make an instance by itself; for the push button,
// CreateItself gives null.
XAN_IMPLEMENT_CREATABLE_CLASS(Creatable, XANBaseUnknown, "FolioBench")

// The same name registered a second time, as when a module's objects are linked twice.
const XANMetaClass gSecondFaultPanel("FaultPanel", nullptr, "XANNull", "Other", 1, nullptr);

using FaultTest = ToolkitFixture;

// Looks classes up by name and checks that the result is the very object the class returns, then
// follows the chain from it: XANCommand is found above the button, a sibling such as XANDlgFrame
// is not.
TEST_F(FaultTest, MetaClassesDescribeTheirClassAndChain) {
  const XANMetaClass* button = XANMetaClass::Find("XANDlgPushButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button, XANDlgPushButton::ClassMetaObject());
  EXPECT_STREQ(button->GetBaseMetaClass()->GetClassName(), "XANDialog");
  EXPECT_STREQ(button->GetNullName(), "XANNull");
  EXPECT_STREQ(button->GetFramework(), "FolioBench");
  EXPECT_EQ(button->GetInstanceSize(), sizeof(XANDlgPushButton));
  EXPECT_TRUE(button->IsKindOf("XANCommand"));
  EXPECT_FALSE(button->IsKindOf("XANDlgFrame"));
  EXPECT_EQ(XANMetaClass::Find("NoSuchClass"), nullptr);
  EXPECT_EQ(XANMetaClass::Find("FaultPanel"), FaultPanel::ClassMetaObject()) << "first one wins";

  XANDlgDialog* window = MakeWindow("W");
  FaultPanel panel(window, "Panel");
  EXPECT_STREQ(panel.IsA(), "FaultPanel");
  EXPECT_EQ(panel.IsAKindOf("XANBaseUnknown"), 1);
  EXPECT_EQ(panel.IsAKindOf("XANDlgFrame"), 0) << "meta-classes follow the registration";

  EXPECT_EQ(button->CreateItself(), nullptr);
  XANBaseUnknown* made = Creatable::ClassMetaObject()->CreateItself();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->IsA(), "Creatable");
  // The caller holds the reference to what CreateItself made and gives it back here.
  made->Release();
}

TEST_F(FaultTest, FailingTheNextAllocationOfAClassFailsOnlyThatOne) {
  XANDlgDialog* window = MakeWindow("W");
  // Armed by exact class name and used up by the first match: the plain frame passes, First fails,
  // Second succeeds.
  XANFaultInjector::FailNextAllocationOf("FaultPanel");
  auto* frame = new (std::nothrow) XANDlgFrame(window, "Frame");
  EXPECT_NE(frame, nullptr) << "another class is not affected";
  auto* first = new (std::nothrow) FaultPanel(window, "First");
  auto* second = new (std::nothrow) FaultPanel(window, "Second");
  EXPECT_EQ(first, nullptr);
  EXPECT_NE(second, nullptr);
  // Only Frame and Second count. When the allocator returns null, the language skips the
  // constructor, so First never reached its father.
  EXPECT_EQ(window->GetChildCount(), 2) << "a failed object never joins the tree";
  EXPECT_EQ(XANFaultInjector::LastFailure(), "FaultPanel");
  EXPECT_EQ(XANFaultInjector::FailureCount(), 1);
}

TEST_F(FaultTest, FailNthCountsEveryInstrumentedAllocation) {
  XANDlgDialog* window = MakeWindow("W");
  // The counter may already hold allocations, such as the window's, so the test compares a
  // difference.
  const long before = XANFaultInjector::AllocationCount();
  auto* a = new (std::nothrow) XANDlgFrame(window, "A");
  auto* b = new (std::nothrow) XANDlgPushButton(window, "B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(XANFaultInjector::AllocationCount() - before, 2);

  // Counting starts again at this call and covers all instrumented classes together: C is the
  // first, D the second and fails, E the third and passes.
  XANFaultInjector::FailNthAllocation(2);
  auto* c = new (std::nothrow) XANDlgFrame(window, "C");
  auto* d = new (std::nothrow) XANDlgPushButton(window, "D");
  auto* e = new (std::nothrow) XANDlgPushButton(window, "E");
  EXPECT_NE(c, nullptr);
  EXPECT_EQ(d, nullptr);
  EXPECT_NE(e, nullptr);
  EXPECT_EQ(XANFaultInjector::LastFailure(), "XANDlgPushButton");

  // Unlike the single failure above, this rule stays in force, so both F and G fail until Reset
  // lifts it.
  XANFaultInjector::FailAllAllocationsOf("XANDlgFrame");
  EXPECT_EQ(new (std::nothrow) XANDlgFrame(window, "F"), nullptr);
  EXPECT_EQ(new (std::nothrow) XANDlgFrame(window, "G"), nullptr);
  // Reset clears the allocation count as well as the rules, so a difference must not be taken
  // across it.
  XANFaultInjector::Reset();
  EXPECT_EQ(XANFaultInjector::AllocationCount(), 0);
  EXPECT_NE(new (std::nothrow) XANDlgFrame(window, "H"), nullptr);
}

TEST_F(FaultTest, SharedNotificationsAreOutsideTheInjectorsReach) {
  XANFaultInjector::FailAllAllocationsOf("XANNotification");
  // A kind not asked for before must be obtained while the rule is active, and this still
  // succeeds. A notification made directly with new obeys the rule and fails.
  EXPECT_NE(XANNotification::Of("NeverSeenBeforeKind"), nullptr);
  EXPECT_EQ(new (std::nothrow) XANNotification("Payload"), nullptr);
  EXPECT_NE(XANGetMMIUpdateNotification(), nullptr);
  EXPECT_STREQ(XANGetMMIColorEditNotification()->GetKind(), "MMIColorEdit");
}

}  // namespace
