#include "engine/content/PrefabLibrary.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/content/ContentFile.h"
#include "engine/content/ContentReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {

namespace {

// One file of a folder, read and parsed, waiting to be built.
struct ParsedFile {
  std::string label;
  bool read = false;
  std::string why;  // when not read
  nlohmann::json doc;
  ContentError parseError;  // what is set when the text is not JSON
};

// Runs work(i) for every i below n on a few threads; the calling thread takes its share.
template <typename Work>
void SideBySide(size_t n, const Work& work) {
  const size_t threads = std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, n});
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i = next++; i < n; i = next++) work(i);
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads > 0 ? threads - 1 : 0);
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
  run();
  for (std::thread& h : helpers) h.join();
}

}  // namespace

int PrefabLibrary::LoadFolder(const std::filesystem::path& dir) {
  const std::vector<std::filesystem::path> files = ContentFile::List(dir, ".json", true, errors_);
  // Reading and parsing a file touches nothing but its own slot, so the files are parsed side by
  // side (most of a load's time); the trees are then built one by one in path order, as a lone
  // reader would, so names, errors and the World's objects come out the same.
  std::vector<ParsedFile> parsed(files.size());
  SideBySide(files.size(), [&](size_t i) {
    ParsedFile& p = parsed[i];
    p.label = (dir / files[i].lexically_relative(dir)).generic_string();
    p.parseError.file = p.label;
    try {
      std::string text;
      p.read = ContentFile::Read(files[i], text, &p.why);
      if (p.read && !ContentReader::Parse(text, p.doc, p.parseError)) p.doc = nullptr;
    } catch (const std::exception& e) {
      p.read = false;
      p.why = e.what();
    }
  });
  int loaded = 0;
  for (ParsedFile& p : parsed) {
    if (!p.read) {
      errors_.push_back({p.label, "", "", p.why, 0});
    } else if (!p.parseError.what.empty()) {
      errors_.push_back(std::move(p.parseError));
    } else if (AddParsed(std::move(p.label), p.doc)) {
      ++loaded;
    }
  }
  // Freeing the documents is a good part of the cost too, and as free of shared state.
  SideBySide(parsed.size(), [&](size_t i) { parsed[i].doc = nullptr; });
  ResolveReferences();
  return loaded;
}

bool PrefabLibrary::AddFile(const std::filesystem::path& path, std::string label) {
  if (label.empty()) label = path.generic_string();
  std::string text, why;
  if (!ContentFile::Read(path, text, &why)) {
    errors_.push_back({label, "", "", why, 0});
    return false;
  }
  return AddText(std::move(label), text);
}

bool PrefabLibrary::AddText(std::string file, std::string_view text) {
  PrefabReader reader(world_, file);
  nlohmann::json doc;
  if (!reader.Parse(text, doc)) {
    errors_.insert(errors_.end(), reader.errors().begin(), reader.errors().end());
    return false;
  }
  return AddParsed(std::move(file), doc);
}

bool PrefabLibrary::AddParsed(std::string file, const nlohmann::json& doc) {
  PrefabReader reader(world_, file);
  GameObject* root = reader.Build(doc);
  errors_.insert(errors_.end(), reader.errors().begin(), reader.errors().end());
  if (!root) return false;

  auto it = prefabs_.find(root->name());
  if (it != prefabs_.end()) {
    errors_.push_back(
        {file, root->name(), "", "a prefab of this name is already loaded from " + it->second.file, 0});
    world_.Destroy(root);
    return false;
  }
  prefabs_.emplace(root->name(), Entry{root, std::move(file)});
  for (auto& r : reader.TakePrefabRefs()) unresolved_.push_back(std::move(r));
  return true;
}

void PrefabLibrary::ResolveReferences() {
  for (PrefabReader::PrefabRef& r : unresolved_) {
    GameObject* target = Get(r.slot->name);
    r.slot->ptr = target;
    if (!target) {
      r.where.what = "no prefab named \"" + r.slot->name + "\" is loaded";
      errors_.push_back(std::move(r.where));
    }
  }
  unresolved_.clear();
}

GameObject* PrefabLibrary::Get(std::string_view name) const {
  auto it = prefabs_.find(name);
  return it == prefabs_.end() ? nullptr : it->second.root;
}

GameObject* PrefabLibrary::Instantiate(std::string_view name, GameObject* parent) {
  GameObject* t = Get(name);
  return t ? world_.Instantiate(*t, parent) : nullptr;
}

std::string_view PrefabLibrary::FileOf(std::string_view name) const {
  auto it = prefabs_.find(name);
  return it == prefabs_.end() ? std::string_view{} : std::string_view(it->second.file);
}

std::vector<std::string> PrefabLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(prefabs_.size());
  for (auto& [n, e] : prefabs_) names.push_back(n);
  return names;
}

}  // namespace vt
