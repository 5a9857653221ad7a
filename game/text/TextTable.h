// The English texts of the menu, the run, the after-run pages and the dialogs, keyed by their table
// field names. A fixed table with no owner; the localization adds the other languages beside it.
#pragma once

#include <string_view>

namespace vt {

class TextTable {
 public:
  TextTable() = delete;
  // The text of a field; a field the table does not have reads as its own name, so a gap shows.
  static std::string_view English(std::string_view field);
  static bool Has(std::string_view field);
};

}  // namespace vt
