#include "engine/content/PrefabLibrary.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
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
  bool ready = false;       // under the folder's lock
};

void ReadAndParse(const std::filesystem::path& dir, const std::filesystem::path& file, ParsedFile& p) {
  p.label = (dir / file.lexically_relative(dir)).generic_string();
  p.parseError.file = p.label;
  try {
    std::string text;
    p.read = ContentFile::Read(file, text, &p.why);
    if (p.read && !ContentReader::Parse(text, p.doc, p.parseError)) p.doc = nullptr;
  } catch (const std::exception& e) {
    p.read = false;
    p.why = e.what();
  }
}

// Threads beside the caller's for n pieces of work: a few, fewer on a small machine.
size_t HelpersFor(size_t n) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min<size_t>({cores - 1, 7, n > 0 ? n - 1 : 0});
}

}  // namespace

int PrefabLibrary::LoadFolder(const std::filesystem::path& dir) {
  const std::vector<std::filesystem::path> files = ContentFile::List(dir, ".json", true, errors_);
  const size_t n = files.size();
  // Reading and parsing a file touches nothing but its own slot, so helper threads parse the files
  // ahead while this thread builds the trees one by one in path order, as a lone reader would: the
  // names, errors and the World's objects come out the same.
  std::vector<ParsedFile> parsed(n);
  std::atomic<size_t> next{0};
  std::mutex lock;
  std::condition_variable parsedOne;
  auto parseNext = [&] {
    const size_t i = next.fetch_add(1);
    if (i >= n) return false;
    ReadAndParse(dir, files[i], parsed[i]);
    {
      std::lock_guard<std::mutex> hold(lock);
      parsed[i].ready = true;
    }
    parsedOne.notify_all();
    return true;
  };
  const size_t helperCount = HelpersFor(n);
  std::vector<std::thread> helpers;
  helpers.reserve(helperCount);
  for (size_t t = 0; t < helperCount; ++t)
    helpers.emplace_back([&] {
      while (parseNext()) {
      }
    });
  int loaded = 0;
  for (ParsedFile& p : parsed) {
    // Rather than wait, the builder parses a file nobody has taken yet.
    for (;;) {
      {
        std::unique_lock<std::mutex> hold(lock);
        if (p.ready) break;
        if (next.load() >= n) {
          parsedOne.wait(hold, [&] { return p.ready; });
          break;
        }
      }
      parseNext();
    }
    if (!p.read) {
      errors_.push_back({p.label, "", "", p.why, 0});
    } else if (!p.parseError.what.empty()) {
      errors_.push_back(std::move(p.parseError));
    } else if (AddParsed(std::move(p.label), p.doc)) {
      ++loaded;
    }
  }
  for (std::thread& h : helpers) h.join();
  // Freeing the documents is a fair part of the cost too: the helpers take it off this thread.
  next = 0;
  helpers.clear();
  for (size_t t = 0; t < helperCount; ++t)
    helpers.emplace_back([&] {
      for (size_t i = next++; i < n; i = next++) parsed[i].doc = nullptr;
    });
  for (std::thread& h : helpers) h.join();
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
