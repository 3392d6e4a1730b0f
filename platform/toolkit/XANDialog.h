#pragma once
// Dialog objects: commands with a presentation state. Every state change raises a change
// signal (XANApplication::NotifyChanged) for a presenter.
//
// Values (any other value is ignored):
//   visibility  2 shown (kShown), 4 hidden (kHidden). Controls and frames start shown; windows
//               (XANDlgDialog and its kinds) start hidden until their owner shows them.
//   sensitivity 8 enabled (kEnabled), 16 disabled (kDisabled); objects start enabled.
// Style 0x40000 (kBorder) is the bordered style: a frame draws a border for it (XANDlgFrame);
// the other objects record it.
// An object is reachable by the user (XANInputDriver, the presenter) only when it and every
// father up to and including its window are shown and enabled (a window inside another
// window depends only on itself; an object outside any window on all its fathers).
//
// Texts: GetTitle is the title set in code, else the value of "<Identifier>.Title" found in
// the resources of the object's own class and then of each father, nearest first, each along
// its GetResourceFilename chain (see XANResources.h), else the identifier. A file name that
// repeats the one just before it in a chain is read once.
//
// Layout: a frame or window records grid attachments of its children. Horizontal attachment
// lines are rows, vertical lines are columns; line numbers are sparse (the presenter keeps
// their order, not their values). Attachment kinds (XANAttachment::k...):
//   1 kSit     the child sits on this line (top / left aligned)
//   3 kCentre  the child sits on this line, centred in its cell
//   4 kExtend  the child extends to this line (its far edge): with a kind-1 attachment on
//              line a and a kind-4 one on line b the child spans lines a … b
//   5 kStretch the child sits on this line and stretches with the window
// A null child in an attachment call is skipped; an attachment given twice is recorded once;
// a destroyed child's attachments are removed from its father.
//
// Change signals: every setter that changes state raises one (XANChange); a setter that
// leaves the state as it was raises none. Created is raised at the end of the event in which
// the object was made; Destroyed from its destructor, after its children's.

#include <string>
#include <vector>

#include "platform/base/XANString.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANCommand.h"

class XANPixelImage;

struct XANAttachment {
  static constexpr int kSit = 1, kCentre = 3, kExtend = 4, kStretch = 5;
  enum Direction { Horizontal, Vertical };
  Direction direction;
  int line;
  int kind;
  class XANDialog* child;
};

class XANDialog : public XANCommand {
  XAN_DECLARE_CLASS(XANDialog)
  XANDialog(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDialog() override;

  XANDialog* GetDialogFather() const;  // the father as a dialog object, or null

  static constexpr int kShown = 2, kHidden = 4;
  static constexpr int kEnabled = 8, kDisabled = 16;
  static constexpr unsigned long long kBorder = 0x40000;

  virtual void SetVisibility(int visibility);
  int GetVisibility() const { return visibility_; }
  virtual void SetSensitivity(int sensitivity);
  int GetSensitivity() const { return sensitivity_; }
  // Shown and enabled up to and including its window (see above).
  bool IsReachable() const;
  bool IsWindow() const { return isWindow_; }
  XANDialog* GetWindow();  // nearest window ancestor (or itself), null when none

  virtual void SetTitle(const XANUnicodeString& title);
  XANUnicodeString GetTitle() const;
  bool HasTitleSet() const { return titleSet_; }
  XANUnicodeString GetHelp() const;  // tooltip text from "<Identifier>.Help" ("" when none)

  // Icon names: normal, selected, focused, disabled; the int is not used (kept for callers).
  void SetIconName(const XANString& normal, const XANString& selected = "",
                   const XANString& focused = "", const XANString& disabled = "", int = 0);
  XANString GetIconName(int which = 0) const;

  // A window asks to come to the front, above the other windows (a second request for a
  // window that is already open shows that one instead of another copy). It becomes the
  // application's front window; nothing for a hidden window or one that is not a window.
  void Raise();

  // Asks the presenter to redraw the object. The argument is not used.
  virtual void Refresh(int = 0);

  // Resource-file lookup chain: for index 0 the object's own class name, for index n the n-th
  // base meta-class name; null beyond the chain. Classes override it to put their own name
  // first and pass index - 1 on.
  virtual const char* GetResourceFilename(int index) const;
  // Value of `key` in this object's resource files (along GetResourceFilename); 0 when the key
  // has no value, 1 when found.
  int GetResourceValueFromKey(const char* key, XANUnicodeString& value) const;

  // Grid attachments of children (see above).
  void SetHorizontalAttachment(int line, int kind, std::initializer_list<XANDialog*> children);
  void SetVerticalAttachment(int line, int kind, std::initializer_list<XANDialog*> children);
  void ResetAttachment(XANDialog* child);  // removes every attachment of that child
  const std::vector<XANAttachment>& GetAttachments() const { return attachments_; }
  // Row and column lines of a child (its first kind-1/3/5 attachment in each direction);
  // false when the child has none in that direction.
  bool GetRow(const XANDialog* child, int& line, int& kind) const;
  bool GetColumn(const XANDialog* child, int& line, int& kind) const;

  // Pixels to show for objects that paint (drawing areas, image panels); null otherwise.
  virtual const XANPixelImage* GetFramebuffer() const { return nullptr; }

  // The kind of presentation a presenter builds: "Window", "Frame", "PushButton",
  // "RadioButton", "Slider", "Spinner", "Combo", "Editor", "Label", "ScrollBar", "File",
  // "Notify", "Viewer", "DrawingArea", "ImagePanel", "ColorEditor"…
  virtual const char* GetPresentationKind() const { return "Frame"; }

 protected:
  void Changed(XANChange what);
  bool isWindow_ = false;
  int visibility_ = 2;

 private:
  void Attach(XANAttachment::Direction direction, int line, int kind,
              std::initializer_list<XANDialog*> children);
  int sensitivity_ = 8;
  bool titleSet_ = false;
  XANUnicodeString title_;
  XANString icons_[4];
  std::vector<XANAttachment> attachments_;
};
