#include "engine/content/PrefabLibrary.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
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
  // kFree, then kTaken by whoever parses it, kParsed once a helper is done with it.
  static constexpr int kFree = 0, kTaken = 1, kParsed = 2;
  std::atomic<int> state{kFree};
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

// Threads beside the caller's for n files: three parse faster than the caller builds, and more only
// crowd the allocator and a busy machine; fewer on a small one.
size_t HelpersFor(size_t n) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min<size_t>({cores - 1, 3, n > 0 ? n - 1 : 0});
}

}  // namespace

PrefabLibrary::~PrefabLibrary() { FinishFreeing(); }

void PrefabLibrary::FinishFreeing() {
  if (reaper_.joinable()) reaper_.join();
}

template <class Garbage>
void PrefabLibrary::FreeInBackground(Garbage garbage) {
  FinishFreeing();  // long done: it had a whole folder's building to do it in
  reaper_ = std::thread([g = std::move(garbage)]() mutable { g = Garbage(); });
}

int PrefabLibrary::LoadFolder(const std::filesystem::path& dir) { return LoadFolders({dir}); }

int PrefabLibrary::LoadFolders(const std::vector<std::filesystem::path>& dirs) {
  // Every folder is listed first, so the helpers can parse the large ones while the small ones
  // before them are built; a listing's problems are reported when its folder's turn comes.
  std::vector<std::filesystem::path> files;
  std::vector<size_t> folderOf;
  std::vector<size_t> folderEnd(dirs.size());
  std::vector<std::vector<ContentError>> listErrors(dirs.size());
  for (size_t k = 0; k < dirs.size(); ++k) {
    for (std::filesystem::path& f : ContentFile::List(dirs[k], ".json", true, listErrors[k])) {
      files.push_back(std::move(f));
      folderOf.push_back(k);
    }
    folderEnd[k] = files.size();
  }
  const size_t n = files.size();
  auto parse = [&](size_t i, ParsedFile& p) { ReadAndParse(dirs[folderOf[i]], files[i], p); };
  // Reading and parsing a file touches nothing but its own slot. Helper threads parse from the last
  // file back while this thread goes from the first, parsing what nobody has taken and building
  // every tree in path order, as a lone reader would: the names, errors and the World's objects come
  // out the same. It never waits for a helper: a file a helper is still on, it parses again itself,
  // so a busy machine that holds the helpers back costs no more than reading alone.
  std::vector<ParsedFile> parsed(n);
  std::atomic<long> fromBack{long(n)};
  const size_t helperCount = HelpersFor(n);
  std::vector<std::thread> helpers;
  helpers.reserve(helperCount);
  for (size_t t = 0; t < helperCount; ++t)
    helpers.emplace_back([&] {
      for (long i = fromBack.fetch_sub(1) - 1; i >= 0; i = fromBack.fetch_sub(1) - 1) {
        ParsedFile& p = parsed[size_t(i)];
        int expected = ParsedFile::kFree;
        // Taken by the builder: so is everything before it.
        if (!p.state.compare_exchange_strong(expected, ParsedFile::kTaken)) return;
        parse(size_t(i), p);
        p.state.store(ParsedFile::kParsed, std::memory_order_release);
      }
    });
  int loaded = 0;
  std::optional<ParsedFile> own;  // a file that a helper has not finished
  size_t i = 0;
  for (size_t k = 0; k < dirs.size(); ++k) {
    errors_.insert(errors_.end(), listErrors[k].begin(), listErrors[k].end());
    for (; i < folderEnd[k]; ++i) {
      ParsedFile* p = &parsed[i];
      int state = ParsedFile::kFree;
      if (p->state.compare_exchange_strong(state, ParsedFile::kTaken)) {
        parse(i, *p);
      } else if (state != ParsedFile::kParsed &&
                 p->state.load(std::memory_order_acquire) != ParsedFile::kParsed) {
        parse(i, own.emplace());
        p = &*own;
      }
      if (!p->read) {
        errors_.push_back({p->label, "", "", p->why, 0});
      } else if (!p->parseError.what.empty()) {
        errors_.push_back(std::move(p->parseError));
      } else if (AddParsed(std::move(p->label), p->doc)) {
        ++loaded;
      }
    }
    // A folder's references are settled before the next one is built, as when they load one by one.
    ResolveReferences();
  }
  for (std::thread& h : helpers) h.join();
  // Freeing the documents costs a third of what parsing them did, and nothing waits for it: a
  // thread of its own frees them while the game goes on.
  FreeInBackground(std::move(parsed));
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
