/*
 * Counts nested events and, when the outermost ends, destroys the commands waiting in pending_ and
 * announces the objects in created_. Both lists can grow while they are worked through, so
 * EndOfEvent loops until they are empty. Blocking questions are answered from a queue, an
 * installed answerer or a default, and changes are passed to the registered observers.
 */
#include "platform/toolkit/XANApplication.h"

#include <algorithm>

#include "platform/base/XANSystem.h"
#include "platform/toolkit/XANDialog.h"

#ifndef XAN_DEFAULT_RESOURCE_DIR
#define XAN_DEFAULT_RESOURCE_DIR "resources"
#endif

XANApplication& XANApplication::Instance() {
  // Never destroyed: commands and observers may still speak to it during exit.
  static auto* app = new XANApplication();
  return *app;
}

XANDialog* XANApplication::GetRoot() {
  if (!root_) {
    // Created outside the fault injector's reach: a host without a root cannot run at all.
    void* memory = ::operator new(sizeof(XANDialog), std::nothrow);
    // If the allocation fails, root_ stays null and the next call tries again.
    if (memory) root_ = new (memory) XANDialog(nullptr, "Application", 0);
  }
  return root_;
}

void XANApplication::BeginEvent() { ++eventDepth_; }

void XANApplication::EndEvent() {
  if (eventDepth_ > 0) --eventDepth_;
  // An inner scope only lowers the count: going from 2 to 1 destroys nothing, going from 1 to 0
  // does.
  if (eventDepth_ == 0) FlushDelayedDestructions();
}

void XANApplication::RunEvent(const std::function<void()>& f) {
  BeginEvent();
  if (f) f();
  EndEvent();
}

void XANApplication::FlushDelayedDestructions() {
  // flushing_ stops an event that runs inside a destructor or observer from starting a second
  // pass; the running loop picks up what it added.
  if (eventDepth_ > 0 || deliveryDepth_ > 0 || flushing_) return;
  flushing_ = true;
  EndOfEvent();
  flushing_ = false;
}

void XANApplication::EndOfEvent() {
  // Destructors may ask for more destructions and observers may create objects: run until
  // both lists are empty.
  while (!pending_.empty() || !created_.empty()) {
    while (!pending_.empty()) {
      XANCommand* c = pending_.front();
      // Taken out before Destroy, because destroying a command may change pending_ through Forget
      // or ScheduleDestruction.
      pending_.erase(pending_.begin());
      XANCommand::Destroy(c);  // a dead one (went with its father) is skipped
    }
    std::vector<XANDialog*> created;
    // Objects created by observers go into the emptied member list for the next round. Forget
    // cannot reach this local copy, hence the IsAlive test.
    created.swap(created_);
    for (XANDialog* d : created) {
      if (XANCommand::IsAlive(d)) NotifyChanged(d, XANChange::Created);
    }
  }
}

void XANApplication::ScheduleDestruction(XANCommand* command) {
  if (!command || !XANCommand::IsAlive(command)) return;
  // A command asked for twice keeps its first place in the order.
  if (std::find(pending_.begin(), pending_.end(), command) == pending_.end()) {
    pending_.push_back(command);
  }
}

void XANApplication::ScheduleCreated(XANDialog* object) {
  if (object) created_.push_back(object);
}

void XANApplication::Forget(XANCommand* command) {
  if (static_cast<XANCommand*>(front_) == command) front_ = nullptr;
  std::erase(pending_, command);
  std::erase_if(created_,
                [command](XANDialog* d) { return static_cast<XANCommand*>(d) == command; });
}

void XANApplication::SetAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

void XANApplication::QueueAnswer(int answer) { answers_.push_back(answer); }

int XANApplication::Ask(const std::string& text, const std::string& title,
                        unsigned long long style) {
  XANQuestion q;
  q.text = text;
  q.title = title;
  q.style = style;
  if (!answers_.empty()) {
    q.answer = answers_.front();
    answers_.erase(answers_.begin());
  } else if (answerer_) {
    Answerer answerer = answerer_;  // it may replace itself while it runs
    q.answer = answerer(q);
  } else {
    q.answer = 2;
  }
  // Logged after the answer is known, so a question asked from within the answerer appears before
  // the outer one.
  questions_.push_back(q);
  return q.answer;
}

void XANApplication::AddObserver(XANChangeObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void XANApplication::RemoveObserver(XANChangeObserver* observer) {
  std::erase(observers_, observer);
}

void XANApplication::NotifyChanged(XANDialog* object, XANChange what) {
  if (!object || observers_.empty()) return;
  // Observers may come and go while one of them is told.
  std::vector<XANChangeObserver*> observers = observers_;
  // The copy keeps the loop valid. An observer removed meanwhile is skipped, and one added
  // meanwhile is first told of the next change.
  for (XANChangeObserver* o : observers) {
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) {
      o->OnDialogChanged(object, what);
    }
  }
}

// An empty string brings back the built-in folder, unless the environment variable is set.
void XANApplication::SetResourceDirectory(const std::string& directory) {
  resourceDirectory_ = directory;
}

std::string XANApplication::GetResourceDirectory() const {
  const char* env = XANGetEnv("XAN_RESOURCE_DIR");
  if (env && *env) return env;
  if (!resourceDirectory_.empty()) return resourceDirectory_;
  return XAN_DEFAULT_RESOURCE_DIR;
}
