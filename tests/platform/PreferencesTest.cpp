#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/platform/Preferences.h"
#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Runs SQL on the file through a connection of its own, as another program would.
void RawExec(const fs::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(h);
}

int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

class PreferencesTest : public testing::Test {
 protected:
  ScratchDir dir;
  fs::path file = dir / "nested/deeper/preferences.db";
};

TEST_F(PreferencesTest, ValuesRoundTripAcrossReopen) {
  const std::string binary("a\0b", 3);
  {
    Preferences p;
    ASSERT_TRUE(p.Open(file));
    EXPECT_TRUE(fs::exists(file));
    p.SetString("name", "Zoë 日本");
    p.SetString("empty", "");
    p.SetString("binary", binary);
    p.SetInt("coins", 1250);
    p.SetInt("low", INT_MIN);
    p.SetInt("high", INT_MAX);
    p.SetInt("gone", 5);
    p.SetInt("retyped", 3);
    p.SetString("retyped", "now text");
    p.DeleteKey("gone");
    p.DeleteKey("never-there");
    // Reads see what is staged.
    EXPECT_EQ(p.GetInt("coins"), 1250);
    EXPECT_FALSE(p.HasKey("gone"));
    ASSERT_TRUE(p.Flush());
    EXPECT_FALSE(p.hasUnflushedChanges());
  }
  Preferences p;
  ASSERT_TRUE(p.Open(file));
  EXPECT_EQ(p.GetString("name"), "Zoë 日本");
  EXPECT_TRUE(p.HasKey("empty"));
  EXPECT_EQ(p.GetString("empty", "fallback"), "");
  EXPECT_EQ(p.GetString("binary"), binary);
  EXPECT_EQ(p.GetInt("coins", -1), 1250);
  EXPECT_EQ(p.GetInt("low"), INT_MIN);
  EXPECT_EQ(p.GetInt("high"), INT_MAX);
  EXPECT_FALSE(p.HasKey("gone"));
  EXPECT_EQ(p.GetInt("gone", 77), 77);
  EXPECT_EQ(p.GetString("retyped"), "now text");
  // The other kind reads as missing: no conversion either way.
  EXPECT_EQ(p.GetInt("retyped", -9), -9);
  EXPECT_EQ(p.GetString("coins", "def"), "def");
  EXPECT_EQ(p.GetInt("missing", 4), 4);
  EXPECT_EQ(p.GetString("missing", "x"), "x");
}

TEST_F(PreferencesTest, OnlyFlushedValuesSurviveReopen) {
  {
    Preferences p;
    ASSERT_TRUE(p.Open(file));
    p.SetInt("kept", 1);
    ASSERT_TRUE(p.Flush());
    p.SetInt("kept", 2);    // staged over a flushed value
    p.SetInt("staged", 3);  // never flushed
    p.DeleteKey("kept");
    EXPECT_TRUE(p.hasUnflushedChanges());
  }  // closed without Flush, as a crash would
  Preferences p;
  ASSERT_TRUE(p.Open(file));
  EXPECT_EQ(p.GetInt("kept"), 1);
  EXPECT_FALSE(p.HasKey("staged"));
}

TEST_F(PreferencesTest, BatchCommitsItsWritesTogetherWhenTheOutermostEnds) {
  Preferences p;
  ASSERT_TRUE(p.Open(file));
  auto onDisk = [&](const char* key) {
    Preferences other;  // another connection sees only what is committed
    return other.Open(file) && other.HasKey(key);
  };
  {
    Preferences::Batch frame(p);
    EXPECT_TRUE(p.inBatch());
    p.SetInt("coins", 5);
    EXPECT_FALSE(p.Flush()) << "held back, so not acknowledged";
    {
      Preferences::Batch inner(p);
      p.SetString("copy", "x");
      EXPECT_FALSE(inner.Commit()) << "the frame's batch still holds it";
    }
    EXPECT_FALSE(onDisk("coins"));
    EXPECT_FALSE(onDisk("copy"));
    EXPECT_TRUE(frame.Commit());
    EXPECT_FALSE(p.inBatch());
    EXPECT_TRUE(onDisk("coins"));
    EXPECT_TRUE(onDisk("copy"));
    EXPECT_TRUE(frame.Commit()) << "committed once; nothing is left to acknowledge";
  }
  p.SetInt("coins", 6);
  EXPECT_TRUE(p.Flush()) << "outside a batch a flush commits at once";
  {
    Preferences::Batch frame(p);
    p.SetInt("coins", 7);
    p.Flush();
  }  // the end of the scope commits too
  {
    Preferences::Batch frame(p);
    p.SetInt("staged", 8);  // nobody asked for a flush: it stays staged, as outside a batch
    EXPECT_FALSE(frame.Commit());
  }
  Preferences other;
  ASSERT_TRUE(other.Open(file));
  EXPECT_EQ(other.GetInt("coins"), 7);
  EXPECT_FALSE(other.HasKey("staged"));
}

TEST_F(PreferencesTest, ABatchRetriesAFailedFlushOnlyWhenAskedAgain) {
  Preferences p;
  ASSERT_TRUE(p.Open(file));
  RawExec(file, "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'full'); END");
  testing::internal::CaptureStderr();
  {
    Preferences::Batch frame(p);
    p.SetInt("coins", 5);
    p.Flush();
    EXPECT_FALSE(frame.Commit());
  }
  for (int frame = 0; frame < 3; ++frame) Preferences::Batch idle(p);  // frames with no saves
  EXPECT_EQ(Lines(testing::internal::GetCapturedStderr()), 1) << "one try, one line";
  EXPECT_TRUE(p.hasUnflushedChanges());
  RawExec(file, "DROP TRIGGER refuse");
  EXPECT_TRUE(p.Flush()) << "the next save's flush takes the staged write along";
}

TEST_F(PreferencesTest, DeleteAllClearsTheFileButKeepsLaterWrites) {
  {
    Preferences p;
    ASSERT_TRUE(p.Open(file));
    p.SetInt("a", 1);
    p.SetString("b", "two");
    ASSERT_TRUE(p.Flush());
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("a"));
    p.SetInt("c", 3);
    ASSERT_TRUE(p.Flush());
  }
  Preferences p;
  ASSERT_TRUE(p.Open(file));
  EXPECT_FALSE(p.HasKey("a"));
  EXPECT_FALSE(p.HasKey("b"));
  EXPECT_EQ(p.GetInt("c"), 3);
}

TEST_F(PreferencesTest, FlushWritesOnlyWhatChanged) {
  Preferences p;
  ASSERT_TRUE(p.Open(file));
  p.SetInt("mine", 1);
  p.SetInt("theirs", 1);
  ASSERT_TRUE(p.Flush());
  // Someone else changes a row the store did not touch since; a flush must not undo it.
  RawExec(file, "UPDATE prefs SET value = 99 WHERE key = 'theirs'");
  p.SetInt("theirs", 1);  // same value as held: not a change
  p.SetInt("mine", 2);
  ASSERT_TRUE(p.Flush());
  p.Close();
  ASSERT_TRUE(p.Open(file));
  EXPECT_EQ(p.GetInt("mine"), 2);
  EXPECT_EQ(p.GetInt("theirs"), 99);
}

TEST_F(PreferencesTest, FlushedValueSurvivesSigkillRightAfterFlush) {
  {
    Preferences p;
    ASSERT_TRUE(p.Open(file));
    p.SetInt("before", 1);
    ASSERT_TRUE(p.Flush());
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Preferences p;
    if (!p.Open(file)) _exit(2);
    p.SetInt("score", 31337);
    p.SetString("name", "killed");
    p.DeleteKey("before");
    if (!p.Flush()) _exit(3);
    p.SetInt("score", 0);  // staged only: must not appear
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exit " << WEXITSTATUS(status);

  Preferences p;
  ASSERT_TRUE(p.Open(file));
  EXPECT_EQ(p.GetInt("score"), 31337);
  EXPECT_EQ(p.GetString("name"), "killed");
  EXPECT_FALSE(p.HasKey("before"));
  EXPECT_TRUE(p.movedAside().empty());
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> damage;
};

void FillThenTruncate(const fs::path& file) {
  {
    Preferences p;
    ASSERT_TRUE(p.Open(file));
    for (int i = 0; i < 400; ++i)
      p.SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
    ASSERT_TRUE(p.Flush());
  }  // the last close folds the log into the file
  ASSERT_FALSE(fs::exists(file.string() + "-wal"));
  fs::resize_file(file, fs::file_size(file) / 2);
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideAndAFreshStoreOpens) {
  const DamageCase cases[] = {
      {"garbage", [](const fs::path& f) { WriteFile(f, std::string(5000, 'x') + "not a database"); }},
      {"truncated", FillThenTruncate},
      {"header only", [](const fs::path& f) { WriteFile(f, std::string("SQLite format 3\0", 16)); }},
      {"foreign schema",
       [](const fs::path& f) { RawExec(f, "CREATE TABLE scores(id INTEGER PRIMARY KEY, points INTEGER)"); }},
      {"our table name, other columns",
       [](const fs::path& f) {
         RawExec(
             f,
             "CREATE TABLE prefs(k TEXT, v TEXT); PRAGMA application_id=1448366162; PRAGMA user_version=1");
       }},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir d;
    fs::path f = d / "preferences.db";
    c.damage(f);
    if (testing::Test::HasFatalFailure()) return;
    const std::string damaged = ReadFile(f);

    Preferences p;
    testing::internal::CaptureStderr();
    bool opened = p.Open(f);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened);
    EXPECT_EQ(Lines(log), 1) << log;
    EXPECT_FALSE(p.HasKey("key1"));
    EXPECT_EQ(p.movedAside(), d / "preferences.db.corrupt-1");
    EXPECT_EQ(ReadFile(p.movedAside()), damaged);

    // The fresh store works and lasts.
    p.SetInt("fresh", 1);
    ASSERT_TRUE(p.Flush());
    p.Close();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(p.Open(f));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(p.GetInt("fresh"), 1);
    EXPECT_TRUE(p.movedAside().empty());
  }
}

TEST_F(PreferencesTest, SecondDamageTakesTheNextFreeName) {
  fs::create_directories(file.parent_path());
  WriteFile(file, "first garbage");
  Preferences p;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(p.Open(file));
  p.Close();
  WriteFile(file, "second garbage");
  ASSERT_TRUE(p.Open(file));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadFile(file.string() + ".corrupt-1"), "first garbage");
  EXPECT_EQ(ReadFile(file.string() + ".corrupt-2"), "second garbage");
}

TEST_F(PreferencesTest, UnusablePathKeepsValuesInMemoryWithoutCrashing) {
  fs::create_directories(file);  // a directory where the file should be
  Preferences p;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(p.Open(file));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(log), 1) << log;
  EXPECT_TRUE(fs::is_directory(file));  // not moved aside: it is not a damaged store
  EXPECT_TRUE(p.movedAside().empty());

  p.SetInt("coins", 5);
  EXPECT_EQ(p.GetInt("coins"), 5);
  EXPECT_FALSE(p.Flush());
  EXPECT_TRUE(p.hasUnflushedChanges());

  Preferences none;  // never opened
  none.SetString("k", "v");
  EXPECT_EQ(none.GetString("k"), "v");
  EXPECT_FALSE(none.Flush());
}

// A store as a killed game leaves it: three flushes still in the write-ahead log. With
// `restarted`, those were folded into the file and one more flush began the log again from its
// start, leaving the older frames behind it, as a long session does.
void CrashImage(const fs::path& file, bool restarted = false) {
  ScratchDir live;
  fs::path running = live / "preferences.db";
  Preferences p;
  ASSERT_TRUE(p.Open(running));
  for (int i = 0; i < 3; ++i) {
    p.SetInt("coins", 100 * (i + 1));
    p.SetString("name" + std::to_string(i), std::string(300, char('a' + i)));
    ASSERT_TRUE(p.Flush());
  }
  if (restarted) {
    RawExec(running, "PRAGMA wal_checkpoint(PASSIVE)");
    p.SetInt("coins", 400);
    ASSERT_TRUE(p.Flush());
  }
  fs::copy_file(running, file);
  fs::copy_file(running.string() + "-wal", file.string() + "-wal");
  fs::copy_file(running.string() + "-shm", file.string() + "-shm");
}

void FlipByte(const fs::path& p, size_t at) {
  std::string bytes = ReadFile(p);
  ASSERT_LT(at, bytes.size());
  bytes[at] = char(bytes[at] ^ 0x5a);
  WriteFile(p, bytes);
}

constexpr size_t kLogHeader = 32, kFrame = 24 + 4096;

TEST_F(PreferencesTest, ADamagedLogIsReportedAndSetAsideWithItsFile) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& wal)> damage;
    bool damaged;
    int coins;  // what an undamaged log gives
    bool restarted = false;
  };
  const Case cases[] = {
      {"intact", [](const fs::path&) {}, false, 300},
      {"begun again over older frames", [](const fs::path&) {}, false, 400, true},
      // A crash in the middle of the last write: only that write is dropped, as SQLite means to.
      {"torn tail", [](const fs::path& w) { fs::resize_file(w, fs::file_size(w) - 100); }, false, 200},
      {"bad header", [](const fs::path& w) { FlipByte(w, 9); }, true, 0},
      {"first frame's page", [](const fs::path& w) { FlipByte(w, kLogHeader + 24 + 50); }, true, 0},
      {"first frame's checksum", [](const fs::path& w) { FlipByte(w, kLogHeader + 17); }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir d;
    fs::path f = d / "preferences.db", wal = d / "preferences.db-wal";
    CrashImage(f, c.restarted);
    if (HasFatalFailure()) return;
    ASSERT_GT(fs::file_size(wal), kLogHeader + 3 * kFrame);
    c.damage(wal);
    const std::string mainBytes = ReadFile(f), logBytes = ReadFile(wal);

    Preferences p;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(p.Open(f));
    std::string log = testing::internal::GetCapturedStderr();
    if (!c.damaged) {
      EXPECT_EQ(log, "");
      EXPECT_EQ(p.GetInt("coins"), c.coins);
      EXPECT_TRUE(p.movedAside().empty());
      continue;
    }
    EXPECT_EQ(Lines(log), 1) << log;
    EXPECT_NE(log.find("write-ahead log"), std::string::npos) << log;
    EXPECT_FALSE(p.HasKey("coins"));
    // The file, its log and the log's index go aside under one name, as they were.
    EXPECT_EQ(p.movedAside(), d / "preferences.db.corrupt-1");
    EXPECT_EQ(ReadFile(d / "preferences.db.corrupt-1"), mainBytes);
    EXPECT_EQ(ReadFile(d / "preferences.db.corrupt-1-wal"), logBytes);
    EXPECT_TRUE(fs::exists(d / "preferences.db.corrupt-1-shm"));
    p.SetInt("fresh", 1);
    EXPECT_TRUE(p.Flush());
  }
}

// A second copy of the game on the same folder reads a log that the first is writing: what it sees
// half written there is not damage, and it must never move the live files aside.
TEST_F(PreferencesTest, AStoreInUseByAnotherCopyIsNeverSetAside) {
  ScratchDir d;
  fs::path f = d / "preferences.db", wal = d / "preferences.db-wal";
  CrashImage(f);
  if (HasFatalFailure()) return;
  Preferences first;
  ASSERT_TRUE(first.Open(f));
  FlipByte(wal, 9);  // as a reader racing the writer might see the log

  Preferences second;
  testing::internal::CaptureStderr();
  second.Open(f);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(second.movedAside().empty());
  EXPECT_TRUE(fs::exists(f));
  EXPECT_TRUE(fs::exists(wal));
  second.Close();

  // Once the first copy has gone, damage is the store's own and is set aside as ever.
  first.Close();
  for (const char* name : {"preferences.db", "preferences.db-wal", "preferences.db-shm"})
    fs::remove(d / name);
  CrashImage(f);
  if (HasFatalFailure()) return;
  FlipByte(wal, 9);
  Preferences third;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(third.Open(f));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(third.movedAside(), d / "preferences.db.corrupt-1") << log;
}

// What a store showed to a program that could not write it: its run, on the record.
struct Visit {
  bool opened = false;
  int coins = -1;
  bool flushed = false;
  std::string log;
};

// Opens the store in a child process and tries to change it twice. As root, the child runs as
// nobody, so file modes mean what they mean to a player.
Visit VisitAsPlayer(const fs::path& file, const fs::path& owned) {
  if (geteuid() == 0) {
    for (const auto& e : fs::recursive_directory_iterator(owned)) (void)chown(e.path().c_str(), 65534, 65534);
    (void)chown(owned.c_str(), 65534, 65534);
  }
  fs::path logFile = fs::temp_directory_path() / ("vt-visit-" + std::to_string(getpid()) + ".log");
  fs::path resultFile = logFile.string() + ".result";
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) _exit(4);
    dup2(fd, 2);
    Preferences p;
    bool opened = p.Open(file);
    int coins = p.GetInt("coins", -1);
    p.SetInt("coins", 999);
    bool flushed = p.Flush();
    p.SetInt("coins", 998);
    flushed = p.Flush() || flushed;
    FILE* out = std::fopen(resultFile.c_str(), "w");
    if (!out) _exit(5);
    std::fprintf(out, "%d %d %d", int(opened), coins, int(flushed));
    std::fclose(out);
    _exit(0);
  }
  Visit v;
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::istringstream in(ReadFile(resultFile));
  int opened = 0, flushed = 0;
  in >> opened >> v.coins >> flushed;
  v.opened = opened;
  v.flushed = flushed;
  v.log = ReadFile(logFile);
  fs::remove(logFile);
  fs::remove(resultFile);
  return v;
}

void StoreWithCoins(const fs::path& file, int coins) {
  Preferences p;
  ASSERT_TRUE(p.Open(file));
  p.SetInt("coins", coins);
  ASSERT_TRUE(p.Flush());
}

TEST_F(PreferencesTest, AStoreThatCannotBeWrittenIsReadAndSaysSoOnce) {
  struct Case {
    const char* name;
    bool store;  // a store exists before the visit
    fs::perms fileMode, dirMode;
    const char* says;
  };
  const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write, r = fs::perms::owner_read,
                  x = fs::perms::owner_exec;
  const Case cases[] = {
      {"read-only file", true, r, rw | x, "read-only file"},
      {"read-only folder", true, rw, r | x, "read-only folder"},
      {"read-only folder, no store yet", false, rw, r | x, "read-only folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir d;
    fs::permissions(d.path(), fs::perms::all);  // so a player account can reach the folder inside
    fs::path folder = d / "store", f = folder / "preferences.db";
    fs::create_directories(folder);
    if (c.store) StoreWithCoins(f, 1250);
    const std::string before = c.store ? ReadFile(f) : "";
    if (c.store) fs::permissions(f, c.fileMode);
    fs::permissions(folder, c.dirMode);

    Visit v = VisitAsPlayer(f, folder);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_FALSE(v.opened);
    EXPECT_EQ(v.coins, c.store ? 1250 : -1) << "values are read even when they cannot be written";
    EXPECT_FALSE(v.flushed);
    EXPECT_EQ(Lines(v.log), 1) << v.log;
    EXPECT_NE(v.log.find(c.says), std::string::npos) << v.log;
    if (c.store) {
      EXPECT_EQ(ReadFile(f), before);
    }
    EXPECT_FALSE(fs::exists(f.string() + ".corrupt-1"));
  }
}

TEST_F(PreferencesTest, ANewerGamesStoreIsReadButNeverWrittenOrSetAside) {
  StoreWithCoins(file, 1250);
  RawExec(file, "PRAGMA user_version = 2");
  const std::string before = ReadFile(file);
  {
    Preferences p;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.Open(file));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(log), 1) << log;
    EXPECT_NE(log.find("newer version"), std::string::npos) << log;
    EXPECT_EQ(p.GetInt("coins"), 1250);
    EXPECT_TRUE(p.movedAside().empty());
    p.SetInt("coins", 5);
    EXPECT_FALSE(p.Flush());
  }
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));

  // A layout this game does not know: still not damage, still untouched.
  ScratchDir d;
  fs::path other = d / "preferences.db";
  RawExec(other, "CREATE TABLE settings(k, v); PRAGMA application_id = 1448366162; PRAGMA user_version = 7");
  const std::string otherBefore = ReadFile(other);
  Preferences q;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(q.Open(other));
  EXPECT_EQ(Lines(testing::internal::GetCapturedStderr()), 1);
  q.Close();
  EXPECT_EQ(ReadFile(other), otherBefore);
  EXPECT_FALSE(fs::exists(other.string() + ".corrupt-1"));
}

TEST_F(PreferencesTest, AFlushNeverWritesOverANewerGamesStore) {
  Preferences p;
  ASSERT_TRUE(p.Open(file));
  p.SetInt("coins", 1);
  ASSERT_TRUE(p.Flush());
  RawExec(file, "PRAGMA user_version = 2");  // a newer game took the store over meanwhile
  p.SetInt("coins", 2);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(p.Flush());
  EXPECT_FALSE(p.Flush());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(log), 1) << log;
  p.Close();
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = 'coins'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 1);
  sqlite3_finalize(st);
  sqlite3_close(h);
}

}  // namespace
}  // namespace vt
