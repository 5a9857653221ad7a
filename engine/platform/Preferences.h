// The game's key-value preferences: text and integer values under keys, on SQLite. Everything
// is loaded at Open and read from memory; writes are staged until Flush. Owned by the app; its World
// carries it as a service.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vt {

class Preferences {
 public:
  // File name inside the data directory.
  static constexpr const char* kFileName = "preferences.db";

  Preferences() = default;
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Opens or creates the store at file (its directories too) and loads every value. A
  // damaged file (not SQLite, failing its check, another schema, or a write-ahead log that
  // would drop committed changes) is moved aside to "<file>.corrupt-<n>" with its -wal, -shm
  // and -journal files under the same name, with one line on stderr, and an empty store takes
  // its place. A store that cannot be written (read-only file or folder) or that a newer
  // version of the game wrote is read but never written, with one line on stderr. False when
  // no writable store can be had: values then live in memory for this run and Flush returns
  // false. Reopening drops staged writes.
  bool Open(const std::filesystem::path& file);
  // Drops anything not flushed, like a crash would.
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }
  // Where the last Open put a damaged file; empty when it found none.
  const std::filesystem::path& movedAside() const { return movedAside_; }

  // A key holds an integer or a text, never both. Asking for the kind it does not hold
  // gives the default, as if the key were missing: no parsing of "12" as 12 or back.
  // Reads see staged writes.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  bool HasKey(std::string_view key) const;

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Every key with its value, staged writes included, in key order (a replay keeps the store its run
  // started from).
  struct Entry {
    std::string key;
    bool isInt = false;
    int number = 0;
    std::string text;
  };
  std::vector<Entry> Entries() const;

  // Writes what changed since the last flush in one committed transaction; once this
  // returns true the values survive the process being killed (and a power cut). On
  // failure nothing is written, the changes stay staged and a later Flush retries them.
  // Inside a Batch it commits nothing and returns false: those writes are not yet durable.
  bool Flush();
  bool hasUnflushedChanges() const { return clearAll_ || !dirty_.empty(); }

  // Holds back the flushes asked for during a group of writes (a frame's saves) and does them as
  // one when the outermost batch commits or ends: one transaction, one sync. Nothing written
  // inside is acknowledged before that commit has returned true. A batch in which nobody asked
  // for a flush commits nothing, so a store that cannot write is not retried every frame.
  // Batches nest.
  class Batch {
   public:
    explicit Batch(Preferences& prefs) : prefs_(prefs) { ++prefs.batchDepth_; }
    ~Batch() { Commit(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends the batch; the outermost one does the held-back flush. True once nothing written is
    // left unflushed (false inside an enclosing batch, or when the flush failed: the writes stay
    // staged for the next one).
    bool Commit();

   private:
    Preferences& prefs_;
    bool open_ = true;
  };
  bool inBatch() const { return batchDepth_ > 0; }

 private:
  using Value = std::variant<int, std::string>;
  enum class Attempt { kOk, kDamaged, kFailed, kReadOnly, kNewer };

  Attempt TryOpen(std::string& reason);
  // Version, structure and schema of the open file; counts its tables.
  Attempt Check(std::string& reason);
  Attempt Failure(int sqliteCode, std::string& reason);
  int OurTable(bool& ours);  // a SQLite code; ours: the prefs table has our two columns
  int LoadValues();          // SQLITE_DONE when every row was read
  bool Prepare();
  void CloseDb();
  void MoveAside();
  bool Exec(const char* sql);

  // Held while this store is open, so a second copy of the game on the same folder never takes the
  // live log it is writing for damage, nor moves the files aside under it.
  int ownerLock_ = -1;
  bool TakeOwnerLock(const std::filesystem::path& file);
  void ReleaseOwnerLock();
  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  sqlite3_stmt* version_ = nullptr;
  long long tables_ = 0;       // tables in the open file when it was checked
  bool flushFailing_ = false;  // the last flush failed and said so

  std::map<std::string, Value, std::less<>> values_;  // what the store holds, staged writes included
  std::set<std::string, std::less<>> dirty_;          // keys set or deleted since the last flush
  bool clearAll_ = false;                             // DeleteAll since the last flush
  int batchDepth_ = 0;                                // open Batch scopes
  bool flushHeld_ = false;                            // a Flush asked for inside them
};

}  // namespace vt
