#pragma once
// A file dialog window (a XANDlgDialog with OK and Cancel). Style bit 0x800000: a save dialog
// (the presenter labels OK "Save" and lets the user type a new name); else an open dialog.
// The selection is the chosen file's full path: the typed or chosen name, joined to the
// directory when it is not absolute.
// The filter shown is SelectedFilter (0 at first): the program presets it, the user picks
// another with UserChooseFilter, which the object remembers (WasFilterChosen); -1 names a
// filter outside the object's list (a presenter's own "all files").

#include <vector>

#include "platform/toolkit/XANDlgDialog.h"

class XANDlgFile : public XANDlgDialog {
  XAN_DECLARE_CLASS(XANDlgFile)
  static constexpr unsigned long long kSave = 0x800000;
  XANDlgFile(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgFile() override;

  // count descriptions ("Bitmap file (*.bmp)") and patterns ("*.bmp").
  void SetFilterStrings(const XANUnicodeString* descriptions, const XANUnicodeString* patterns,
                        int count);
  int GetFilterCount() const { return static_cast<int>(descriptions_.size()); }
  XANUnicodeString GetFilterDescription(int i) const;
  XANUnicodeString GetFilterPattern(int i) const;
  void SetSelectedFilter(int index);
  int GetSelectedFilter() const { return selectedFilter_; }
  bool WasFilterChosen() const { return filterChosen_; }
  void SetDirectory(const XANUnicodeString& directory);
  const XANUnicodeString& GetDirectory() const { return directory_; }
  void SetFileName(const XANUnicodeString& name);
  const XANUnicodeString& GetFileName() const { return fileName_; }
  void GetSelection(XANUnicodeString& selection) const { selection = selection_; }
  const XANUnicodeString& GetSelection() const { return selection_; }
  bool IsSaveDialog() const { return (GetStyle() & kSave) != 0; }
  bool HasOKButton() const override { return true; }
  bool HasCancelButton() const override { return true; }

  // The user chooses a file (name or path) and confirms: the selection is set, then OK.
  void UserChoose(const XANUnicodeString& nameOrPath);
  // The user picks the filter at index (-1: one of the presenter's own).
  void UserChooseFilter(int index);
  const char* GetPresentationKind() const override { return "File"; }

 private:
  std::vector<XANUnicodeString> descriptions_, patterns_;
  XANUnicodeString directory_, fileName_, selection_;
  int selectedFilter_ = 0;
  bool filterChosen_ = false;
};
