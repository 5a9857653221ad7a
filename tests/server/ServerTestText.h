// Small text helpers of the server tests: splitting replies into rows and fields, writing fixture
// files. Owned by no one; header-only.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vt::server {

inline std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

}  // namespace vt::server
