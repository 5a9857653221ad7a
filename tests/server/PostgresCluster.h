// A private PostgreSQL server for one test process: initdb in a temporary directory, listening only
// on a Unix socket there, run as an unprivileged user when the tests run as root. Owned by the
// test suite that starts it; stopped and removed when it goes.
#pragma once

#include <glob.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ServerTestText.h"
#include "tests/platform/ScratchDir.h"

namespace vt::server {

class PostgresCluster {
 public:
  // The directory of initdb and pg_ctl, or "" when PostgreSQL is not installed.
  static std::string FindBinaries() {
    glob_t found{};
    std::string dir;
    if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
      dir = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path().string();
    globfree(&found);
    return dir;
  }

  PostgresCluster() {
    bin_ = FindBinaries();
    if (bin_.empty()) return;
    if (geteuid() == 0) {
      // The server refuses to run as root: hand the directory to its own account, or to nobody.
      for (const char* name : {"postgres", "nobody"}) {
        if (passwd* pw = getpwnam(name)) {
          user_ = name;
          if (chown(dir_.path().c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
          break;
        }
      }
    }
    std::string data = (dir_ / "data").string(), log = (dir_ / "log").string();
    if (!Run({bin_ + "/initdb", "-D", data, "-A", "trust", "-U", "voltrush", "-E", "UTF8", "--no-sync",
              "--locale=C"}))
      return;
    std::string options = "-k " + dir_.path().string() +
                          " -c listen_addresses='' -c fsync=off -c shared_buffers=16MB -c max_connections=60";
    started_ = Run({bin_ + "/pg_ctl", "-D", data, "-l", log, "-o", options, "-w", "-t", "60", "start"});
  }

  ~PostgresCluster() {
    if (started_) Run({bin_ + "/pg_ctl", "-D", (dir_ / "data").string(), "-m", "immediate", "-w", "stop"});
  }

  bool started() const { return started_; }
  std::string log() const {
    std::ifstream in(dir_ / "log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The address of a database in this cluster.
  std::string Address(const std::string& database) const {
    return "postgresql://voltrush@/" + database + "?host=" + dir_.path().string();
  }

 private:
  // Runs argv (as the cluster's user when there is one) and says whether it exited 0.
  bool Run(std::vector<std::string> argv) const {
    if (!user_.empty()) argv.insert(argv.begin(), {"runuser", "-u", user_, "--"});
    pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      std::FILE* out = std::fopen((dir_ / "commands.log").c_str(), "a");
      if (out) {
        dup2(fileno(out), 1);
        dup2(fileno(out), 2);
      }
      if (chdir(dir_.path().c_str()) != 0) _exit(126);
      execvp(args[0], args.data());
      _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  ScratchDir dir_;
  std::string bin_, user_;
  bool started_ = false;
};

}  // namespace vt::server
