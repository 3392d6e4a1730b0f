/*
 * Keeps the filters, directory and file name of a file dialog and builds the full path when the
 * user confirms. Setters only record state and mark a selection change; UserChoose fills in the
 * selection and then goes through the inherited PressOK, so the end guard still applies.
 */
#include "platform/toolkit/XANDlgFile.h"

XAN_IMPLEMENT_CLASS(XANDlgFile, XANDlgDialog, "FolioBench")

XANDlgFile::XANDlgFile(XANDialog* father, const XANString& identifier, unsigned long long style)
    : XANDlgDialog(father, identifier, style) {}

XANDlgFile::~XANDlgFile() = default;

void XANDlgFile::SetFilterStrings(const XANUnicodeString* descriptions,
                                  const XANUnicodeString* patterns, int count) {
  descriptions_.clear();
  patterns_.clear();
  // A null array leaves both lists empty. Both grow together, so the count of descriptions also
  // bounds the patterns.
  for (int i = 0; i < count && descriptions && patterns; ++i) {
    descriptions_.push_back(descriptions[i]);
    patterns_.push_back(patterns[i]);
  }
  // A selection of -1 survives a new list; one past its end falls back to 0.
  if (selectedFilter_ >= GetFilterCount()) selectedFilter_ = 0;
  Changed(XANChange::Selection);
}

XANUnicodeString XANDlgFile::GetFilterDescription(int i) const {
  if (i < 0 || i >= GetFilterCount()) return XANUnicodeString();
  return descriptions_[static_cast<std::size_t>(i)];
}

XANUnicodeString XANDlgFile::GetFilterPattern(int i) const {
  if (i < 0 || i >= GetFilterCount()) return XANUnicodeString();
  return patterns_[static_cast<std::size_t>(i)];
}

void XANDlgFile::SetSelectedFilter(int index) {
  if (index < -1 || index >= GetFilterCount() || index == selectedFilter_) return;
  selectedFilter_ = index;
  Changed(XANChange::Selection);
}

void XANDlgFile::UserChooseFilter(int index) {
  if (index < -1 || index >= GetFilterCount()) return;
  // The first pick counts as a change even if it confirms the preset index.
  const bool changed = index != selectedFilter_ || !filterChosen_;
  selectedFilter_ = index;
  filterChosen_ = true;
  if (changed) Changed(XANChange::Selection);
}

void XANDlgFile::SetDirectory(const XANUnicodeString& directory) {
  if (directory == directory_) return;
  directory_ = directory;
  Changed(XANChange::Selection);
}

void XANDlgFile::SetFileName(const XANUnicodeString& name) {
  if (name == fileName_) return;
  fileName_ = name;
  Changed(XANChange::Selection);
}

void XANDlgFile::UserChoose(const XANUnicodeString& nameOrPath) {
  const std::string& given = nameOrPath.Std();
  if (given.empty()) return;
  std::string path = given;
  // With directory "/a", "b.bmp" gives "/a/b.bmp"; "/c/b.bmp" is kept as is.
  if (given[0] != '/' && !directory_.IsEmpty()) {
    path = directory_.Std();
    if (path.back() != '/') path += '/';
    path += given;
  }
  std::size_t slash = given.rfind('/');
  fileName_ = XANUnicodeString(slash == std::string::npos ? given : given.substr(slash + 1));
  selection_ = XANUnicodeString(path);
  Changed(XANChange::Selection);
  // Must come last, so that DiaOK handlers can read the finished selection.
  PressOK();
}
