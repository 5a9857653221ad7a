#include "game/track/TrackContent.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace vt {

using nlohmann::json;

namespace {

bool ReadText(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool Parse(std::string_view text, json& out, std::string& why) {
  try {
    out = json::parse(text.begin(), text.end());
    return true;
  } catch (const json::exception& e) {
    why = std::string("malformed JSON: ") + e.what();
    return false;
  }
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] from 0 to 1.
bool ReadColor(const json& v, Color& out) {
  float c[4] = {1, 1, 1, 1};
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (size_t i = 1; i + 1 < s.size(); i += 2) {
      int hi = Hex(s[i]), lo = Hex(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      c[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
  } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return false;
      c[i] = v[i].get<float>();
      if (!(c[i] >= 0 && c[i] <= 1)) return false;
    }
  } else {
    return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool ReadNumber(const json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d)) return false;
  out = float(d);
  return true;
}

}  // namespace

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
    Error(indexFile_, "", "expected an object");
    return false;
  }
  for (auto& [key, value] : doc.items())
    if (key != "scenes" && key != "camera" && key != "world") Error(indexFile_, key, "unknown member");
  auto list = doc.find("scenes");
  if (list == doc.end() || !list->is_array() || list->empty()) {
    Error(indexFile_, "scenes", "expected a list of scene names");
    return false;
  }
  for (const json& n : *list) {
    if (!n.is_string() || n.get_ref<const std::string&>().empty()) {
      Error(indexFile_, "scenes", "every scene is named by a text");
      names.emplace_back();
      continue;
    }
    names.push_back(n.get<std::string>());
  }
  if (auto c = doc.find("camera"); c != doc.end()) camera = *c;
  if (auto w = doc.find("world"); w != doc.end()) worldObjects = *w;
  return true;
}

void TrackContent::ReadScene(size_t index, const std::string& file, std::string_view text) {
  Scene& s = scenes[index];
  s.file = file;
  json doc;
  std::string why;
  if (!Parse(text, doc, why)) {
    Error(file, "", why);
    return;
  }
  if (!doc.is_object()) {
    Error(file, "", "expected an object");
    return;
  }
  for (auto& [key, value] : doc.items())
    if (key != "name" && key != "set" && key != "codes" && key != "look") Error(file, key, "unknown member");
  if (auto n = doc.find("name"); n != doc.end() && n->is_string() && *n == s.name) {
  } else {
    Error(file, "name", "expected the name \"" + s.name + "\" the index gives this scene");
  }
  std::string set = doc.value("set", std::string());
  if (set == "normal") {
    s.set = SceneSet::normal;
  } else if (set == "bonus") {
    s.set = SceneSet::bonus;
  } else if (set == "temple") {
    s.set = SceneSet::temple;
  } else {
    Error(file, "set", "expected \"normal\", \"bonus\" or \"temple\"");
  }
  auto codes = doc.find("codes");
  if (codes == doc.end() || !codes->is_array()) {
    Error(file, "codes", "expected a list of terrain codes");
  } else {
    for (size_t i = 0; i < codes->size(); ++i) {
      const json& c = (*codes)[i];
      if (!c.is_string() || c.get_ref<const std::string&>().empty()) {
        Error(file, "codes[" + std::to_string(i) + "]", "expected a terrain code");
        continue;
      }
      s.codes.push_back(c.get<std::string>());
    }
  }
  auto look = doc.find("look");
  if (look == doc.end()) return;
  if (!look->is_object()) {
    Error(file, "look", "expected an object");
    return;
  }
  auto color = [&](const json& parent, const char* key, Color& out, const std::string& at) {
    auto it = parent.find(key);
    if (it == parent.end()) return;
    if (!ReadColor(*it, out)) Error(file, at + "." + key, "expected a colour \"#rrggbb\" or [r, g, b]");
  };
  auto number = [&](const json& parent, const char* key, float& out, const std::string& at) {
    auto it = parent.find(key);
    if (it == parent.end()) return;
    if (!ReadNumber(*it, out)) Error(file, at + "." + key, "expected a number");
  };
  if (auto sky = look->find("sky"); sky != look->end() && sky->is_object()) {
    RenderSettings::Sky& k = s.look.sky;
    std::string mode = sky->value("mode", std::string("gradient"));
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
    if (auto u = sky->find("useHorizon"); u != sky->end() && u->is_boolean()) k.useHorizon = u->get<bool>();
  }
  if (auto fog = look->find("fog"); fog != look->end() && fog->is_object()) {
    color(*fog, "color", s.look.fogColor, "look.fog");
    number(*fog, "start", s.look.fogDistance.x, "look.fog");
    number(*fog, "end", s.look.fogDistance.y, "look.fog");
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
    if (i < sceneTexts.size()) ReadScene(i, sceneTexts[i].first, sceneTexts[i].second);
  }
  return true;
}

bool TrackContent::Load(const std::filesystem::path& dir) {
  indexFile_ = (dir / kIndexFile).generic_string();
  std::string index;
  if (!ReadText(dir / kIndexFile, index)) {
    Error(indexFile_, "", "cannot read the file");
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
    if (!ReadText(p, text)) {
      Error(p.generic_string(), "", "cannot read the scene file");
      continue;
    }
    ReadScene(i, p.generic_string(), text);
  }
  return true;
}

}  // namespace vt
