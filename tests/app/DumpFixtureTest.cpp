// Recorded headless runs: the same flags must give the very same dump, byte for byte, across
// changes to the code. A change of behaviour re-records on purpose: VT_RECORD_DUMPS=1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Cases() reads name and flag pairs from cases.txt, and the one test runs the binary for each pair
// in file order. It then compares the new dump with the stored one of that name or, when
// recording, writes over it. The cases share one temporary folder and use their names for the data
// folder and dump inside it, so a repeated name would reuse the earlier case's folder.
const std::string kDir = std::string(VT_SOURCE_DIR) + "/tests/app/dumps/";

struct Case {
  std::string name, flags;
};

std::vector<Case> Cases() {
  std::vector<Case> out;
  std::ifstream in(kDir + "cases.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t bar = line.find(" | ");
    if (bar == std::string::npos) continue;
    // Skips the three characters of the separator: "a | --seed 1" gives "a" and "--seed 1".
    out.push_back({line.substr(0, bar), line.substr(bar + 3)});
  }
  return out;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(DumpFixtures, RecordedRunsGiveTheSameDump) {
  const std::vector<Case> cases = Cases();
  // A missing cases.txt gives an empty list, which would otherwise pass with nothing compared.
  ASSERT_GE(cases.size(), 5u);
  const bool record = std::getenv("VT_RECORD_DUMPS") != nullptr;
  char tmpl[] = "/tmp/vt-dumps-XXXXXX";
  const std::string tmp = mkdtemp(tmpl);
  for (const Case& c : cases) {
    const std::string data = tmp + "/" + c.name, out = data + ".json";
    const std::string cmd = std::string(VT_BINARY_DIR) + "/app/voltrush --headless --data-dir " + data +
                            " --dump " + out + " " + c.flags + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << c.name;
    const std::string got = Slurp(out);
    ASSERT_FALSE(got.empty()) << c.name;
    if (record) {
      std::ofstream(kDir + c.name + ".json", std::ios::binary) << got;
      continue;
    }
    EXPECT_EQ(got, Slurp(kDir + c.name + ".json")) << c.name << ": " << c.flags;
  }
}

}  // namespace
