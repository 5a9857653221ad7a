#include "engine/platform/Preferences.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <system_error>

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

fs::path WithSuffix(const fs::path& p, const char* suffix) {
  fs::path r = p;
  r += suffix;
  return r;
}

}  // namespace

Preferences::~Preferences() { Close(); }

void Preferences::Close() {
  CloseDb();
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
}

void Preferences::CloseDb() {
  sqlite3_finalize(put_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(eraseAll_);
  put_ = erase_ = eraseAll_ = nullptr;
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
  if (file.empty()) {
    std::fprintf(stderr, "voltrush: no preferences file given; settings last for this run only\n");
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  std::string reason;
  Attempt a = TryOpen(reason);
  if (a == Attempt::kDamaged) {
    CloseDb();
    values_.clear();
    MoveAside();
    if (movedAside_.empty()) {
      std::fprintf(stderr,
                   "voltrush: preferences file %s is damaged (%s) and cannot be moved aside; "
                   "settings last for this run only\n",
                   file.c_str(), reason.c_str());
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
                   file.c_str(), reason.c_str(), movedAside_.c_str(), again.c_str());
      return false;
    }
    std::fprintf(stderr, "voltrush: preferences file %s was damaged (%s); moved to %s, starting fresh\n",
                 file.c_str(), reason.c_str(), movedAside_.c_str());
    return true;
  }
  if (a == Attempt::kFailed) {
    CloseDb();
    values_.clear();
    std::fprintf(stderr, "voltrush: cannot open preferences file %s (%s); settings last for this run only\n",
                 file.c_str(), reason.c_str());
    return false;
  }
  return true;
}

Preferences::Attempt Preferences::TryOpen(std::string& reason) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return IsDamage(code) ? Attempt::kDamaged : Attempt::kFailed;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // Another copy of the game may hold the write lock for a moment.
  sqlite3_busy_timeout(db_, 2000);

  // The cheap structural check: pages, free list, b-tree order; not index contents.
  {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const unsigned char* first = sqlite3_column_text(st, 0);
      std::string verdict = first ? reinterpret_cast<const char*>(first) : "";
      sqlite3_finalize(st);
      if (verdict != "ok") {
        reason = "check failed: " + verdict;
        return Attempt::kDamaged;
      }
    } else {
      sqlite3_finalize(st);
      return fail(rc);
    }
  }

  long long tables = 0, appId = 0, version = 0;
  if ((rc = QueryInt(db_, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK ||
      (rc = QueryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK ||
      (rc = QueryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK)
    return fail(rc);

  if (tables > 0) {
    long long columns = 0;
    rc = QueryInt(db_,
                  "SELECT (SELECT count(*) FROM pragma_table_info('prefs')) * 10 + "
                  "(SELECT count(*) FROM pragma_table_info('prefs') WHERE (name = 'key' AND pk = 1) OR "
                  "(name = 'value' AND pk = 0))",
                  columns);
    if (rc != SQLITE_OK) return fail(rc);
    if (appId != kApplicationId || version != kSchemaVersion || columns != 22) {
      reason = "not a preferences store";
      return Attempt::kDamaged;
    }
  }

  // WAL: a commit appends to the log, readers never block the writer, and a torn write is
  // simply ignored at the next open. synchronous=FULL syncs the log at every commit, so a
  // flushed value is on disk when Flush returns: it outlives a killed process (the kernel
  // has the bytes) and a power cut too. Flushes are rare, so the one sync each costs nothing.
  {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return fail(rc);
  }
  if (!Exec("PRAGMA synchronous=FULL")) return fail(sqlite3_errcode(db_));

  if (tables == 0) {
    // The values column has no declared type, so integers stay integers and texts stay texts.
    char sql[256];
    std::snprintf(sql, sizeof sql,
                  "BEGIN IMMEDIATE; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; "
                  "PRAGMA application_id=%d; PRAGMA user_version=%d; COMMIT;",
                  kApplicationId, kSchemaVersion);
    if (!Exec(sql)) {
      int code = sqlite3_errcode(db_);
      Exec("ROLLBACK");
      return fail(code);
    }
  }

  {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr);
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
    if (rc != SQLITE_DONE) return fail(rc);
  }

  if (!Prepare()) return fail(sqlite3_errcode(db_));
  return Attempt::kOk;
}

bool Preferences::Prepare() {
  return sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                            SQLITE_PREPARE_PERSISTENT, &put_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_,
                            nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &eraseAll_, nullptr) ==
             SQLITE_OK;
}

void Preferences::MoveAside() {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    fs::path target = path_;
    target += ".corrupt-" + std::to_string(n);
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    fs::rename(path_, target, ec);
    if (ec) return;
    movedAside_ = target;
    // The log belongs to the damaged file; replayed onto a fresh one it would do harm.
    fs::path wal = WithSuffix(path_, "-wal");
    if (fs::exists(fs::symlink_status(wal, ec))) fs::rename(wal, WithSuffix(target, "-wal"), ec);
    fs::remove(WithSuffix(path_, "-shm"), ec);
    fs::path journal = WithSuffix(path_, "-journal");
    if (fs::exists(fs::symlink_status(journal, ec))) fs::rename(journal, WithSuffix(target, "-journal"), ec);
    return;
  }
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
  if (!db_) return false;
  bool ok = Exec("BEGIN IMMEDIATE");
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
    std::fprintf(stderr, "voltrush: cannot save preferences to %s (%s); will retry\n", path_.c_str(),
                 sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    return false;
  }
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
