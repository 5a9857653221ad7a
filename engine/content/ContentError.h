// One problem found while loading a content file, kept as a line a content writer can act on.
// Made by the content readers; the loader that ran them keeps the list.
#pragma once

#include <string>

namespace vt {

struct ContentError {
  std::string file;
  std::string object;  // path of the object inside its tree, "Seg/Coins/C1"
  std::string field;   // "Type.field", "Type.list[2]" or an object member such as "layer"
  std::string what;
  int line = 0;  // for malformed files, where the parser stopped; 0 otherwise
  // The game cannot run with this content; other problems leave a default in place and it runs on.
  bool fatal = false;

  // "file: object: field: what", leaving out the parts that are empty.
  std::string Line() const {
    std::string s;
    for (const std::string* part : {&file, &object, &field, &what}) {
      if (part->empty()) continue;
      if (!s.empty()) s += ": ";
      s += *part;
    }
    return s;
  }
};

}  // namespace vt
