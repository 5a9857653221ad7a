/*
 * Loads two JSON lists, keeps the entries that pass their checks and picks one of each per day.
 * Problems are gathered as text while loading goes on, so one load can report on both files. A
 * pick depends only on the day number and the loaded list, so a restart with the same tables gives
 * the same records.
 */
#include "server/DailyTables.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "server/Calendar.h"

namespace vt::server {
namespace {

using nlohmann::json;

// Also bounds an entry's reward, so a reward that passed its check is a valid index into
// kMaxAmount.
constexpr int kRewardKinds = 7;
// The most of each reward kind one record may pay: coins, keys, hoverboards, head starts (the
// player's stock holds ten), score boosters, wheel spins, scratch cards.
constexpr int kMaxAmount[kRewardKinds] = {1000000, 100, 100, 10, 100, 100, 100};
constexpr size_t kMaxEntries = 1000;

// Scatters consecutive days over the list, where a plain day % size would walk it in order.
// Unsigned arithmetic wraps, so the multiplications cannot overflow into undefined behaviour.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

bool ReadJson(const std::filesystem::path& file, json& out, std::vector<std::string>& errors) {
  std::error_code ec;
  // The size is tested before parsing, so an oversized file is not read. If file_size fails it
  // returns the largest value, which lands in the same error.
  if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > (1u << 20)) {
    errors.push_back(file.string() + ": missing, not a file or over 1 MiB");
    return false;
  }
  std::ifstream in(file);
  // The false argument turns parse exceptions off; malformed text yields a discarded value
  // instead, tested next.
  out = json::parse(in, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    errors.push_back(file.string() + ": not a JSON object");
    return false;
  }
  return true;
}

bool IsId(const std::string& id) {
  if (id.empty() || id.size() > 16) return false;
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
  return true;
}

// An integer member of entry in [lo, hi]; a problem line when it is not.
bool Int(const json& entry, const char* name, int lo, int hi, int& out, const std::string& where,
         std::vector<std::string>& errors) {
  auto it = entry.find(name);
  // The range is tested on the JSON value before it is narrowed, so 3000000000 is rejected instead
  // of wrapping. A number written as 2.0 is a float and fails too.
  if (it == entry.end() || !it->is_number_integer() || *it < lo || *it > hi) {
    errors.push_back(where + ": \"" + name + "\" must be an integer from " + std::to_string(lo) + " to " +
                     std::to_string(hi));
    return false;
  }
  out = it->get<int>();
  return true;
}

// The returned pointer refers into doc and is valid only while doc lives unchanged.
const json* Entries(const json& doc, const char* name, const std::string& file,
                    std::vector<std::string>& errors) {
  auto it = doc.find(name);
  if (it == doc.end() || !it->is_array() || it->empty() || it->size() > kMaxEntries) {
    errors.push_back(file + ": \"" + name + "\" must be a list of 1 to " + std::to_string(kMaxEntries) +
                     " entries");
    return nullptr;
  }
  return &*it;
}

std::string Id(const json& entry, std::set<std::string>& seen, const std::string& where,
               std::vector<std::string>& errors) {
  auto it = entry.find("id");
  // A missing or non-string id becomes empty text, which IsId rejects. The id is returned either
  // way, so callers test it again.
  std::string id = it != entry.end() && it->is_string() ? it->get<std::string>() : "";
  if (!IsId(id))
    errors.push_back(where + ": \"id\" must be 1 to 16 letters, digits or '-'");
  else if (!seen.insert(id).second)
    errors.push_back(where + ": id " + id + " is used twice");
  return id;
}

// Reads file's list `name` and hands each object entry, its place for problem lines and the set of
// ids seen so far to check, which returns whether the entry is good.
template <typename Check>
void EachEntry(const std::filesystem::path& file, const char* name, std::vector<std::string>& errors,
               Check check) {
  json doc;
  std::string path = file.string();
  if (!ReadJson(path, doc, errors)) return;
  const json* list = Entries(doc, name, path, errors);
  if (!list) return;
  std::set<std::string> seen;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& e = (*list)[i];
    std::string where = path + ": " + name + "[" + std::to_string(i) + "]";
    if (!e.is_object())
      errors.push_back(where + ": not an object");
    else
      check(doc, e, where, seen);
  }
}

}  // namespace

DailyTables DailyTables::Load(const std::filesystem::path& dir, std::vector<std::string>& errors) {
  DailyTables tables;
  EachEntry(dir / "missions.json", "missions", errors,
            [&](const json& doc, const json& e, const std::string& where, std::set<std::string>& seen) {
              int tokens = 0;
              // tokenKinds belongs to the whole file but is read for each entry, as the limit for
              // token: 8 kinds allow 0 to 7.
              if (!Int(doc, "tokenKinds", 1, 64, tokens, where, errors)) return;
              MissionEntry m;
              m.id = Id(e, seen, where, errors);
              bool good = IsId(m.id) && Int(e, "token", 0, tokens - 1, m.token, where, errors);
              // Int stands before && good so that it runs even after an earlier failure, and one
              // load reports this field as well.
              good = Int(e, "count", 1, 500, m.count, where, errors) && good;
              good = Int(e, "reward", 0, kRewardKinds - 1, m.reward, where, errors) && good;
              // Waits for good because reward must be in range before it indexes kMaxAmount;
              // reward 3 allows at most 10.
              if (good) good = Int(e, "amount", 1, kMaxAmount[m.reward], m.amount, where, errors);
              if (good) tables.missions_.push_back(m);
            });
  EachEntry(dir / "challenges.json", "challenges", errors,
            [&](const json&, const json& e, const std::string& where, std::set<std::string>& seen) {
              ChallengeEntry c;
              c.id = Id(e, seen, where, errors);
              bool good = IsId(c.id);
              auto word = e.find("word");
              c.word = word != e.end() && word->is_string() ? word->get<std::string>() : "";
              bool letters = c.word.size() >= 3 && c.word.size() <= 12;
              for (char ch : c.word) letters = letters && ch >= 'A' && ch <= 'Z';
              if (!letters) errors.push_back(where + ": \"word\" must be 3 to 12 capital letters A to Z");
              good = letters && good;
              good = Int(e, "reward", 0, kRewardKinds - 1, c.reward, where, errors) && good;
              if (good) good = Int(e, "min", 1, kMaxAmount[c.reward], c.min, where, errors);
              // max is exclusive, so it starts at min + 1 and may reach one past the cap: reward 3
              // with min 10 accepts only max 11, leaving 10 as the sole amount.
              if (good) good = Int(e, "max", c.min + 1, kMaxAmount[c.reward] + 1, c.max, where, errors);
              if (good) tables.challenges_.push_back(c);
            });
  return tables;
}

std::string DailyTables::MissionOf(int64_t day) const {
  // Needs a non-empty list, since a remainder by zero is undefined. The unsigned cast keeps the
  // index valid for days before 1970. Adding or removing an entry changes the divisor, and so can
  // change the pick of any day.
  const MissionEntry& m = missions_[Mix(static_cast<uint64_t>(day)) % missions_.size()];
  return m.id + ";" + DayText(day) + ";" + std::to_string(m.token) + ";" + std::to_string(m.count) + ";" +
         std::to_string(m.reward) + ";" + std::to_string(m.amount);
}

std::string DailyTables::ChallengeOf(int64_t day) const {
  // Its own stream of draws, so the day's challenge does not follow from its mission.
  const ChallengeEntry& c =
      challenges_[Mix(static_cast<uint64_t>(day) ^ 0x5DEECE66Dull) % challenges_.size()];
  // Ids and words passed checks that admit neither ';' nor ',', so a separator cannot occur inside
  // a field.
  return c.id + ";" + DayText(day) + ";" + c.word + ";" + std::to_string(c.reward) + ";" +
         std::to_string(c.min) + "," + std::to_string(c.max);
}

}  // namespace vt::server
