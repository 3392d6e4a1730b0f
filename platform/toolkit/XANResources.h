#pragma once
// Texts from resource files and message catalogs.
//
// Files live in the resource folder (XANApplication::GetResourceDirectory):
//   text/<ClassName>.txt      resources of a dialog class, looked up along GetResourceFilename
//   catalogs/<Catalog>.txt    message catalogs
// Format, one entry a line:   Key = "text"
//   blank lines and lines starting with '#' are ignored; inside the quotes \n is a new line,
//   \" a quote, \\ a backslash, \t a tab. A key is everything before the '=' but the blanks
//   around it (blanks inside stay: "Color adjust.Title" is a key). Any other backslash is
//   kept as written; text after the closing quote is ignored; a line without '=' or without
//   both quotes is reported on stderr and ignored. A later entry of the same key wins. Files
//   are UTF-8 (a byte order mark is skipped; CR LF line ends are fine).
// Keys of dialog objects: "<Identifier>.Title" (the object's text), "<Identifier>.Help"
// (tooltip), "<Identifier>.Icon" (icon name when none is set in code). Other keys are read
// with GetResourceValueFromKey.

#include <string>

#include "platform/base/XANString.h"

class XANResourceTable {
 public:
  // Value of key in text/<file>.txt; false when the file or the key is missing. Files are
  // read once and cached.
  static bool Lookup(const char* file, const char* key, std::string& value);
  static bool LookupCatalog(const char* catalog, const char* key, std::string& value);
  // Forget the cache (tests that write resource files).
  static void ClearCache();
};

class XANMsgCatalog {
 public:
  // Message `key` of `catalog`; "/p1" … "/p9" in it are replaced by params[0..]; the default
  // text (with the same replacement) when the catalog or the key is missing.
  static XANUnicodeString BuildMessage(const char* catalog, const char* key,
                                       const XANUnicodeString* params = nullptr, int paramCount = 0,
                                       const char* defaultText = "");
};
