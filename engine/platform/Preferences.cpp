#include "engine/platform/Preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/platform/Excerpt.h"

namespace vt {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours in the SQLite header, so a foreign database is not taken for a store.
constexpr int kApplicationId = 0x56545052;
constexpr int kSchemaVersion = 1;

bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Runs a statement that yields one integer; returns the SQLite result code.
int QueryInt(sqlite3* db, const char* sql, long long& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      out = sqlite3_column_int64(st, 0);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  return rc;
}

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
  fs::path r = p;
  r += suffix;
  return r;
}

// The files SQLite keeps beside the store; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::vector<unsigned char> ReadBytes(const fs::path& p, size_t limit) {
  std::vector<unsigned char> bytes;
  std::ifstream in(p, std::ios::binary);
  char buf[65536];
  while (in && bytes.size() < limit) {
    in.read(buf, std::streamsize(std::min(sizeof buf, limit - bytes.size())));
    if (in.gcount() <= 0) break;
    bytes.insert(bytes.end(), buf, buf + in.gcount());
  }
  return bytes;
}

uint32_t Be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The version a store's own header names, when the header is ours: a quick look that needs no
// connection, so a store of a newer game is recognised before anything could touch it.
std::optional<long long> OurVersionOnDisk(const fs::path& file) {
  std::vector<unsigned char> h = ReadBytes(file, 100);
  if (h.size() < 100 || std::memcmp(h.data(), "SQLite format 3", 16) != 0) return std::nullopt;
  if (Be32(&h[68]) != uint32_t(kApplicationId)) return std::nullopt;
  return (long long)int32_t(Be32(&h[60]));
}

// The write-ahead log's checksum: pairs of 32-bit words in the byte order its magic names.
void LogChecksum(bool bigEndian, const unsigned char* p, size_t n, uint32_t& s0, uint32_t& s1) {
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint32_t x0, x1;
    if (bigEndian) {
      x0 = Be32(p + i);
      x1 = Be32(p + i + 4);
    } else {
      std::memcpy(&x0, p + i, 4);
      std::memcpy(&x1, p + i + 4, 4);
    }
    s0 += x0 + s1;
    s1 += x1 + s0;
  }
}

// SQLite replays a log only up to its first bad frame and drops the rest without a word. A torn
// last write is what a crash leaves and costs nothing that was flushed; but a bad header, or a
// bad frame with committed frames of the same log after it, means flushed values would vanish.
// Returns the reason when the log at `wal` is damaged that way.
std::optional<std::string> DamagedLog(const fs::path& wal) {
  constexpr size_t kHeader = 32, kFrameHeader = 24;
  std::vector<unsigned char> w = ReadBytes(wal, size_t(1) << 30);
  if (w.size() < kHeader) return std::nullopt;  // no log yet, or a header never finished
  bool blank = true;
  for (size_t i = 0; i < kHeader; ++i) blank = blank && w[i] == 0;
  if (blank) return std::nullopt;
  uint32_t magic = Be32(&w[0]), pageSize = Be32(&w[8]);
  bool bigEndian = magic == 0x377f0683;
  uint32_t s0 = 0, s1 = 0;
  LogChecksum(bigEndian, w.data(), 24, s0, s1);
  if ((magic & ~1u) != 0x377f0682 || Be32(&w[4]) != 3007000 || pageSize < 512 || pageSize > 65536 ||
      (pageSize & (pageSize - 1)) != 0 || s0 != Be32(&w[24]) || s1 != Be32(&w[28]))
    return "its write-ahead log has a damaged header";
  const unsigned char* salt = &w[16];
  size_t frameSize = kFrameHeader + pageSize;
  size_t frames = (w.size() - kHeader) / frameSize;
  auto sameLog = [&](size_t i) { return std::memcmp(&w[kHeader + i * frameSize + 8], salt, 8) == 0; };
  for (size_t i = 0; i < frames; ++i) {
    const unsigned char* f = &w[kHeader + i * frameSize];
    LogChecksum(bigEndian, f, 8, s0, s1);
    LogChecksum(bigEndian, f + kFrameHeader, pageSize, s0, s1);
    if (Be32(f) != 0 && sameLog(i) && s0 == Be32(f + 16) && s1 == Be32(f + 20)) continue;
    for (size_t j = i + 1; j < frames; ++j)
      if (sameLog(j) && Be32(&w[kHeader + j * frameSize + 4]) != 0)
        return "its write-ahead log is damaged at frame " + std::to_string(i + 1) + " of " +
               std::to_string(frames) + ", before committed changes";
    return std::nullopt;
  }
  return std::nullopt;
}

bool Writable(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }

// A path for a message line: escaped, so a name with a newline cannot split the line.
std::string Shown(const fs::path& p) { return Excerpt(p.native(), 160); }

bool NoLog(const fs::path& wal) {
  std::error_code ec;
  auto size = fs::file_size(wal, ec);
  return ec || size == 0;
}

// A path as the path part of a file: URI, every byte but the plain ones escaped.
std::string UriPath(const fs::path& p) {
  std::error_code ec;
  std::string abs = fs::absolute(p, ec).string(), out;
  if (ec) abs = p.string();
  for (unsigned char c : abs) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

Preferences::~Preferences() { Close(); }

bool Preferences::TakeOwnerLock(const fs::path& file) {
  ReleaseOwnerLock();
  int fd = ::open(WithSuffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A folder where no lock file can be made is a read-only one: nobody can write there either.
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  ownerLock_ = fd;
  return true;
}

void Preferences::ReleaseOwnerLock() {
  if (ownerLock_ >= 0) ::close(ownerLock_);
  ownerLock_ = -1;
}

void Preferences::Close() {
  CloseDb();
  ReleaseOwnerLock();
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
}

void Preferences::CloseDb() {
  sqlite3_finalize(put_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(eraseAll_);
  sqlite3_finalize(version_);
  put_ = erase_ = eraseAll_ = version_ = nullptr;
  tables_ = 0;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool Preferences::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Preferences::Open(const fs::path& file) {
  Close();
  path_ = file;
  movedAside_.clear();
  flushFailing_ = false;
  if (file.empty()) {
    std::fprintf(stderr, "voltrush: no preferences file given; settings last for this run only\n");
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  std::string reason;
  Attempt a = Attempt::kOk;
  // While another copy of the game has the store open, its log is being written as we read it: a
  // frame half written there is not damage, and nothing may be moved aside under it.
  const bool sole = TakeOwnerLock(file);
  std::optional<long long> version = OurVersionOnDisk(file);
  std::optional<std::string> badLog;
  if (sole && !(version && *version > kSchemaVersion)) badLog = DamagedLog(WithSuffix(file, "-wal"));
  if (badLog) {
    reason = *badLog;
    a = Attempt::kDamaged;
  } else {
    a = TryOpen(reason);
  }
  switch (a) {
    case Attempt::kOk:
      return true;
    case Attempt::kNewer:
      CloseDb();
      std::fprintf(stderr,
                   "voltrush: preferences file %s was written by a newer version of the game (%s); it is "
                   "left untouched and changes last for this run only\n",
                   Shown(file).c_str(), reason.c_str());
      return false;
    case Attempt::kReadOnly:
      CloseDb();
      std::fprintf(stderr,
                   "voltrush: preferences file %s cannot be written (%s); changes last for this run only\n",
                   Shown(file).c_str(), reason.c_str());
      return false;
    case Attempt::kFailed:
      CloseDb();
      values_.clear();
      std::fprintf(stderr,
                   "voltrush: cannot open preferences file %s (%s); settings last for this run only\n",
                   Shown(file).c_str(), reason.c_str());
      return false;
    case Attempt::kDamaged:
      if (sole) break;
      CloseDb();
      values_.clear();
      std::fprintf(stderr,
                   "voltrush: preferences file %s cannot be read (%s) while another copy of the game has it "
                   "open; settings last for this run only\n",
                   Shown(file).c_str(), reason.c_str());
      return false;
  }
  CloseDb();
  values_.clear();
  MoveAside();
  if (movedAside_.empty()) {
    std::fprintf(stderr,
                 "voltrush: preferences file %s is damaged (%s) and cannot be moved aside; "
                 "settings last for this run only\n",
                 Shown(file).c_str(), reason.c_str());
    return false;
  }
  std::string again;
  a = TryOpen(again);
  if (a != Attempt::kOk) {
    CloseDb();
    values_.clear();
    std::fprintf(stderr,
                 "voltrush: preferences file %s was damaged (%s), moved to %s, and a new one "
                 "cannot be made (%s); settings last for this run only\n",
                 Shown(file).c_str(), reason.c_str(), Shown(movedAside_).c_str(), again.c_str());
    return false;
  }
  std::fprintf(stderr, "voltrush: preferences file %s was damaged (%s); moved to %s, starting fresh\n",
               Shown(file).c_str(), reason.c_str(), Shown(movedAside_).c_str());
  return true;
}

Preferences::Attempt Preferences::TryOpen(std::string& reason) {
  std::error_code ec;
  bool exists = fs::exists(fs::symlink_status(path_, ec));
  fs::path dir = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
  if (exists) {
    // A first look through a read-only connection: a newer game's store, or one this game may
    // not write, is read without a single byte written to it.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, reason);
    Attempt a = Check(reason);
    int code = sqlite3_errcode(db_) & 0xff;
    if (a == Attempt::kFailed && (code == SQLITE_READONLY || code == SQLITE_CANTOPEN) &&
        NoLog(WithSuffix(path_, "-wal")) && !Writable(dir)) {
      // A folder we may not write holds no log index, and the file has no log to replay: read
      // the file alone, as it stands.
      CloseDb();
      rc = sqlite3_open_v2(("file:" + UriPath(path_) + "?immutable=1").c_str(), &db_,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      if (rc != SQLITE_OK) return Failure(rc, reason);
      a = Check(reason);
    }
    if (a == Attempt::kNewer) {
      LoadValues();
      return a;
    }
    if (a != Attempt::kOk) return a;
    bool fileWritable = Writable(path_), dirWritable = Writable(dir);
    if (!fileWritable || !dirWritable) {
      reason = fileWritable ? "read-only folder" : "read-only file";
      rc = LoadValues();
      return rc == SQLITE_DONE ? Attempt::kReadOnly : Failure(rc, reason);
    }
    CloseDb();
  } else if (!Writable(dir)) {
    reason = "read-only folder";
    return Attempt::kReadOnly;
  }

  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Failure(rc, reason);
  // Another copy of the game may hold the write lock for a moment.
  sqlite3_busy_timeout(db_, 2000);
  if (Attempt a = Check(reason); a != Attempt::kOk) return a;

  // WAL: a commit appends to the log, readers never block the writer, and a torn write is
  // simply ignored at the next open. synchronous=FULL syncs the log at every commit, so a
  // flushed value is on disk when Flush returns: it outlives a killed process (the kernel
  // has the bytes) and a power cut too. Flushes are rare, so the one sync each costs nothing.
  {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return Failure(rc, reason);
  }
  if (!Exec("PRAGMA synchronous=FULL")) return Failure(sqlite3_errcode(db_), reason);

  if (tables_ == 0) {
    // The values column has no declared type, so integers stay integers and texts stay texts.
    char sql[256];
    std::snprintf(sql, sizeof sql,
                  "BEGIN IMMEDIATE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; "
                  "PRAGMA application_id=%d; PRAGMA user_version=%d; COMMIT;",
                  kApplicationId, kSchemaVersion);
    if (!Exec(sql)) {
      int code = sqlite3_errcode(db_);
      Exec("ROLLBACK");
      return Failure(code, reason);
    }
  }
  if ((rc = LoadValues()) != SQLITE_DONE) return Failure(rc, reason);
  if (!Prepare()) return Failure(sqlite3_errcode(db_), reason);
  return Attempt::kOk;
}

Preferences::Attempt Preferences::Failure(int code, std::string& reason) {
  reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  return IsDamage(code) ? Attempt::kDamaged : Attempt::kFailed;
}

Preferences::Attempt Preferences::Check(std::string& reason) {
  sqlite3_extended_result_codes(db_, 1);
  long long appId = 0, version = 0;
  int rc;
  if ((rc = QueryInt(db_, "SELECT count(*) FROM sqlite_master", tables_)) != SQLITE_OK ||
      (rc = QueryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK ||
      (rc = QueryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK)
    return Failure(rc, reason);
  // A later game may change the schema in ways this one cannot read; its store is not ours to judge.
  if (appId == kApplicationId && version > kSchemaVersion) {
    reason =
        "store version " + std::to_string(version) + ", this game writes " + std::to_string(kSchemaVersion);
    return Attempt::kNewer;
  }

  // The cheap structural check: pages, free list, b-tree order; not index contents.
  {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
      sqlite3_finalize(st);
      return Failure(rc, reason);
    }
    const unsigned char* first = sqlite3_column_text(st, 0);
    std::string verdict = first ? reinterpret_cast<const char*>(first) : "";
    sqlite3_finalize(st);
    if (verdict != "ok") {
      reason = "check failed: " + verdict.substr(0, 200);
      for (char& c : reason)
        if (c == '\n' || c == '\r') c = ' ';
      return Attempt::kDamaged;
    }
  }

  if (tables_ > 0) {
    bool ours = false;
    if ((rc = OurTable(ours)) != SQLITE_OK) return Failure(rc, reason);
    if (appId != kApplicationId || version != kSchemaVersion || !ours) {
      reason = "not a preferences store";
      return Attempt::kDamaged;
    }
  }
  return Attempt::kOk;
}

int Preferences::OurTable(bool& ours) {
  long long columns = 0;
  int rc = QueryInt(db_,
                    "SELECT (SELECT count(*) FROM pragma_table_info('prefs')) * 10 + "
                    "(SELECT count(*) FROM pragma_table_info('prefs') WHERE (name = 'key' AND pk = 1) OR "
                    "(name = 'value' AND pk = 0))",
                    columns);
  ours = rc == SQLITE_OK && columns == 22;
  return rc;
}

int Preferences::LoadValues() {
  values_.clear();
  bool ours = false;
  if (tables_ == 0 || OurTable(ours) != SQLITE_OK || !ours)
    return SQLITE_DONE;  // a newer store may keep them elsewhere
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!k) continue;
    std::string key(k, size_t(sqlite3_column_bytes(st, 0)));
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER: {
        // Only ints are ever written; clamp anything wider that was put there by hand.
        sqlite3_int64 v = sqlite3_column_int64(st, 1);
        values_[key] = int(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
        break;
      }
      case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        values_[key] = std::string(t ? t : "", size_t(sqlite3_column_bytes(st, 1)));
        break;
      }
      default:
        break;  // a kind we never write reads as missing; the next write replaces it
    }
  }
  sqlite3_finalize(st);
  return rc;
}

bool Preferences::Prepare() {
  return sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                            SQLITE_PREPARE_PERSISTENT, &put_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_,
                            nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &eraseAll_, nullptr) ==
             SQLITE_OK &&
         sqlite3_prepare_v3(db_, "PRAGMA user_version", -1, SQLITE_PREPARE_PERSISTENT, &version_, nullptr) ==
             SQLITE_OK;
}

void Preferences::MoveAside() {
  std::error_code ec;
  auto present = [&](const fs::path& p) { return fs::exists(fs::symlink_status(p, ec)); };
  for (int n = 1; n < 10000; ++n) {
    std::string suffix = ".corrupt-" + std::to_string(n);
    fs::path target = WithSuffix(path_, suffix);
    bool taken = present(target);
    for (const char* c : kCompanions) taken = taken || present(WithSuffix(target, c));
    if (taken) continue;
    // The log and its index belong to the damaged file: replayed onto a fresh one they would do
    // harm, and they may hold the very values that were lost, so they go aside with it.
    bool moved = false;
    if (present(path_)) {
      fs::rename(path_, target, ec);
      if (ec) return;
      moved = true;
    }
    for (const char* c : kCompanions) {
      fs::path from = WithSuffix(path_, c);
      if (!present(from)) continue;
      fs::rename(from, WithSuffix(target, c), ec);
      if (ec) return;
      moved = true;
    }
    if (moved) movedAside_ = target;
    return;
  }
}

std::vector<Preferences::Entry> Preferences::Entries() const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    Entry e;
    e.key = key;
    if (const int* n = std::get_if<int>(&value)) {
      e.isInt = true;
      e.number = *n;
    } else {
      e.text = std::get<std::string>(value);
    }
    out.push_back(std::move(e));
  }
  return out;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (const int* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else if (std::string* s = std::get_if<std::string>(&it->second)) {
    if (*s == value) return;  // unchanged: nothing to write
    s->assign(value);         // reuses the old buffer
  } else {
    it->second = std::string(value);
  }
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Preferences::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else if (int* v = std::get_if<int>(&it->second)) {
    if (*v == value) return;
    *v = value;
  } else {
    it->second = value;
  }
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Preferences::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool Preferences::Flush() {
  if (batchDepth_ > 0) {
    flushHeld_ = true;  // the outermost batch's end does it
    return false;
  }
  if (!hasUnflushedChanges()) return true;
  if (!db_ || !put_) return false;  // Open said why, once
  bool ok = Exec("BEGIN IMMEDIATE");
  if (ok) {
    // A newer game may have taken the store over since Open; its file is not ours to write.
    long long version = -1;
    ok = sqlite3_step(version_) == SQLITE_ROW;
    if (ok) version = sqlite3_column_int64(version_, 0);
    sqlite3_reset(version_);
    if (ok && version != kSchemaVersion) {
      Exec("ROLLBACK");
      CloseDb();
      std::fprintf(stderr,
                   "voltrush: preferences file %s now holds store version %lld, not %d; it is left "
                   "untouched and changes last for this run only\n",
                   Shown(path_).c_str(), version, kSchemaVersion);
      return false;
    }
  }
  if (ok && clearAll_) {
    ok = sqlite3_step(eraseAll_) == SQLITE_DONE;
    sqlite3_reset(eraseAll_);
  }
  for (auto k = dirty_.begin(); ok && k != dirty_.end(); ++k) {
    auto it = values_.find(*k);
    sqlite3_stmt* st = it == values_.end() ? erase_ : put_;
    sqlite3_bind_text(st, 1, k->data(), int(k->size()), SQLITE_STATIC);
    if (it != values_.end()) {
      if (const int* v = std::get_if<int>(&it->second))
        sqlite3_bind_int(st, 2, *v);
      else {
        const std::string& s = std::get<std::string>(it->second);
        sqlite3_bind_text(st, 2, s.data(), int(s.size()), SQLITE_STATIC);
      }
    }
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  if (ok) ok = Exec("COMMIT");
  if (!ok) {
    // Said once while it keeps failing; a flush that works again ends the spell.
    if (!flushFailing_)
      std::fprintf(stderr, "voltrush: cannot save preferences to %s (%s); will retry\n", Shown(path_).c_str(),
                   sqlite3_errmsg(db_));
    flushFailing_ = true;
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    return false;
  }
  flushFailing_ = false;
  dirty_.clear();
  clearAll_ = false;
  return true;
}

bool Preferences::Batch::Commit() {
  if (open_) {
    open_ = false;
    --prefs_.batchDepth_;
  }
  if (prefs_.batchDepth_ > 0) return false;
  if (!prefs_.flushHeld_) return !prefs_.hasUnflushedChanges();
  prefs_.flushHeld_ = false;
  return prefs_.Flush();
}

}  // namespace vt
