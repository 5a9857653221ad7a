// The voltrush-server program itself: flags, the port line, a real exchange, a clean stop.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ServerTestText.h"
#include "tests/platform/ScratchDir.h"

namespace vt::server {
namespace {

// A launched server and the read end of its output. The test must close out and Wait for pid; pid
// is -1 when the launch failed.
struct Program {
  pid_t pid = -1;
  std::FILE* out = nullptr;
};

Program Launch(const std::vector<std::string>& flags) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    // Standard output and errors share one pipe, so the port line and any complaint are read from
    // the same place.
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    std::vector<std::string> argv{VT_SERVER_BINARY};
    argv.insert(argv.end(), flags.begin(), flags.end());
    std::vector<char*> args;
    // These pointers lead into argv's strings, so argv must not change before execv.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    // _exit leaves the forked copy without running the test process's own exit handlers.
    _exit(127);
  }
  // While the parent held a write end, reading would not reach end of file after the program
  // exits.
  close(pipeFds[1]);
  return {pid, fdopen(pipeFds[0], "r")};
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal gives -1, which no expected exit code equals.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, ServesOnTheAnnouncedPortAndStopsOnSigterm) {
  ScratchDir dir;
  const std::string db = (dir / "scores.db").string();
  // Port 0 lets the system pick a free port, which the test then learns from the first line; --now
  // pins the clock to 2026-01-01 00:00 UTC.
  Program p = Launch({"--port", "0", "--db", "sqlite:" + db, "--now", "1767225600"});
  ASSERT_GT(p.pid, 0);
  char line[256] = {};
  // Blocks until the line is written, so the client does not connect too early.
  ASSERT_TRUE(std::fgets(line, sizeof line, p.out));
  int port = 0;
  ASSERT_EQ(std::sscanf(line, "voltrush-server: listening on 127.0.0.1:%d", &port), 1) << line;
  httplib::Client client("127.0.0.1", port);
  auto res = client.Post("/Quillomat/Kestrune/GetMissions.php", "table=MissionsTarvo",
                         "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_NE(res->body.find(";2026-01-01;"), std::string::npos) << res->body;  // the pinned clock's day
  kill(p.pid, SIGTERM);
  EXPECT_EQ(Wait(p.pid), 0);
  std::fclose(p.out);
  // The hash key was made beside the database, for the owner's eyes only.
  auto perms = std::filesystem::status(db + ".key").permissions();
  // Compares the whole mask, so a single group or other bit fails the check.
  EXPECT_EQ(perms & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(Program, RefusesWhatItCannotServe) {
  ScratchDir dir;
  WriteFile(dir / "missions.json", "{}");
  WriteFile(dir / "challenges.json", "{}");
  WriteFile(dir / "secret", "0123456789abcdef0123\n");
  // Code 2 goes with a wrong or missing flag, 1 with a value that is refused when the server is
  // set up from it.
  struct Case {
    std::vector<std::string> flags;
    int exit;
    std::string says;
  } cases[] = {
      {{"--db", "postgresql://nobody@/none"}, 2, "--key-file"},
      {{"--db", "mysql://x", "--key-file", (dir / "secret").string()}, 1, "unknown database"},
      {{"--port", "70000"}, 2, "--port"},
      {{"--db", "sqlite:" + (dir / "a.db").string(), "--tables", dir.path().string()}, 1, "daily tables"},
      {{"--db", "sqlite:" + (dir / "b.db").string(), "--store-url", "file:///etc"}, 1, "store address"},
      {{"--colour"}, 2, "usage"},
  };
  for (const auto& c : cases) {
    Program p = Launch(c.flags);
    // Output is read to its end before Wait, since a program blocked on a full pipe would not
    // exit.
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p.out)) text += buffer;
    std::fclose(p.out);
    EXPECT_EQ(Wait(p.pid), c.exit) << c.flags[0] << ": " << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vt::server
