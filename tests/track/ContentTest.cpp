/*
 * Checks the track validator from both sides: the shipped content must pass, and a small generated
 * content folder must be reported once something in it is broken. A Fixture keeps that content as
 * JSON in memory; its Run writes it to a ScratchDir, validates the folder and removes it again.
 * Each fault case edits a new Fixture, and the test searches the joined report lines for the
 * expected words. The cases reach nested objects by index, so they depend on the order in which
 * Segment and MakeCrossroads add children.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "tools/validate/TrackValidator.h"

namespace vt::test {
namespace {

using nlohmann::json;

// A fresh folder for one content fixture, removed with everything in it afterwards.
struct ScratchDir {
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vt-track-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer. On failure
    // path stays empty, and the destructor then removes nothing.
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code form is used because remove_all would otherwise throw, and an exception
    // leaving a destructor ends the program.
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
  std::filesystem::path path;
};

// Joins all errors so that one search covers the whole report, whichever position the expected one
// has.
std::string Lines(const TrackValidator::Report& r) {
  std::string s;
  for (const ContentError& e : r.errors) s += e.Line() + "\n";
  return s;
}

TEST(TrackContent, TheShippedContentPassesTheValidatorProgram) {
  // Only standard output is discarded, so messages on standard error still reach the test log.
  std::string cmd =
      std::string(VT_BINARY_DIR) + "/tools/voltrush-validate --content " + VT_CONTENT_DIR + " > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "run " << cmd << " to see the problems";

  // The same folder again through the library, which gives the error list and the counts that an
  // exit code cannot.
  TrackValidator::Report r = TrackValidator::Run(VT_CONTENT_DIR);
  EXPECT_TRUE(r.ok()) << Lines(r);
  // A lower bound of 42, so segments can be added without touching the test; the scene count must
  // match exactly.
  EXPECT_GE(r.segments, 3 * 12 + 6);
  EXPECT_EQ(r.scenes, 5);
}

// A small valid content folder; each case breaks one thing in it.
struct Fixture {
  // A value may also be a JSON string, which Run writes out as raw text; that is how a case
  // produces a file that does not parse.
  json segments = json::object();  // prefab name -> description
  // The key only chooses the file name. The "name" inside is separate, so a case can make the two
  // disagree.
  json scenes = json::object();    // scene name -> file
  json index;

  // The size goes to the collider and no scale is written; cases that need one add it to the
  // result.
  static json Box(const char* name, std::vector<float> pos, std::vector<float> size, const char* layer,
                  bool trigger = false) {
    json c = {{"type", "box"}, {"size", size}};
    if (trigger) c["isTrigger"] = true;
    return {{"name", name}, {"position", pos}, {"layer", layer}, {"collider", c}};
  }

  // Child order is fixed: 0 Bed, 1 Displays, 2 Insteads, 3 Coins, 4 CoinsInstead. The "ref" fields
  // find these children by name, so renaming one here means changing its reference too.
  static json Segment(const std::string& code, float length = 20) {
    json coin = Box("Coin", {0, 1, 0}, {1, 1, 1}, "MCG-Item", true);
    // Lanes are 5 units apart, so x 5 is lane 1. Lanes -1 and 0 stay open, which keeps the
    // unbroken segment passable.
    json barrier = Box("Low", {5, 0.5f, 0}, {3, 1, 0.4f}, "MCG-Barrier");
    barrier["tag"] = "Barrier";
    return {{"name", "Seg_" + code},
            {"components",
             {{{"type", "TerrainInformation"},
               {"fields",
                {{"codeTerrain", code},
                 {"lengthTerrain", length},
                 {"containDisplays", {{"ref", "Displays"}}},
                 {"containInsteads", {{"ref", "Insteads"}}},
                 {"coinDisplays", {{"ref", "Coins"}}},
                 {"coinInsteads", {{"ref", "CoinsInstead"}}}}}}}},
            {"children",
             {Box("Bed", {0, -0.5f, 0}, {16, 1, length}, "MCG-Terrain"),
              {{"name", "Displays"}, {"children", {barrier}}},
              {{"name", "Insteads"}, {"children", json::array()}},
              {{"name", "Coins"}, {"children", {{{"name", "Line"}, {"children", {coin}}}}}},
              {{"name", "CoinsInstead"}, {"children", json::array()}}}}};
  }

  Fixture() {
    for (const char* c : {"A", "B", "C", "D", "E"}) segments["Seg_" + std::string(c)] = Segment(c);
    // With show counts of 2, a normal scene needs more than 3 codes and a bonus road more than 4.
    // These scenes have 4 and 5, the fewest that pass, so dropping one code is enough to break
    // them.
    scenes["one"] = {{"name", "one"}, {"set", "normal"}, {"codes", {"A", "B", "C", "D"}}};
    scenes["two"] = {{"name", "two"}, {"set", "normal"}, {"codes", {"D", "C", "B", "A"}}};
    scenes["road"] = {{"name", "road"}, {"set", "bonus"}, {"codes", {"E", "A", "B", "C", "D"}}};
    index = {{"scenes", {"one", "two", "road"}},
             {"camera",
              {{"name", "Camera"},
               {"components",
                {{{"type", "TerrainController"},
                  {"fields", {{"maxShowTerrainFront", 2}, {"maxShowTerrainBack", 2}}}}}}}},
             {"world", {{"name", "World"}, {"children", {{{"name", "WaterFogPlane"}}}}}}};
  }

  // Each call writes a new folder from the current JSON, so a fixture can be run again after an
  // edit. The file streams are temporaries that close at the end of their statement, before the
  // validator reads the files.
  TrackValidator::Report Run() const {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "terrains");
    std::filesystem::create_directories(dir / "scenes");
    for (auto& [name, desc] : segments.items())
      std::ofstream(dir.path / "terrains" / (name + ".json"))
          << (desc.is_string() ? desc.get<std::string>() : desc.dump());
    for (auto& [name, desc] : scenes.items())
      std::ofstream(dir.path / "scenes" / (name + ".json")) << desc.dump();
    std::ofstream(dir.path / "scenes" / "Track.json") << index.dump();
    // The report is built before dir leaves scope and deletes the folder.
    return TrackValidator::Run(dir.path);
  }
};

// Indexing a JSON object that is not const adds a missing key as null, so cases can also set
// fields that Segment leaves out, such as percentRan.
json& Field(json& seg, const char* name) { return seg["components"][0]["fields"][name]; }

// Turns a fixture segment into a crossroads: an empty turning part in its middle (children[5]) and
// the side lines' ends that a sideways swipe finds, on both sides or the left only.
void MakeCrossroads(json& seg, bool bothSides) {
  Field(seg, "objectRotate") = {{"ref", "Junction"}};
  seg["children"].push_back({{"name", "Junction"}, {"children", json::array()}});
  for (float side : {-1.0f, 1.0f}) {
    if (side > 0 && !bothSides) continue;
    // The ends stand at x -12 and 12, outside the 16-wide bed, which reaches only to 8 on each
    // side.
    json end =
        Fixture::Box(side < 0 ? "TurnLeft" : "TurnRight", {side * 12, 3, 0}, {2, 8, 16}, "MCG-Terrain");
    end["components"] = {{{"type", "Crossroads"}}};
    seg["children"].push_back(end);
  }
}

TEST(TrackContent, TheValidatorNamesEachKindOfFault) {
  // The unbroken fixture must pass, or a case could find its message for some other reason. The
  // second run happens only on failure, when the message is built.
  EXPECT_TRUE(Fixture().Run().ok()) << Lines(Fixture().Run());

  // A train is centred on z and reaches half its length each way. The cases that use this helper
  // capture it by reference, so they must run inside this test.
  auto train = [](const char* name, float lane, float z, float length) {
    json t = Fixture::Box(name, {5 * lane, 2, z}, {3, 3.5f, length}, "MCG-Barrier");
    t["tag"] = "GroundTrain";
    return t;
  };
  // The text in reported has to appear somewhere in the joined errors; further errors caused by
  // the same edit do not fail the case.
  struct Case {
    const char* fault;
    std::function<void(Fixture&)> breakIt;
    const char* reported;
  };
  const Case cases[] = {
      {"a repeated code", [](Fixture& f) { Field(f.segments["Seg_E"], "codeTerrain") = "A"; }, "is also"},
      {"a code with a separator", [](Fixture& f) { Field(f.segments["Seg_E"], "codeTerrain") = "E;1"; },
       "\";\""},
      {"a scene code without a segment", [](Fixture& f) { f.scenes["two"]["codes"][1] = "Q"; },
       "no segment has the code \"Q\""},
      {"one normal scene", [](Fixture& f) { f.scenes["two"]["set"] = "temple"; }, "two scenes at least"},
      {"a scene no longer than the show count + 1",
       [](Fixture& f) {
         f.scenes["one"]["codes"] = {"A", "B", "C"};
       },
       "needs more than 3"},
      {"a bonus road too short for its extra segment",
       [](Fixture& f) {
         f.scenes["road"]["codes"] = {"A", "B", "C", "D"};
       },
       "needs more than 4"},
      {"a five-lane ground without its marker",
       [](Fixture& f) {
         // The fixture's bed of 16 counts as three lanes; 26 makes it a five-lane ground, and no
         // LaneMarker is added.
         f.segments["Seg_B"]["children"][0]["collider"]["size"] = {26, 1, 20};
       },
       "built for 5 lanes"},
      {"a marker of the wrong width",
       [](Fixture& f) {
         f.segments["Seg_B"]["children"][0]["collider"]["size"] = {26, 1, 20};
         json m = Fixture::Box("LaneMarker", {0, -3, 0}, {1, 1, 19}, "MCG-Terrain");
         // Scale times collider size gives the width: 18 x 1 = 18, which the probe counts as 4
         // lanes instead of 5.
         m["scale"] = {18, 0.2, 1};
         f.segments["Seg_B"]["children"].push_back(m);
       },
       "probe finds 4"},
      {"a narrow segment whose lowest collider reads as wide",
       [](Fixture& f) {
         // The bed still covers 16 x 1 x 20 units, but its width now comes from the scale while
         // the collider itself is 1 wide.
         f.segments["Seg_C"]["children"][0]["scale"] = {16, 1, 1};
         f.segments["Seg_C"]["children"][0]["collider"]["size"] = {1, 1, 20};
       },
       "built for 3 lanes"},
      {"an obstacle on the ground layer",
       [](Fixture& f) { f.segments["Seg_A"]["children"][1]["children"][0]["layer"] = "MCG-Terrain"; },
       "MCG-Barrier"},
      {"a pickup trigger off the item layer",
       [](Fixture& f) {
         // The path runs from Coins to Line to the coin itself.
         f.segments["Seg_A"]["children"][3]["children"][0]["children"][0]["layer"] = "Default";
       },
       "MCG-Item"},
      {"ground on the obstacle layer",
       [](Fixture& f) { f.segments["Seg_A"]["children"][0]["layer"] = "MCG-Barrier"; }, "MCG-Terrain"},
      {"no coin groups", [](Fixture& f) { Field(f.segments["Seg_D"], "coinDisplays") = nullptr; },
       "coinDisplays"},
      {"a reference to a missing child",
       [](Fixture& f) {
         Field(f.segments["Seg_D"], "objectTwoSide") = {{"ref", "Scenery"}};
       },
       "Scenery"},
      {"trains in every lane at once",
       [&](Fixture& f) {
         auto& d = f.segments["Seg_C"]["children"][1]["children"];
         // Each train covers z -4 to 4, so across that stretch no lane is open.
         for (float lane : {-1.0f, 0.0f, 1.0f}) d.push_back(train("T", lane, 0, 8));
       },
       "every lane is blocked"},
      {"no lane that stays free",
       [&](Fixture& f) {
         // A length of 8 at z -3 covers -7 to 1, and a length of 6 at z 5 covers 2 to 8. Lane 1 is
         // open beside the first pair and lane -1 beside the second.
         auto& d = f.segments["Seg_C"]["children"][1]["children"];
         // Lanes -1 and 0 blocked up to z 1, then 0 and 1 from z 2: one unit is no time to cross two lanes.
         d.push_back(train("T", -1, -3, 8));
         d.push_back(train("T", 0, -3, 8));
         d.push_back(train("T", 0, 5, 6));
         d.push_back(train("T", 1, 5, 6));
       },
       "no lane stays free"},
      {"a low and a high barrier in every lane too close together for the top speed",
       [](Fixture& f) {
         auto& d = f.segments["Seg_C"]["children"][1]["children"];
         // At the start speed a dive after the jump leaves room to roll under; at the top it does not.
         for (float lane : {-1.0f, 0.0f, 1.0f}) {
           // The low barrier fills heights 0 to 1.2 and the high one 1.8 to 3.4, so the first is
           // jumped and the second passed underneath. Between their faces lie 5.65 units, from z
           // -2.8 to 2.85.
           json low = Fixture::Box("Low", {5 * lane, 0.6f, -3}, {3.4f, 1.2f, 0.4f}, "MCG-Barrier");
           json high = Fixture::Box("High", {5 * lane, 2.6f, 3}, {3.5f, 1.6f, 0.3f}, "MCG-Barrier");
           low["tag"] = high["tag"] = "Barrier";
           d.push_back(low);
           d.push_back(high);
         }
       },
       "no survivable line through C"},
      {"a side wall on the ground layer",
       [](Fixture& f) {
         json wall = Fixture::Box("Side", {9, 4, 0}, {1.6f, 8, 20}, "MCG-Terrain");
         wall["components"] = {{{"type", "BarrierInformation"}, {"fields", {{"isWallRight", true}}}}};
         f.segments["Seg_D"]["children"].push_back(wall);
       },
       "MCG-Barrier"},
      {"a train across the join",
       [&](Fixture& f) { f.segments["Seg_C"]["children"][1]["children"].push_back(train("T", 1, 6, 8)); },
       "blocks the join"},
      {"a variant that can never stand in",
       [](Fixture& f) {
         Field(f.segments["Seg_A"], "listTerrainRan") = {"B"};
         Field(f.segments["Seg_A"], "percentRan") = 30;
       },
       "can never stand in"},
      {"a chance above 100", [](Fixture& f) { Field(f.segments["Seg_A"], "percentRan") = 130; },
       "outside 0..100"},
      {"a file that is not JSON",
       [](Fixture& f) { f.segments["Seg_E"] = std::string("{\"name\": \"Seg_E\","); }, "malformed JSON"},
      {"a scene file naming another scene", [](Fixture& f) { f.scenes["two"]["name"] = "three"; },
       "expected the name"},
      {"no water fog plane", [](Fixture& f) { f.index["world"]["children"] = json::array(); },
       "WaterFogPlane"},
      {"a crossroads whose left side line is walled off a little way down",
       [](Fixture& f) {
         // Beside the straight line it is out of the way; turned ahead it stands across every lane.
         MakeCrossroads(f.segments["Seg_B"], true);
         // The wall is 16 long in z, so a quarter turn lays it across x from -8 to 8, over the
         // lanes at -5, 0 and 5. It is added to Junction, the part that turns.
         json wall = Fixture::Box("Wall", {-7, 2, 0}, {1, 4, 16}, "MCG-Barrier");
         wall["components"] = {{{"type", "BarrierInformation"}}};
         f.segments["Seg_B"]["children"][5]["children"].push_back(wall);
       },
       "B turned left from lane -1"},
      {"a crossroads with a side line on one side only",
       [](Fixture& f) { MakeCrossroads(f.segments["Seg_B"], false); }, "on each side"},
      {"a moving train met before its own segment starts",
       [](Fixture& f) {
         // At rest it covers z 0 to 8, inside a segment that runs from -10 to 10, so it is the
         // movement that brings the meeting point forward.
         json t = Fixture::Box("Train", {5, 2, 4}, {3, 3.5f, 8}, "MCG-Barrier");
         t["tag"] = "GroundTrain";
         t["components"] = {
             {{"type", "BarrierController"}, {"fields", {{"lengthBarrier", 8}, {"speedMove", -0.1}}}}};
         f.segments["Seg_C"]["children"][1]["children"].push_back(t);
       },
       "a moving obstacle is met up to"},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps one fault from leaking into the next.
    Fixture f;
    c.breakIt(f);
    TrackValidator::Report r = f.Run();
    std::string lines = Lines(r);
    EXPECT_NE(lines.find(c.reported), std::string::npos) << c.fault << ":\n" << lines;
  }
}

}  // namespace
}  // namespace vt::test
