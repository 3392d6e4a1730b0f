/*
 * Reads `Key = "text"` files into string maps and answers lookups from them. Both public lookups
 * go through LookupIn, which builds the path, has ReadTable and ParseLine read the file on first
 * use, and from then on answers from one process-wide map keyed by path. BuildMessage sits on top
 * and fills in numbered parameters. A file edited on disk is not seen again until ClearCache.
 */
#include "platform/toolkit/XANResources.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "platform/toolkit/XANApplication.h"

namespace {

using Table = std::map<std::string, std::string>;

// Parses one `Key = "text"` line; false for a blank, a comment or a malformed line.
bool ParseLine(const std::string& line, std::string& key, std::string& value, bool& malformed) {
  malformed = false;
  std::size_t i = 0;
  const std::size_t n = line.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < n && blank(line[i])) ++i;
  if (i == n || line[i] == '#') return false;
  std::size_t start = i;
  // Blanks inside a key belong to it (identifiers such as "Color adjust" are keys too); those
  // before the '=' do not.
  while (i < n && line[i] != '=') ++i;
  std::size_t end = i;
  while (end > start && blank(line[end - 1])) --end;
  key.assign(line, start, end - start);
  while (i < n && blank(line[i])) ++i;
  // Without an '=' the scan above ran to the end of the line, so i == n. A line such as `= "x"`
  // has an empty key and is refused too.
  if (key.empty() || i == n || line[i] != '=') {
    malformed = true;
    return false;
  }
  ++i;
  while (i < n && blank(line[i])) ++i;
  if (i == n || line[i] != '"') {
    malformed = true;
    return false;
  }
  ++i;
  value.clear();
  for (; i < n; ++i) {
    char c = line[i];
    if (c == '"') return true;  // anything after the closing quote is ignored
    // Each known escape consumes two characters and continues the for loop, so an escaped quote
    // never reaches the closing-quote test: `a\"b"` gives a"b. A backslash that ends the line has
    // no partner and is added as it is.
    if (c == '\\' && i + 1 < n) {
      char e = line[i + 1];
      switch (e) {
        case 'n':
          value += '\n';
          ++i;
          continue;
        case 't':
          value += '\t';
          ++i;
          continue;
        case '"':
          value += '"';
          ++i;
          continue;
        case '\\':
          value += '\\';
          ++i;
          continue;
        default:
          break;  // an unknown escape is kept as written
      }
    }
    value += c;
  }
  malformed = true;  // no closing quote
  return false;
}

Table ReadTable(const std::string& path, bool& exists) {
  Table table;
  // Binary mode leaves the CR of a CR LF line end in place; ParseLine treats it as a blank.
  std::ifstream in(path, std::ios::binary);
  exists = static_cast<bool>(in);
  if (!exists) return table;
  std::string line, key, value;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    bool malformed = false;
    // The strings key and value are reused from line to line and may be half filled after a failed
    // parse, so they are read only on true.
    if (ParseLine(line, key, value, malformed)) {
      table[key] = value;  // a later entry of the same key wins
    } else if (malformed) {
      std::fprintf(stderr, "%s:%d: not a `Key = \"text\"` line, ignored\n", path.c_str(), number);
    }
  }
  return table;
}

struct CachedFile {
  bool exists = false;
  Table table;
};

// Allocated once and never deleted, so a lookup made while static objects are being destroyed
// still finds a live map.
std::map<std::string, CachedFile>& Cache() {
  static auto* cache = new std::map<std::string, CachedFile>();
  return *cache;
}

// File names come from class and catalog names: nothing that leaves the folder.
bool SafeName(const char* name) {
  if (!name || !*name) return false;
  for (const char* p = name; *p; ++p) {
    if (*p == '/' || *p == '\\') return false;
  }
  return std::string(name) != "." && std::string(name) != "..";
}

bool LookupIn(const char* folder, const char* name, const char* key, std::string& value) {
  if (!SafeName(name) || !key) return false;
  std::string path =
      XANApplication::Instance().GetResourceDirectory() + "/" + folder + "/" + name + ".txt";
  auto& cache = Cache();
  auto it = cache.find(path);
  // A missing file is cached as well, with an empty table, so it is not tried again on each
  // lookup.
  if (it == cache.end()) {
    CachedFile file;
    file.table = ReadTable(path, file.exists);
    it = cache.emplace(path, std::move(file)).first;
  }
  auto found = it->second.table.find(key);
  // On failure the caller's value is left untouched.
  if (found == it->second.table.end()) return false;
  value = found->second;
  return true;
}

}  // namespace

bool XANResourceTable::Lookup(const char* file, const char* key, std::string& value) {
  return LookupIn("text", file, key, value);
}

bool XANResourceTable::LookupCatalog(const char* catalog, const char* key, std::string& value) {
  return LookupIn("catalogs", catalog, key, value);
}

void XANResourceTable::ClearCache() { Cache().clear(); }

XANUnicodeString XANMsgCatalog::BuildMessage(const char* catalog, const char* key,
                                             const XANUnicodeString* params, int paramCount,
                                             const char* defaultText) {
  std::string text;
  // A key found with an empty text counts as found, so the default is not used for it.
  if (!XANResourceTable::LookupCatalog(catalog, key, text)) text = defaultText ? defaultText : "";
  if (!params || paramCount <= 0) paramCount = 0;
  // One pass, so a parameter that itself contains "/p1" is not expanded again.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '/' && i + 2 < text.size() && text[i + 1] == 'p' && text[i + 2] >= '1' &&
        text[i + 2] <= '9') {
      // With two parameters, "/p2" gives index 1 and becomes params[1]; i += 2 and the loop's own
      // step pass its three characters. "/p3" has no parameter and stays as written, and "/p12" is
      // read as "/p1" followed by a 2.
      int index = text[i + 2] - '1';
      if (params && index < paramCount) {
        out += params[index].Std();
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return XANUnicodeString(out);
}
