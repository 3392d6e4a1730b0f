#pragma once
// The application: event scopes and delayed destruction, the answerer of blocking questions,
// the change observers of a presenter, the resource folder.

#include <functional>
#include <string>
#include <vector>

#include "platform/base/XANString.h"

class XANCommand;
class XANDialog;

// What changed on a dialog object; the presenter mirrors the model from these.
enum class XANChange {
  Created,    // sent once the object is fully constructed (first event end after creation)
  Destroyed,  // sent from the destructor, before the object goes
  Visibility,
  Sensitivity,
  Title,
  Icon,
  State,        // radio state
  Value,        // slider, spinner, scroll position, colour editor colour
  Range,        // slider / spinner / scroll range, box size, format, decimals
  Text,         // editor text, label text
  Lines,        // combo lines
  Selection,    // combo selection, file dialog directory / name / filters
  Attachment,   // grid attachments of the object's children
  Framebuffer,  // a drawing area or image panel redrew its pixels
  Refresh,      // Refresh was called
  Raise,        // a window is asked to come to the front (XANDialog::Raise)
};

class XANChangeObserver {
 public:
  virtual ~XANChangeObserver() = default;
  virtual void OnDialogChanged(XANDialog* object, XANChange what) = 0;
};

// One question asked through XANDlgNotify::DisplayBlocked.
struct XANQuestion {
  std::string text;
  std::string title;
  unsigned long long style = 0;
  int answer = 0;
};

class XANApplication {
 public:
  static XANApplication& Instance();

  // The root dialog object of the process ("Application"): hosts create their windows under
  // it. Created on first use; never destroyed before exit.
  XANDialog* GetRoot();

  // Event scopes. Every piece of user input is one event; when the outermost scope ends, the
  // commands that asked RequestDelayedDestruction during it are destroyed, in request order,
  // and then the objects created during it are announced (XANChange::Created).
  // That end-of-event step never runs while a notification is being delivered (a callback
  // that runs a nested event outside any outer one): it then waits for the next end of an
  // event or FlushDelayedDestructions.
  void BeginEvent();
  void EndEvent();
  bool InEvent() const { return eventDepth_ > 0; }
  // Runs f as one event.
  void RunEvent(const std::function<void()>& f);
  // Runs the end-of-event step now when no event and no delivery is running (hosts between
  // events and at shutdown); nothing otherwise.
  void FlushDelayedDestructions();
  void ScheduleDestruction(XANCommand* command);  // used by RequestDelayedDestruction
  int PendingDestructionCount() const { return static_cast<int>(pending_.size()); }

  // Toolkit internals: deliveries in progress, objects to announce, dying commands.
  void BeginDelivery() { ++deliveryDepth_; }
  void EndDelivery() {
    if (deliveryDepth_ > 0) {
      --deliveryDepth_;
    }
  }
  bool InDelivery() const { return deliveryDepth_ > 0; }
  void ScheduleCreated(XANDialog* object);
  void Forget(XANCommand* command);  // a dying command leaves the pending lists

  // Blocking questions. Answers queued by tests come first, in order; with none queued the
  // installed answerer decides (the presenter's modal message box); with neither the answer
  // is 2 (negative). Every question is logged with its answer. Answers: 3 affirmative
  // (Yes / OK), 2 negative (No / Cancel).
  using Answerer = std::function<int(const XANQuestion&)>;
  void SetAnswerer(Answerer answerer);
  void QueueAnswer(int answer);
  int Ask(const std::string& text, const std::string& title, unsigned long long style);
  const std::vector<XANQuestion>& GetQuestions() const { return questions_; }
  void ClearQuestions() { questions_.clear(); }
  int PendingAnswerCount() const { return static_cast<int>(answers_.size()); }
  void ClearAnswers() { answers_.clear(); }

  // Presenter observers.
  void AddObserver(XANChangeObserver* observer);
  void RemoveObserver(XANChangeObserver* observer);
  void NotifyChanged(XANDialog* object, XANChange what);

  // The window in front: the one shown or raised last (null when it went or none was).
  XANDialog* GetFrontWindow() const { return front_; }
  void SetFrontWindow(XANDialog* window) { front_ = window; }

  // Resource folder: XAN_RESOURCE_DIR when set (and not empty), else this setting, else the
  // folder the library was built with (XAN_DEFAULT_RESOURCE_DIR).
  void SetResourceDirectory(const std::string& directory);
  std::string GetResourceDirectory() const;

 private:
  XANApplication() = default;
  void EndOfEvent();
  int eventDepth_ = 0;
  int deliveryDepth_ = 0;
  bool flushing_ = false;
  std::vector<XANCommand*> pending_;
  std::vector<XANDialog*> created_;
  Answerer answerer_;
  std::vector<int> answers_;
  std::vector<XANQuestion> questions_;
  std::vector<XANChangeObserver*> observers_;
  std::string resourceDirectory_;
  XANDialog* root_ = nullptr;
  XANDialog* front_ = nullptr;
};

// RAII event scope.
class XANEventScope {
 public:
  XANEventScope() { XANApplication::Instance().BeginEvent(); }
  ~XANEventScope() { XANApplication::Instance().EndEvent(); }
  XANEventScope(const XANEventScope&) = delete;
  XANEventScope& operator=(const XANEventScope&) = delete;
};
