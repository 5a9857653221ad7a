// Checks and clean-ups of the values that players send: names, avatar addresses, countries,
// counts and device ids. Pure functions; the request handlers refuse what they reject.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt::server {

constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxAvatarBytes = 256;
constexpr size_t kMaxDeviceIdBytes = 128;

// A name as shown in a list row: rich-text tags, the row and field separators (";", ","), CR, LF
// and other control characters removed, spaces trimmed; "Null" when nothing is left. Null when the
// name is over the size cap.
std::optional<std::string> CleanName(std::string_view name);

// "Null" for an empty value or "Null"; an http or https address without separators, spaces,
// quotes or control characters as it stands; null otherwise.
std::optional<std::string> CleanAvatar(std::string_view address);

// Two capital letters, or "Null".
bool IsCountry(std::string_view code);

// A decimal count from 0 to max, digits only.
std::optional<int64_t> ParseCount(std::string_view text, int64_t max);

// A device id the client sends: printable ASCII, 1 to kMaxDeviceIdBytes, not "Null".
bool IsDeviceId(std::string_view id);

}  // namespace vt::server
