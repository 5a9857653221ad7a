#include "engine/anim/ClipLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace vt {

namespace {
// Big enough for any hand-made clip; stops a stray file from eating memory.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
}  // namespace

void ClipLibrary::AddClip(AnimClip clip) {
  std::string key = clip.name;
  clips_[key] = std::make_shared<const AnimClip>(std::move(clip));
}

bool ClipLibrary::AddController(AnimatorController controller, std::string* error) {
  if (!controller.finalized && !controller.Finalize(error)) return false;
  std::string key = controller.name;
  controllers_[key] = std::make_shared<const AnimatorController>(std::move(controller));
  return true;
}

std::shared_ptr<const AnimClip> ClipLibrary::FindClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimatorController> ClipLibrary::FindController(std::string_view name) const {
  auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : it->second;
}

bool ClipLibrary::LoadFile(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) {
    if (error) *error = path + ": cannot read it";
    return false;
  }
  if (size > kMaxFileBytes) {
    if (error) *error = path + ": too big for an animation file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  if (!in) {
    if (error) *error = path + ": cannot read it";
    return false;
  }
  std::string text = buf.str();
  std::string stem = fs::path(path).filename().string();
  stem = stem.substr(0, stem.find('.'));

  // Only the top level decides the kind; the parsers check the rest.
  nlohmann::json top = nlohmann::json::parse(text, nullptr, false);
  bool isController = top.is_object() && top.contains("states");
  std::string why;
  if (isController) {
    auto c = AnimatorController::FromJson(text, &why);
    if (c && c->name.empty()) c->name = stem;
    if (c && AddController(std::move(*c), &why)) return true;
  } else {
    auto clip = AnimClip::FromJson(text, &why);
    if (clip) {
      if (clip->name.empty()) clip->name = stem;
      AddClip(std::move(*clip));
      return true;
    }
  }
  if (error) *error = path + ": " + why;
  return false;
}

int ClipLibrary::LoadFolder(const std::string& dir, std::vector<std::string>* errors) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (it->is_regular_file(fec) && it->path().extension() == ".json") files.push_back(it->path().string());
  }
  if (ec) {
    if (errors) errors->push_back(dir + ": cannot list the folder");
    return 0;
  }
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const std::string& f : files) {
    std::string why;
    if (LoadFile(f, &why)) {
      ++loaded;
    } else if (errors) {
      errors->push_back(why);
    }
  }
  return loaded;
}

}  // namespace vt
