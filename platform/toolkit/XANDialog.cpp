/*
 * Keeps the presentation state of a dialog object and tells the application singleton about
 * changes to it. The setters store the new value first and then call Changed, so whoever handles
 * the signal reads the new state. Titles, help texts and default icon names are searched for on
 * request, along the class chain of the object and then of each father. Layout is only recorded
 * here, as a flat list of attachments in the father that refers to children by pointer, which is
 * why a dying child has to remove itself from that list.
 */
#include "platform/toolkit/XANDialog.h"

#include <cstring>
#include <string>

#include "platform/toolkit/XANResources.h"

XAN_IMPLEMENT_CLASS(XANDialog, XANCommand, "FolioBench")

namespace {

// Guards against a GetResourceFilename override that never answers null.
constexpr int kMaxResourceChain = 64;

// Value of key in the resource files of d along its GetResourceFilename chain.
bool LookupAlongChain(const XANDialog* d, const std::string& key, std::string& value) {
  // Only the name just before is compared, so A, A, B reads A once and then B. The pointer is kept
  // without copying the text, so an override must return a string that stays valid through the
  // next call.
  const char* previous = nullptr;
  for (int i = 0; i < kMaxResourceChain; ++i) {
    const char* file = d->GetResourceFilename(i);
    if (!file) break;
    // A class that puts its own name first and then asks its base sees its name twice.
    if (previous && std::strcmp(previous, file) == 0) continue;
    previous = file;
    if (XANResourceTable::Lookup(file, key.c_str(), value)) return true;
  }
  return false;
}

// Own class first, then each father, nearest first.
bool LookupUpwards(const XANDialog* d, const std::string& key, std::string& value) {
  // The key stays that of the starting object at every level, so a father's resource file can hold
  // the texts of its descendants.
  for (const XANDialog* o = d; o; o = o->GetDialogFather()) {
    if (LookupAlongChain(o, key, value)) return true;
  }
  return false;
}

}  // namespace

XANDialog::XANDialog(XANDialog* father, const XANString& identifier, unsigned long long style)
    : XANCommand(father, identifier, style) {
  // The signal is scheduled rather than raised here because derived constructors have not run yet,
  // and virtual calls would still reach the versions of this class.
  XANApplication::Instance().ScheduleCreated(this);
}

XANDialog::~XANDialog() {
  // Children go first, so that the presenter hears of them before their window.
  DestroyChildren();
  // The derived parts are already gone at this point, so a handler that calls virtual methods on
  // the object gets the XANDialog versions.
  Changed(XANChange::Destroyed);
  // The father link is still set, as the base destructor clears it later. The cast to a dialog
  // works even when the father itself is being destroyed, because it deletes its children from its
  // own XANDialog destructor and not only from the base one.
  if (XANDialog* father = GetDialogFather()) father->ResetAttachment(this);
  XANApplication::Instance().Forget(this);
}

// Null also when the father is a plain command, so every upward walk in this class stops there,
// even if another dialog lies further up.
XANDialog* XANDialog::GetDialogFather() const { return dynamic_cast<XANDialog*>(GetFather()); }

void XANDialog::SetVisibility(int visibility) {
  if (visibility != 2 && visibility != 4) return;  // only the two documented values
  if (visibility == visibility_) return;
  visibility_ = visibility;
  XANApplication& app = XANApplication::Instance();
  // The front window is updated before the signal goes out. Hiding the window in front passes null
  // instead of choosing a successor.
  if (isWindow_ && visibility == 2) app.SetFrontWindow(this);
  if (isWindow_ && visibility == 4 && app.GetFrontWindow() == this) app.SetFrontWindow(nullptr);
  Changed(XANChange::Visibility);
}

void XANDialog::Raise() {
  if (!isWindow_ || visibility_ != 2) return;
  XANApplication::Instance().SetFrontWindow(this);
  Changed(XANChange::Raise);
}

void XANDialog::SetSensitivity(int sensitivity) {
  if (sensitivity != 8 && sensitivity != 16) return;
  if (sensitivity == sensitivity_) return;
  sensitivity_ = sensitivity;
  Changed(XANChange::Sensitivity);
}

bool XANDialog::IsReachable() const {
  // Destroy takes a command out of the live registry before deleting it, so an object being
  // destroyed that way already counts as unreachable.
  if (!IsAlive(this)) return false;
  for (const XANDialog* d = this; d; d = d->GetDialogFather()) {
    if (d->visibility_ != kShown || d->sensitivity_ != kEnabled) return false;
    if (d->isWindow_) return true;
  }
  return true;
}

XANDialog* XANDialog::GetWindow() {
  for (XANDialog* d = this; d; d = d->GetDialogFather()) {
    if (d->isWindow_) return d;
  }
  return nullptr;
}

void XANDialog::SetTitle(const XANUnicodeString& title) {
  // The flag is tested as well as the text: the first call is a change even if the text equals the
  // initial title_, since GetTitle then stops using the resources.
  if (titleSet_ && title == title_) return;
  title_ = title;
  titleSet_ = true;
  Changed(XANChange::Title);
}

XANUnicodeString XANDialog::GetTitle() const {
  if (titleSet_) return title_;
  std::string value;
  // Nothing is cached. For the identifier "Ok" each call searches for the key "Ok.Title" until a
  // title is set in code.
  if (LookupUpwards(this, GetIdentifier().Std() + ".Title", value)) return XANUnicodeString(value);
  return XANUnicodeString(GetIdentifier().Std());
}

XANUnicodeString XANDialog::GetHelp() const {
  std::string value;
  if (LookupUpwards(this, GetIdentifier().Std() + ".Help", value)) return XANUnicodeString(value);
  return XANUnicodeString();
}

void XANDialog::SetIconName(const XANString& normal, const XANString& selected,
                            const XANString& focused, const XANString& disabled, int) {
  // All four names are replaced together; one left out of the call goes back to its default
  // argument.
  icons_[0] = normal;
  icons_[1] = selected;
  icons_[2] = focused;
  icons_[3] = disabled;
  Changed(XANChange::Icon);
}

XANString XANDialog::GetIconName(int which) const {
  if (which < 0 || which > 3) return XANString();
  // Only the normal icon falls back to the resources. An unset selected, focused or disabled name
  // is returned as it is.
  if (!icons_[which].IsEmpty() || which != 0) return icons_[which];
  std::string value;
  if (LookupUpwards(this, GetIdentifier().Std() + ".Icon", value)) return XANString(value);
  return XANString();
}

void XANDialog::Refresh(int) { Changed(XANChange::Refresh); }

const char* XANDialog::GetResourceFilename(int index) const {
  if (index < 0) return nullptr;
  const XANMetaClass* m = GetMetaObject();
  // Index 2 takes two steps up the base classes. Past the last one m turns null, and that null
  // result ends the search in LookupAlongChain.
  for (int i = 0; m && i < index; ++i) m = m->GetBaseMetaClass();
  return m ? m->GetClassName() : nullptr;
}

int XANDialog::GetResourceValueFromKey(const char* key, XANUnicodeString& value) const {
  if (!key) return 0;
  std::string found;
  // Fathers are not asked here, unlike for titles and help, and value is left untouched when the
  // key is missing.
  if (!LookupAlongChain(this, key, found)) return 0;
  value = XANUnicodeString(found);
  return 1;
}

void XANDialog::SetHorizontalAttachment(int line, int kind,
                                        std::initializer_list<XANDialog*> children) {
  Attach(XANAttachment::Horizontal, line, kind, children);
}

void XANDialog::SetVerticalAttachment(int line, int kind,
                                      std::initializer_list<XANDialog*> children) {
  Attach(XANAttachment::Vertical, line, kind, children);
}

// Records each child once per (direction, line, kind): layouts that run again (a viewer's
// UpdateLayout) must not stack duplicate attachments.
void XANDialog::Attach(XANAttachment::Direction direction, int line, int kind,
                       std::initializer_list<XANDialog*> children) {
  bool changed = false;
  for (XANDialog* child : children) {
    if (!child) continue;
    bool known = false;
    for (const XANAttachment& a : attachments_) {
      known = known ||
              (a.direction == direction && a.line == line && a.kind == kind && a.child == child);
    }
    if (known) continue;
    attachments_.push_back({direction, line, kind, child});
    changed = true;
  }
  if (changed) Changed(XANChange::Attachment);
}

void XANDialog::ResetAttachment(XANDialog* child) {
  // The child pointer is only compared, never followed, so this works for a child that is halfway
  // through its destructor.
  if (std::erase_if(attachments_, [child](const XANAttachment& a) { return a.child == child; }) >
      0) {
    Changed(XANChange::Attachment);
  }
}

namespace {

bool FindLine(const std::vector<XANAttachment>& attachments, XANAttachment::Direction direction,
              const XANDialog* child, int& line, int& kind) {
  for (const XANAttachment& a : attachments) {
    if (a.direction == direction && a.child == child &&
        (a.kind == XANAttachment::kSit || a.kind == XANAttachment::kCentre ||
         a.kind == XANAttachment::kStretch)) {
      line = a.line;
      kind = a.kind;
      return true;
    }
  }
  return false;
}

}  // namespace

bool XANDialog::GetRow(const XANDialog* child, int& line, int& kind) const {
  return FindLine(attachments_, XANAttachment::Horizontal, child, line, kind);
}

bool XANDialog::GetColumn(const XANDialog* child, int& line, int& kind) const {
  return FindLine(attachments_, XANAttachment::Vertical, child, line, kind);
}

void XANDialog::Changed(XANChange what) { XANApplication::Instance().NotifyChanged(this, what); }
