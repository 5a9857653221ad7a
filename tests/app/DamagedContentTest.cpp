// The real voltrush binary on damaged content: the shipped files copied into a --content folder and
// broken in one way each. Refused content exits 1 before the first frame; a bad value that keeps its
// default lets the run go on (exit 0) with the runner on the track. Each problem is one line, once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the file byte for byte. One that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The shipped content, to damage.
struct ContentCopy {
  // The files go into a subfolder, which leaves room beside it for the run's data folder and dump
  // file.
  ContentCopy() { fs::copy(VT_CONTENT_DIR, dir.path() / "content", fs::copy_options::recursive); }
  fs::path operator/(const std::string& rel) const { return dir.path() / "content" / rel; }
  // Rewrites one JSON file through fn.
  void Edit(const std::string& rel, const std::function<void(json&)>& fn) const {
    // The file has to be read and parsed in full before the stream below opens it, since opening
    // for writing empties it.
    json j = json::parse(Slurp(*this / rel));
    fn(j);
    std::ofstream(*this / rel, std::ios::binary) << j.dump(1);
  }
  // Takes any text, valid JSON or not, and replaces the file or creates a new one.
  void Write(const std::string& rel, const std::string& text) const {
    std::ofstream(*this / rel, std::ios::binary) << text;
  }
  // Owns the folder on disk, so a ContentCopy has to outlive the run that reads from it.
  ScratchDir dir;
};

// The defaults stand for a run that gave no result: a status of -1, which no row expects, and a
// null dump when no dump file was written.
struct Outcome {
  int status = -1;
  std::string output;
  json dump;
};

// Runs the binary without a window through the shell and gathers its exit code, its output and its
// dump. The error stream is merged into the output, so a problem is found whichever of the two it
// is printed to.
Outcome RunOn(const ContentCopy& c, const std::string& flags) {
  const fs::path data = c.dir.path() / "data", dumpFile = c.dir.path() / "dump.json";
  // A hang is a fault too: the time-out turns it into a failed status instead of a stuck suite.
  const std::string cmd = "timeout 120 " + std::string(VT_BINARY_DIR) + "/app/voltrush --headless " + flags +
                          " --content " + (c.dir.path() / "content").string() + " --data-dir " +
                          data.string() + " --dump " + dumpFile.string() + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  // No process was started; the status of -1 makes the row fail.
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // The pipe is read to its end first. Closing it earlier could cut off the program while it is
  // still printing and change its exit status.
  int status = pclose(p);
  // pclose returns an encoded wait status, not the exit code itself. A process ended by a signal
  // has no exit code and counts as -1.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // With exceptions turned off, a damaged dump becomes a discarded value, which is not an object,
  // and the output can still be shown with the failure.
  if (fs::exists(dumpFile)) r.dump = json::parse(Slurp(dumpFile), nullptr, false);
  return r;
}

// Nested(2) gives {"name": "Deep", "extra": [[]]}. The brackets match, so the text is valid JSON
// and its depth is the one thing to refuse.
std::string Nested(int depth) {
  return R"({"name": "Deep", "extra": )" + std::string(size_t(depth), '[') + std::string(size_t(depth), ']') +
         "}";
}

// Each row damages a fresh copy, runs the game on it and checks the exit code, the line that names
// the fault and the form of all the output. Rows with status 0 must also show a run under way, and
// rows with status 1 must leave no dump.
TEST(DamagedContent, EachDamageIsRefusedOrReportedInOneLine) {
  struct Case {
    const char* damage;
    std::function<void(const ContentCopy&)> apply;
    int status;
    std::string line;  // a part of the line that says what is wrong
    const char* flags = "--play --frames play+30";
  };
  // To add a row, make one change to the copy and give the part of the line that names file, field
  // and fault. Values sit just as far out as their rule needs: 9u << 20 is 9 MiB against a cap of
  // 8, and 600 codes stand against 512.
  const Case cases[] = {
      // A wrong type keeps the default: the scene stays a normal scene and the run goes on.
      {"a scene's set is a number",
       [](const ContentCopy& c) { c.Edit("scenes/city.json", [](json& j) { j["set"] = 5; }); }, 0,
       "scenes/city.json: city: set: expected \"normal\", \"bonus\" or \"temple\", got 5"},
      {"a runner field of the wrong type",
       [](const ContentCopy& c) {
         // The component is looked up by its type, so the row does not depend on the order of the
         // list.
         c.Edit("characters/Hero001.json", [](json& j) {
           for (json& comp : j["components"])
             if (comp["type"] == "HeroController") comp["fields"]["speedMoveLeftRight"] = "fast";
         });
       },
       0, "Hero001: HeroController.speedMoveLeftRight: expected a number, got a text"},
      // Out of its range a count keeps its default (4 segments on show) instead of overflowing.
      {"a show count far out of range",
       [](const ContentCopy& c) {
         // 2147483647 is the largest 32-bit signed integer, so adding even 1 to it would overflow.
         c.Edit("scenes/Track.json",
                [](json& j) { j["camera"]["components"][0]["fields"]["maxShowTerrainFront"] = 2147483647; });
       },
       0, "TerrainController.maxShowTerrainFront: the integer 2147483647 is outside 1..32"},
      {"a sky of the wrong type",
       [](const ContentCopy& c) {
         c.Edit("scenes/seaside.json", [](json& j) { j["look"]["sky"] = "blue"; });
       },
       0, "scenes/seaside.json: seaside: look.sky: expected an object, got a text"},
      // Files that are not what their name says are left out; the rest of the content is whole.
      {"an extra prefab nested a million deep",
       [](const ContentCopy& c) { c.Write("terrains/city/Deep.json", Nested(1000000)); }, 0,
       "terrains/city/Deep.json: nested deeper than 64 levels at line 1"},
      {"a pipe among the segments",
       [](const ContentCopy& c) { mkfifo((c / "terrains/city/Pipe.json").c_str(), 0600); }, 0,
       "terrains/city/Pipe.json: not a regular file but a pipe"},
      {"a link to an endless device among the clips",
       [](const ContentCopy& c) { fs::create_symlink("/dev/zero", c / "clips/Zero.json"); }, 0,
       "clips/Zero.json: not a regular file but a device"},
      {"a scene file replaced by a folder",
       [](const ContentCopy& c) {
         // The file has to go first, because a folder cannot be created where a file of that name
         // exists.
         fs::remove(c / "scenes/freight.json");
         fs::create_directory(c / "scenes/freight.json");
       },
       0, "scenes/freight.json: not a regular file but a folder"},
      {"a file over the size cap",
       [](const ContentCopy& c) { c.Write("terrains/city/Big.json", std::string(9u << 20, ' ')); }, 0,
       "terrains/city/Big.json: larger than the 8 MiB a content file may be"},
      // The first of two prefabs of one name stays; the copy is refused, and the World's teardown
      // frees the refused tree once.
      {"a copied segment file",
       [](const ContentCopy& c) {
         fs::copy(c / "terrains/city/Seg_C01.json", c / "terrains/city/Seg_C01_copy.json");
       },
       0, "terrains/city/Seg_C01_copy.json: Seg_C01: a prefab of this name is already loaded from"},
      {"two segments of one code",
       [](const ContentCopy& c) {
         // The copy gets a name of its own; otherwise it would be refused for its name and the
         // doubled code would not be reached.
         fs::copy(c / "terrains/city/Seg_C01.json", c / "terrains/city/Seg_X.json");
         c.Edit("terrains/city/Seg_X.json", [](json& j) { j["name"] = "Seg_X"; });
       },
       0, "Seg_X: TerrainInformation.codeTerrain: the code \"C01\" is also Seg_C01's"},
      {"a copied clip file",
       [](const ContentCopy& c) { fs::copy(c / "clips/RunnerJump.json", c / "clips/RunnerJump2.json"); }, 0,
       "clips/RunnerJump2.json: a clip named RunnerJump is loaded already"},
      {"a clip that is not a clip",
       [](const ContentCopy& c) { c.Edit("clips/RunnerJump.json", [](json& j) { j["length"] = "long"; }); },
       0, "clips/RunnerJump.json: clip RunnerJump: length must be a number of seconds above 0"},
      {"a scene named like a path out of the folder",
       [](const ContentCopy& c) {
         c.Edit("scenes/Track.json", [](json& j) { j["scenes"][1] = "../../freight"; });
       },
       0,
       "scenes/Track.json: scenes: every scene is named by a file name in this folder, got "
       "\"../../freight\""},
      // Counts that would multiply into more objects than memory holds are cut at their limit.
      {"a scene of six hundred codes",
       [](const ContentCopy& c) {
         c.Edit("scenes/city.json", [](json& j) { j["codes"] = std::vector<std::string>(600, "C01"); });
       },
       0, "scenes/city.json: city: codes: 600 codes make the track's scenes longer than 512 codes in all"},
      {"a prefab of five thousand objects",
       [](const ContentCopy& c) {
         // The 5000 children and their root make 5001 objects, over the limit of 4096. The prefab
         // is renamed as well, so it does not clash with the real Seg_C13.
         c.Edit("terrains/city/Seg_C13.json", [](json& j) {
           j["name"] = "Crowd";
           j["components"] = json::array();
           j["children"] = std::vector<json>(5000, json{{"name", "n"}});
         });
         // The damaged file moves aside and the shipped one returns to its place. Without it the
         // segment would be missing, and a scene that uses its code would stop the run with status
         // 1.
         fs::rename(c / "terrains/city/Seg_C13.json", c / "terrains/city/Crowd.json");
         fs::copy(VT_CONTENT_DIR "/terrains/city/Seg_C13.json", c / "terrains/city/Seg_C13.json");
       },
       0, "terrains/city/Crowd.json: Crowd: children: the tree holds more than 4096 objects"},
      // What the game cannot run without stops it before the first frame.
      {"no runner", [](const ContentCopy& c) { fs::remove(c / "characters/Hero001.json"); }, 1,
       "characters: Hero001: no such character is loaded"},
      {"a runner file cut short",
       [](const ContentCopy& c) {
         // Half of a JSON object lacks its closing brace, so the text cannot parse wherever the
         // cut falls.
         std::string t = Slurp(c / "characters/Hero001.json");
         c.Write("characters/Hero001.json", t.substr(0, t.size() / 2));
       },
       1, "characters/Hero001.json: malformed JSON at line"},
      {"no run clip", [](const ContentCopy& c) { fs::remove(c / "clips/RunnerRun.json"); }, 1,
       "Hero001: HeroController.aniRunNormal: the run clip \"RunnerRun\" is not loaded"},
      {"no animation controller", [](const ContentCopy& c) { fs::remove(c / "clips/RunnerController.json"); },
       1, "Hero001: Animator.controller: no animation controller \"RunnerController\" is loaded"},
      {"a scene code naming no segment",
       [](const ContentCopy& c) { c.Edit("scenes/city.json", [](json& j) { j["codes"][3] = "Q99"; }); }, 1,
       "scenes/city.json: city: codes[3]: no segment has the code \"Q99\""},
      {"a segment of length zero",
       [](const ContentCopy& c) {
         // A wrong type keeps its default, but this zero is a number of the right type and still
         // has to be refused for its range.
         c.Edit("terrains/city/Seg_C05.json",
                [](json& j) { j["components"][0]["fields"]["lengthTerrain"] = 0; });
       },
       1, "Seg_C05: TerrainInformation.lengthTerrain: a segment is longer than 0 and at most 1000, not 0"},
      {"no track index", [](const ContentCopy& c) { fs::remove(c / "scenes/Track.json"); }, 1,
       "scenes/Track.json: no such file"},
      {"a pipe for the track index",
       [](const ContentCopy& c) {
         // mkfifo fails when the path exists, so the regular file is removed first. A loader that
         // simply opened the pipe would wait for a writer, and the time-out would end the run.
         fs::remove(c / "scenes/Track.json");
         mkfifo((c / "scenes/Track.json").c_str(), 0600);
       },
       1, "scenes/Track.json: not a regular file but a pipe"},
      {"a track index nested too deep",
       [](const ContentCopy& c) { c.Write("scenes/Track.json", Nested(100)); }, 1,
       "scenes/Track.json: nested deeper than 64 levels"},
      {"no normal scene",
       [](const ContentCopy& c) {
         // All three scenes are changed, since a single normal one left over would be enough to
         // start on.
         for (const char* s : {"city", "freight", "seaside"})
           c.Edit(std::string("scenes/") + s + ".json", [](json& j) { j["set"] = "temple"; });
       },
       1, "scenes/Track.json: scenes: no normal scene with codes to start the run on"},
      {"a demo scene whose objects are a number",
       [](const ContentCopy& c) { c.Edit("demo/railway.json", [](json& j) { j["objects"] = 5; }); }, 1,
       "demo/railway.json: objects: expected a list of objects, got 5", "--demo --frames 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // Made anew in each pass, so the damage of one row cannot reach the next.
    ContentCopy content;
    c.apply(content);
    Outcome r = RunOn(content, c.flags);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
    // Holds the lines already printed in this run, to catch a problem reported by two stages of
    // the loading.
    std::set<std::string> seen;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
      // Searching backwards from position 0 can match only at the start, so this tests for the
      // prefix. A message that spilled over into a second line would fail here.
      EXPECT_EQ(line.rfind("voltrush: ", 0), 0u) << "a problem is a line of its own: " << line;
      // insert reports false in second when the line is already in the set.
      EXPECT_TRUE(seen.insert(line).second) << "printed twice: " << line;
    }
    // Only runs of the game itself have a runner and a game status to look at; a demo run has to
    // stay out of these checks.
    if (c.status == 0 && std::string(c.flags).find("--demo") == std::string::npos) {
      // The fallbacks of -1 here and -100 below fail their checks, so a key missing from the dump
      // does not pass as a good value.
      EXPECT_EQ(r.dump.value("statusGame", -1), 2) << "the run is under way";
      EXPECT_GT(r.dump["runner"].value("y", -100.0), -1.0) << "the runner stands on the track";
    } else {
      // Without a dump file the value is still null, so this also shows that the program stopped
      // before writing one.
      EXPECT_FALSE(r.dump.is_object()) << "nothing ran";
    }
  }
}

TEST(DamagedContent, AContentFolderThatCannotBeReadExitsTwoWithOneLine) {
  ScratchDir dir;
  std::ofstream(dir / "file") << "x";
  // A path that does not exist, one that is a plain file and an empty one: all three must end in
  // the same way.
  for (std::string bad : {(dir / "missing").string(), (dir / "file").string(), std::string()}) {
    // The quotes matter for the empty path: without them the shell would drop it, and the option
    // would be left without a value instead of with an empty one.
    std::string cmd = std::string(VT_BINARY_DIR) + "/app/voltrush --headless --content '" + bad + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    // Status 2 tells an unusable folder from damaged content, which exits with 1.
    EXPECT_EQ(WEXITSTATUS(status), 2) << bad;
    // The whole output is compared, so a second line or a different wording fails as well.
    EXPECT_EQ(out, "voltrush: --content needs a readable folder of game content\n") << bad;
  }
}

}  // namespace
}  // namespace vt
