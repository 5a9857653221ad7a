// A URL-encoded form body, parsed strictly: a bad escape, text that is not UTF-8, a field given
// twice or a value over the size cap refuses the whole body. Owned by the request handler.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vt::server {

class Form {
 public:
  static constexpr size_t kMaxFields = 32;

  static std::optional<Form> Parse(std::string_view body, size_t maxValueBytes);

  // The value of a field, or null when the form has none.
  const std::string* Get(std::string_view name) const;

 private:
  std::map<std::string, std::string, std::less<>> fields_;
};

// True when text is well-formed UTF-8 without NUL bytes.
bool IsUtf8(std::string_view text);

}  // namespace vt::server
