// The delivery rule, callbacks and the life of commands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANCommand.h"
#include "platform/toolkit/XANDlgFrame.h"
#include "platform/viewer/XAN2DIndication.h"
#include "tests/support/ToolkitFixture.h"

namespace {

// Sends notifications through a small tree, window W holding frame F holding frame C, and checks
// who hears them, in what order, and which objects outlive the delivery. A notification starts at
// the receiver it is sent to and climbs from child to father until one has a callback matching its
// sender and kind; the climb ends there. Destruction is either immediate through Destroy or
// requested, and a request waits for the end of an event or an explicit flush. Callbacks write
// into the shared log, which the tests compare afterwards.
class DeliveryTest : public ToolkitFixture {
 protected:
  // window "W" > frame "F" > frame "C": the sender of most cases is C.
  void SetUp() override {
    ToolkitFixture::SetUp();
    w = MakeWindow("W");
    f = new (std::nothrow) XANDlgFrame(w, "F");
    c = new (std::nothrow) XANDlgFrame(f, "C");
    ASSERT_TRUE(w && f && c);
    App().FlushDelayedDestructions();  // announces them: each test starts between events
  }
  // Registers on `receiver` a callback that records `label` (and the sender it saw).
  void Record(XANCommand* receiver, XANCommand* sender, const char* kind, std::string label) {
    // The label is captured by value because the callback runs after this call has returned. A
    // null sender registers for any sender.
    receiver->AddCallback(
        sender, kind,
        [this, label](XANCommand* s, XANNotification*, XANClientData) {
          log.push_back(label);
          senders.push_back(s);
        },
        nullptr);
  }
  XANNotification* Kind(const char* k) { return XANNotification::Of(k); }

  XANDlgDialog* w = nullptr;
  XANDlgFrame* f = nullptr;
  XANDlgFrame* c = nullptr;
  std::vector<std::string> log;
  std::vector<XANCommand*> senders;
};

// One arrangement of callbacks, and the receivers that should hear a Ping sent from C. The two
// wrong flags put a near miss on C, one registered for sender F and one for Pong, which the
// notification must climb past.
struct RouteCase {
  const char* name;
  bool onC, onF, onW;   // a matching callback on C, F, W
  bool wrongSenderOnC;  // C has a callback for another sender only
  bool wrongKindOnC;    // C has a callback for another kind only
  std::vector<std::string> expected;
};

TEST_F(DeliveryTest, StopsAtTheFirstReceiverWithAMatchAndKeepsTheSender) {
  const std::vector<RouteCase> cases = {
      {"target handles it", true, true, true, false, false, {"C"}},
      {"father handles it", false, true, true, false, false, {"F"}},
      {"window handles it", false, false, true, false, false, {"W"}},
      {"nobody: dropped at the root", false, false, false, false, false, {}},
      {"other sender does not stop it", false, true, false, true, false, {"F"}},
      {"other kind does not stop it", false, false, true, false, true, {"W"}},
  };
  for (const RouteCase& k : cases) {
    SCOPED_TRACE(k.name);
    // The same three objects serve each case, so the registrations of the case before have to go,
    // near misses included. Otherwise the callback left on C by the first case would stop the
    // later ones before they reached F or W.
    for (XANCommand* x :
         {static_cast<XANCommand*>(c), static_cast<XANCommand*>(f), static_cast<XANCommand*>(w)}) {
      x->RemoveAnalyseNotificationCB(c, "Ping");
      x->RemoveAnalyseNotificationCB(f, "Ping");
      x->RemoveAnalyseNotificationCB(c, "Pong");
    }
    log.clear();
    senders.clear();
    if (k.onC) Record(c, c, "Ping", "C");
    if (k.onF) Record(f, c, "Ping", "F");
    if (k.onW) Record(w, c, "Ping", "W");
    if (k.wrongSenderOnC) Record(c, f, "Ping", "C-wrong-sender");
    if (k.wrongKindOnC) Record(c, c, "Pong", "C-wrong-kind");
    c->SendNotification(c, Kind("Ping"));
    EXPECT_EQ(log, k.expected);
    // Climbing changes the receiver, not the sender: a callback on F or W is still told that C
    // sent it.
    for (XANCommand* s : senders) EXPECT_EQ(s, c);
  }
}

TEST_F(DeliveryTest, AllMatchingCallbacksRunInRegistrationOrderWithTheirClientData) {
  std::vector<long> data;
  // The values are not in numeric order, so a sorted result could not pass for registration order.
  for (long i : {7L, 3L, 9L}) {
    f->AddCallback(
        c, "Ping",
        [&data](XANCommand*, XANNotification*, XANClientData d) {
          data.push_back(XANClientDataToInt(d));
        },
        XANClientDataFromInt(i));
  }
  // A null sender matches as well, so F now has four matches. This one writes to the log instead
  // of data, which leaves its place among the others unchecked.
  Record(f, nullptr, "Ping", "any sender");
  c->SendNotification(c, Kind("Ping"));
  EXPECT_EQ(data, (std::vector<long>{7, 3, 9}));
  EXPECT_EQ(log, std::vector<std::string>{"any sender"});
}

TEST_F(DeliveryTest, MemberCallbackFormReceivesSenderNotificationAndClientData) {
  struct Receiver : XANDlgFrame {
    using XANDlgFrame::XANDlgFrame;
    void OnPing(XANCommand* s, XANNotification* n, XANClientData d) {
      sender = s;
      kind = n->GetKind();
      data = XANClientDataToInt(d);
    }
    XANCommand* sender = nullptr;
    std::string kind;
    long data = 0;
  };
  auto* r = new (std::nothrow) Receiver(w, "R");
  ASSERT_NE(r, nullptr);
  auto* child = new (std::nothrow) XANDlgFrame(r, "Child");
  // The child has no callback of its own, so its Ping climbs to r and calls OnPing there. The
  // number 42 is packed into the client data here and unpacked inside the method.
  r->AddAnalyseNotificationCB(child, Kind("Ping"), &Receiver::OnPing, XANClientDataFromInt(42));
  child->SendNotification(child, Kind("Ping"));
  EXPECT_EQ(r->sender, child);
  EXPECT_EQ(r->kind, "Ping");
  EXPECT_EQ(r->data, 42);
}

// The way a dialog ends: it drops its own callback and sends the notification to itself, so
// that it reaches its owner; it is destroyed only when the event is over.
TEST_F(DeliveryTest, RemovingMyOwnCallbackAndSendingToMyselfReachesMyFather) {
  bool ownerHeard = false;
  bool childAliveWhenOwnerHeard = false;
  w->AddCallback(
      c, "WindClose",
      [&](XANCommand* s, XANNotification*, XANClientData) {
        ownerHeard = true;
        childAliveWhenOwnerHeard = XANCommand::IsAlive(s);
      },
      nullptr);
  int ownCalls = 0;
  c->AddCallback(
      c, "WindClose",
      [&](XANCommand*, XANNotification* n, XANClientData) {
        ++ownCalls;
        // Removing first matters: with the callback still registered, the send that follows would
        // match on C again instead of climbing through F to W.
        c->RemoveAnalyseNotificationCB(c, n);
        c->SendNotification(c, n);
        // This is only a request, so C is still alive while W hears the notification and while
        // this callback finishes.
        c->RequestDelayedDestruction();
      },
      nullptr);
  XANCommand* sender = c;
  App().RunEvent([&] { c->SendNotification(c, Kind("WindClose")); });
  EXPECT_EQ(ownCalls, 1);
  EXPECT_TRUE(ownerHeard);
  EXPECT_TRUE(childAliveWhenOwnerHeard);
  EXPECT_FALSE(XANCommand::IsAlive(sender));
  EXPECT_EQ(f->GetChildCount(), 0);
}

TEST_F(DeliveryTest, NoCallbackRunsOnAReceiverOrWithASenderDestroyedDuringTheDelivery) {
  // The first callback destroys outright (not delayed) its receiver, or the sender's father
  // and so the sender: the second callback must not run, with a freed receiver or sender.
  for (bool senderToo : {false, true}) {
    SCOPED_TRACE(senderToo ? "receiver and sender" : "receiver");
    auto* receiver = new (std::nothrow) XANDlgFrame(w, "Receiver");
    auto* owner = new (std::nothrow) XANDlgFrame(w, "Owner");
    ASSERT_TRUE(receiver && owner);
    // With senderToo the sender is a child of the receiver, so destroying the receiver takes both.
    // Otherwise it sits under owner and survives, which shows that a dead receiver alone is enough
    // to skip the second callback.
    auto* sender = new (std::nothrow) XANDlgFrame(senderToo ? receiver : owner, "Sender");
    ASSERT_NE(sender, nullptr);
    int second = 0;
    receiver->AddCallback(
        sender, "Ping",
        [receiver](XANCommand*, XANNotification*, XANClientData) { XANCommand::Destroy(receiver); },
        nullptr);
    receiver->AddCallback(
        sender, "Ping", [&second](XANCommand*, XANNotification*, XANClientData) { ++second; },
        nullptr);
    log.clear();
    // W is the father of the receiver and would hear any Ping that climbed on, so an empty log
    // shows that the receiver still counts as having handled it, even though it is gone.
    Record(w, nullptr, "Ping", "W");
    sender->SendNotification(receiver, Kind("Ping"));
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(XANCommand::IsAlive(receiver));
    EXPECT_EQ(XANCommand::IsAlive(sender), !senderToo);
    EXPECT_TRUE(log.empty()) << "a handled notification never travels further";
    // W lives through both rounds, so its registration is dropped by hand. Destroying owner also
    // takes the sender that survived the first round.
    w->RemoveAnalyseNotificationCB(nullptr, "Ping");
    XANCommand::Destroy(owner);
  }
}

TEST_F(DeliveryTest, CallbacksRemovedDuringDeliveryAreNotCalled) {
  // Declared ahead of the first callback, which captures it by reference: the id is known only
  // once the later callback is registered, but that is still before anything is sent.
  XANCallbackId later = 0;
  f->AddCallback(
      c, "Ping",
      [&](XANCommand*, XANNotification*, XANClientData) {
        log.push_back("first");
        f->RemoveCallback(later);
      },
      nullptr);
  later = f->AddCallback(
      c, "Ping", [&](XANCommand*, XANNotification*, XANClientData) { log.push_back("later"); },
      nullptr);
  // A callback that removes itself finishes normally.
  f->AddCallback(
      c, "Ping",
      [&](XANCommand*, XANNotification* n, XANClientData) {
        // This removes by sender and kind, so it takes the first callback's registration along
        // with its own. With the later one already removed by id, the count at the end is 0.
        f->RemoveAnalyseNotificationCB(c, n);
        log.push_back("self-removing");
      },
      nullptr);
  c->SendNotification(c, Kind("Ping"));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "self-removing"}));
  EXPECT_EQ(f->CountCallbacks(c, "Ping"), 0);
}

TEST_F(DeliveryTest, ACallbackMayRequestItsOwnObjectsDestruction) {
  int calls = 0;
  c->AddCallback(
      c, "Ping",
      [&](XANCommand*, XANNotification*, XANClientData) {
        ++calls;
        c->RequestDelayedDestruction();
        c->RequestDelayedDestruction();  // twice is harmless
        EXPECT_TRUE(XANCommand::IsAlive(c)) << "never deleted inside its own callback";
      },
      nullptr);
  // Registered after the requesting callback, so it shows that a request leaves the rest of the
  // delivery running: calls reaches 2, where an outright Destroy would have left it at 1.
  c->AddCallback(
      c, "Ping", [&](XANCommand*, XANNotification*, XANClientData) { ++calls; }, nullptr);
  XANCommand* gone = c;
  App().RunEvent([&] { c->SendNotification(c, Kind("Ping")); });
  EXPECT_EQ(calls, 2) << "the object lives to the end of the event";
  EXPECT_FALSE(XANCommand::IsAlive(gone));
  EXPECT_EQ(App().PendingDestructionCount(), 0);
}

TEST_F(DeliveryTest, ADestroyedSendersRegistrationsNeverMatchAnewObject) {
  Record(f, c, "Ping", "old registration");
  EXPECT_EQ(f->CountCallbacks(c, "Ping"), 1);
  XANCommand::Destroy(c);
  EXPECT_EQ(f->CountCallbacks(c, "Ping"), 0);
  // Whatever address the next frames get, none of them matches the old registration.
  for (int i = 0; i < 8; ++i) {
    auto* fresh = new (std::nothrow) XANDlgFrame(f, "Fresh");
    ASSERT_NE(fresh, nullptr);
    // The Ping climbs from the new frame to F, where the old registration was made. Destroying the
    // frame on each pass frees its memory for the next one, so addresses may well repeat.
    fresh->SendNotification(fresh, Kind("Ping"));
    XANCommand::Destroy(fresh);
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(DeliveryTest, DelayedDestructionWaitsForTheEndOfTheEventEvenOutsideOne) {
  c->RequestDelayedDestruction();
  EXPECT_TRUE(XANCommand::IsAlive(c)) << "outside an event: kept until the next event ends";
  // An empty event is enough: its end carries out requests made before it began.
  App().RunEvent([] {});
  EXPECT_FALSE(XANCommand::IsAlive(c));

  auto* d = new (std::nothrow) XANDlgFrame(f, "D");
  // Two scopes are open, so the first EndEvent only returns to the outer one, and D goes at the
  // second.
  App().BeginEvent();
  App().BeginEvent();
  d->RequestDelayedDestruction();
  App().EndEvent();
  EXPECT_TRUE(XANCommand::IsAlive(d)) << "a nested scope is not the end of the event";
  App().EndEvent();
  EXPECT_FALSE(XANCommand::IsAlive(d));
}

TEST_F(DeliveryTest, ANestedEventInsideADeliveryDoesNotDestroyTheRunningReceiver) {
  // Outside any event a callback runs an event of its own (a host's nested dispatch): the
  // receiver asked for its destruction, but its callback is still running.
  bool aliveAfterNestedEvent = false;
  f->AddCallback(
      c, "Ping",
      [&](XANCommand*, XANNotification*, XANClientData) {
        f->RequestDelayedDestruction();
        // No event is open around the send, so this one is the outermost and its end would
        // normally carry out the request. F has to survive it because this callback still belongs
        // to F.
        App().RunEvent([] {});
        aliveAfterNestedEvent = XANCommand::IsAlive(f);
      },
      nullptr);
  c->SendNotification(c, Kind("Ping"));
  EXPECT_TRUE(aliveAfterNestedEvent);
  App().FlushDelayedDestructions();
  EXPECT_FALSE(XANCommand::IsAlive(f));
}

// Keeps identifiers as strings rather than pointers, because a destroyed object can no longer be
// asked for its name when the lists are compared.
struct Observer : XANChangeObserver {
  void OnDialogChanged(XANDialog* object, XANChange what) override {
    if (what == XANChange::Destroyed) destroyed.push_back(object->GetIdentifier().Std());
    if (what == XANChange::Created) created.push_back(object->GetIdentifier().Std());
  }
  std::vector<std::string> destroyed, created;
};

TEST_F(DeliveryTest, DestroyingAFatherDestroysChildrenFirstLastChildFirst) {
  auto* a = new (std::nothrow) XANDlgFrame(c, "A");
  auto* b = new (std::nothrow) XANDlgFrame(c, "B");
  new (std::nothrow) XANDlgFrame(a, "A1");
  ASSERT_TRUE(a && b);
  Observer o;
  App().AddObserver(&o);
  App().RunEvent([&] {
    b->RequestDelayedDestruction();  // goes with its father: destroyed once
    f->RequestDelayedDestruction();
  });
  // The observer lives on this test's stack, so it has to be unregistered before it goes out of
  // scope.
  App().RemoveObserver(&o);
  // F holds C, C holds A and B, and A holds A1. At each level the last child goes first, after its
  // own children: B, then A1 and A, then C and finally F.
  EXPECT_EQ(o.destroyed, (std::vector<std::string>{"B", "A1", "A", "C", "F"}));
  EXPECT_EQ(w->GetChildCount(), 0);
  EXPECT_EQ(App().PendingDestructionCount(), 0);
}

TEST_F(DeliveryTest, CreatedIsAnnouncedAtTheEndOfTheEventFatherFirst) {
  Observer o;
  App().AddObserver(&o);
  App().RunEvent([&] {
    auto* p = new (std::nothrow) XANDlgFrame(w, "P");
    new (std::nothrow) XANDlgFrame(p, "Q");
    auto* gone = new (std::nothrow) XANDlgFrame(w, "Gone");
    // Made and given up within one event, so it is not announced at all: only P and Q appear in
    // the list.
    gone->RequestDelayedDestruction();
    EXPECT_TRUE(o.created.empty());
  });
  App().RemoveObserver(&o);
  EXPECT_EQ(o.created, (std::vector<std::string>{"P", "Q"}));
}

TEST_F(DeliveryTest, TheIndicationOfANotificationIsHandedOutWithAReference) {
  XANNotification* n = new (std::nothrow) XANNotification("XANManipulate");
  auto* indication = new (std::nothrow) XAN2DIndication(XAN2DPoint(3.5, -2));
  ASSERT_TRUE(n && indication);
  n->SetIndication(indication);
  indication->Release();  // the notification holds it now
  EXPECT_EQ(n->GetKind(), Kind("XANManipulate")->GetKind()) << "kinds are interned";
  // Asking for a class the indication is not gives null, so there is nothing to release.
  EXPECT_EQ(c->SendCommandSpecificObject("XANRepPath", n), nullptr);
  XANBaseUnknown* object = c->SendCommandSpecificObject(XAN2DIndication::ClassName(), n);
  auto* point = dynamic_cast<XAN2DIndication*>(object);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->GetPoint().GetX(), 3.5);
  EXPECT_EQ(point->GetPoint().GetY(), -2);
  // One reference belongs to the notification and one to the caller, who has to release the object
  // it was handed.
  EXPECT_EQ(point->GetRefCount(), 2u);
  point->Release();
  n->Release();  // and with it the indication
}

}  // namespace
