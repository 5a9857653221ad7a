/*
 * Turns the track's JSON, an index plus one file per listed scene, into scenes, camera and
 * worldObjects, gathering problems in errors instead of stopping at the first. Load and LoadText
 * both go through ReadIndex, size scenes to the names it returns, then run ReadScene on each text
 * they have. A scene is known by its place in the index, so a bad name or file still keeps its
 * slot, and SceneIndices skips the slots that ended up without codes. Neither loader empties
 * errors, so a second load adds to them.
 */
#include "game/track/TrackContent.h"

#include "engine/content/ContentFile.h"
#include "engine/content/ContentReader.h"
namespace vt {

using nlohmann::json;

namespace {

bool Parse(std::string_view text, json& out, std::string& why) {
  ContentError err;
  if (ContentReader::Parse(text, out, err)) return true;
  why = err.what;
  return false;
}

// One of the names, or the empty view.
std::string_view OneOf(const json& v, std::initializer_list<std::string_view> names) {
  // get_ref throws on a value that is no string, so the type is tested first. The view returned
  // comes from names, so it lives as long as the caller's literals and does not depend on the
  // json.
  if (!v.is_string()) return {};
  for (std::string_view n : names)
    if (v.get_ref<const std::string&>() == n) return n;
  return {};
}

}  // namespace

// Leaves the object name blank; ReadScene fills it in for whatever ReadSceneFields adds, so errors
// about the index stay without one.
void TrackContent::Error(const std::string& file, std::string field, std::string what) {
  errors.push_back({file, "", std::move(field), std::move(what), 0});
}

const char* TrackContent::SetName(SceneSet s) {
  switch (s) {
    case SceneSet::normal:
      return "normal";
    case SceneSet::bonus:
      return "bonus";
    case SceneSet::temple:
      return "temple";
  }
  return "normal";
}

std::vector<int> TrackContent::SceneIndices(SceneSet set) const {
  std::vector<int> out;
  // The numbers are places in scenes, not in a filtered list: normal, bonus, normal, all with
  // codes, gives 0 and 2 for normal. A scene without codes is left out, as it has nothing to lay.
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].set == set && !scenes[i].codes.empty()) out.push_back(int(i));
  return out;
}

bool TrackContent::ReadIndex(std::string_view text, std::vector<std::string>& names) {
  json doc;
  std::string why;
  if (!Parse(text, doc, why)) {
    Error(indexFile_, "", why);
    return false;
  }
  if (!doc.is_object()) {
    Error(indexFile_, "", "expected an object, got " + ContentReader::Describe(doc));
    return false;
  }
  for (auto& [key, value] : doc.items())
    if (key != "scenes" && key != "camera" && key != "world") Error(indexFile_, key, "unknown member");
  auto list = doc.find("scenes");
  if (list == doc.end() || !list->is_array() || list->empty() || list->size() > kMaxScenes) {
    Error(indexFile_, "scenes", "expected a list of 1 to " + std::to_string(kMaxScenes) + " scene names");
    return false;
  }
  // The length 3 is passed so that the NUL counts as a forbidden character; a plain literal would
  // end before it. Slashes and a leading dot are barred as well, which rules out "../x". A bad
  // name is pushed as an empty string to hold its index.
  for (const json& n : *list) {
    // The name is also the scene's file name in this folder.
    if (!n.is_string() || n.get_ref<const std::string&>().empty() ||
        n.get_ref<const std::string&>().find_first_of(std::string_view("/\\\0", 3)) != std::string::npos ||
        n.get_ref<const std::string&>()[0] == '.') {
      Error(indexFile_, "scenes",
            "every scene is named by a file name in this folder, got " +
                (n.is_string() ? n.dump() : ContentReader::Describe(n)));
      names.emplace_back();
      continue;
    }
    names.push_back(n.get<std::string>());
  }
  // Both members are optional. A missing one, or one of the wrong type, leaves its target as it
  // was, which is null after construction; the index still counts as read.
  for (auto [key, out] : {std::pair{"camera", &camera}, std::pair{"world", &worldObjects}}) {
    auto it = doc.find(key);
    if (it == doc.end()) continue;
    if (it->is_object()) {
      *out = *it;
    } else {
      Error(indexFile_, key, "expected an object description, got " + ContentReader::Describe(*it));
    }
  }
  return true;
}

void TrackContent::ReadScene(size_t index, const std::string& file, std::string_view text) {
  const size_t before = errors.size();
  ReadSceneFields(index, file, text);
  // The scene is the object its file describes.
  for (size_t i = before; i < errors.size(); ++i) errors[i].object = scenes[index].name;
}

void TrackContent::ReadSceneFields(size_t index, const std::string& file, std::string_view text) {
  Scene& s = scenes[index];
  s.file = file;
  json doc;
  std::string why;
  if (!Parse(text, doc, why)) {
    Error(file, "", why);
    return;
  }
  if (!doc.is_object()) {
    Error(file, "", "expected an object, got " + ContentReader::Describe(doc));
    return;
  }
  for (auto& [key, value] : doc.items())
    if (key != "name" && key != "set" && key != "codes" && key != "look") Error(file, key, "unknown member");
  if (auto n = doc.find("name"); n != doc.end() && n->is_string() && *n == s.name) {
  } else {
    Error(file, "name", "expected the name \"" + s.name + "\" the index gives this scene");
  }
  auto setIt = doc.find("set");
  // A missing or unknown set is reported and the scene keeps the default, normal.
  std::string_view set =
      setIt == doc.end() ? std::string_view() : OneOf(*setIt, {"normal", "bonus", "temple"});
  if (set == "normal") {
    s.set = SceneSet::normal;
  } else if (set == "bonus") {
    s.set = SceneSet::bonus;
  } else if (set == "temple") {
    s.set = SceneSet::temple;
  } else {
    Error(file, "set",
          "expected \"normal\", \"bonus\" or \"temple\", got " +
              (setIt == doc.end() ? std::string("nothing") : ContentReader::Describe(*setIt)));
  }
  auto codes = doc.find("codes");
  size_t total = 0;
  // Counts the codes kept so far in all scenes; this one's own list is still empty on a fresh
  // load. With 500 held, a list of 12 reaches 512 and passes, while 13 is refused whole and leaves
  // this scene no codes.
  for (const Scene& other : scenes) total += other.codes.size();
  if (codes != doc.end() && codes->is_array() && total + codes->size() > kMaxCodes) {
    // Every code is a segment instance built before the run: lists this long would not fit.
    Error(file, "codes",
          std::to_string(codes->size()) + " codes make the track's scenes longer than " +
              std::to_string(kMaxCodes) + " codes in all");
  } else if (codes == doc.end() || !codes->is_array()) {
    Error(file, "codes",
          "expected a list of terrain codes, got " +
              (codes == doc.end() ? std::string("nothing") : ContentReader::Describe(*codes)));
  } else {
    for (size_t i = 0; i < codes->size(); ++i) {
      const json& c = (*codes)[i];
      if (!c.is_string() || c.get_ref<const std::string&>().empty()) {
        // The number is the place in the file. Since a bad entry is skipped, later codes move up
        // in s.codes: with entry 1 bad, entry 2 of the file lands at place 1.
        Error(file, "codes[" + std::to_string(i) + "]", "expected a terrain code");
        continue;
      }
      s.codes.push_back(c.get<std::string>());
    }
  }
  auto look = doc.find("look");
  if (look == doc.end()) return;
  if (!look->is_object()) {
    Error(file, "look", "expected an object, got " + ContentReader::Describe(*look));
    return;
  }
  auto color = [&](const json& parent, const char* key, Color& out, const std::string& at) {
    auto it = parent.find(key);
    if (it == parent.end()) return;
    if (!ContentReader::ReadColor(*it, out))
      Error(file, at + "." + key,
            "expected a colour \"#rrggbb\" or [r, g, b] from 0 to 1, got " + ContentReader::Describe(*it));
  };
  auto number = [&](const json& parent, const char* key, float& out, const std::string& at) {
    auto it = parent.find(key);
    if (it == parent.end()) return;
    if (!ContentReader::Float(*it, out))
      Error(file, at + "." + key, "expected a number, got " + ContentReader::Describe(*it));
  };
  // Null means either absent, which is fine, or of the wrong type, which has been reported here;
  // the caller just skips the section.
  auto section = [&](const char* key) -> const json* {
    auto it = look->find(key);
    if (it == look->end()) return nullptr;
    if (it->is_object()) return &*it;
    Error(file, std::string("look.") + key, "expected an object, got " + ContentReader::Describe(*it));
    return nullptr;
  };
  if (const json* sky = section("sky")) {
    RenderSettings::Sky& k = s.look.sky;
    auto modeIt = sky->find("mode");
    // No mode at all means gradient, whereas a mode that is no known string makes OneOf return an
    // empty view and ends in the error.
    std::string_view mode = modeIt == sky->end() ? "gradient" : OneOf(*modeIt, {"dome", "gradient"});
    if (mode == "dome") {
      k.mode = RenderSettings::SkyMode::Dome;
    } else if (mode == "gradient") {
      k.mode = RenderSettings::SkyMode::Gradient;
    } else {
      Error(file, "look.sky.mode", "expected \"dome\" or \"gradient\"");
    }
    color(*sky, "top", k.top, "look.sky");
    color(*sky, "horizon", k.horizon, "look.sky");
    color(*sky, "bottom", k.bottom, "look.sky");
    number(*sky, "rotation", k.rotation, "look.sky");
    number(*sky, "cloudCover", k.cloudCover, "look.sky");
    if (auto u = sky->find("useHorizon"); u != sky->end()) {
      if (u->is_boolean()) {
        k.useHorizon = u->get<bool>();
      } else {
        Error(file, "look.sky.useHorizon", "expected a switch, got " + ContentReader::Describe(*u));
      }
    }
  }
  if (const json* fog = section("fog")) {
    color(*fog, "color", s.look.fogColor, "look.fog");
    number(*fog, "start", s.look.fogDistance.x, "look.fog");
    number(*fog, "end", s.look.fogDistance.y, "look.fog");
    // Tested on the final values, defaults included: a file giving only a start of 140 meets the
    // default end of 130 and is reported. Written as a negation so that NaN fails too. The
    // distances stay as read.
    if (!(s.look.fogDistance.y > s.look.fogDistance.x))
      Error(file, "look.fog", "the fog must end after it starts");
  }
  color(*look, "ambient", s.look.ambient, "look");
}

bool TrackContent::LoadText(std::string_view indexText,
                            const std::vector<std::pair<std::string, std::string>>& sceneTexts) {
  std::vector<std::string> names;
  if (!ReadIndex(indexText, names)) return false;
  scenes.assign(names.size(), Scene{});
  for (size_t i = 0; i < names.size(); ++i) {
    scenes[i].name = names[i];
    // With fewer texts than names, the remaining scenes keep a name and no codes, without an
    // error.
    if (i < sceneTexts.size()) ReadScene(i, sceneTexts[i].first, sceneTexts[i].second);
  }
  return true;
}

bool TrackContent::Load(const std::filesystem::path& dir) {
  // BuildTrack forms the same path with generic_string, and RequirePlayable compares it with each
  // error's file to find those of the index, so both must be spelt alike.
  indexFile_ = (dir / kIndexFile).generic_string();
  std::string index, why;
  if (!ContentFile::Read(dir / kIndexFile, index, &why)) {
    Error(indexFile_, "", why);
    return false;
  }
  std::vector<std::string> names;
  if (!ReadIndex(index, names)) return false;
  scenes.assign(names.size(), Scene{});
  for (size_t i = 0; i < names.size(); ++i) {
    scenes[i].name = names[i];
    if (names[i].empty()) continue;
    std::filesystem::path p = dir / (names[i] + ".json");
    std::string text;
    if (!ContentFile::Read(p, text, &why)) {
      Error(p.generic_string(), "", why);
      continue;
    }
    ReadScene(i, p.generic_string(), text);
  }
  return true;
}

}  // namespace vt
