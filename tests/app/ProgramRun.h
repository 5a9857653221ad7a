// Test helpers that start the real voltrush binary: a fresh folder, a run with its exit code and
// output, and a file's bytes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vt::test {

inline std::string Binary() { return std::string(VT_BINARY_DIR) + "/app/voltrush"; }

inline std::string TempDir() {
  char tmpl[] = "/tmp/vt-program-XXXXXX";
  return mkdtemp(tmpl);
}

// The binary with `args` (and `env` set before it); its exit code, and what it printed (stdout and
// stderr) in `out`.
inline int RunVoltrush(const std::string& args, std::string* out = nullptr, const std::string& env = {}) {
  std::string cmd = env + " " + Binary() + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace vt::test
