// voltrush-server: the game's online service on one port, over SQLite (default) or PostgreSQL.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "server/GameServer.h"
#include "server/PlayerKey.h"
#include "server/SqlConnection.h"

namespace {

const char* kUsage = R"(usage: voltrush-server [options]
  --port N               port to listen on (default 8080; 0 takes a free one)
  --host ADDR            address to listen on (default 127.0.0.1; 0.0.0.0 for every network)
  --db sqlite:FILE       the SQLite database (default sqlite:voltrush-server.db)
  --db postgresql://...  a PostgreSQL database that several servers may share
  --key-file FILE        secret of the device-id hash (default for SQLite: FILE.key beside the
                         database, made on first start; required for PostgreSQL)
  --tables DIR           folder of missions.json and challenges.json (default: the shipped ones)
  --store-url URL        the store address the game opens from its rating dialog
  --bundle-version N     the content bundle's version (default 0)
  --bundle FILE          the content bundle to serve
  --threads N            database connections, four request threads each (default 8)
  --max-score-rate N     points a run can gain per second (default 50000)
  --max-run-seconds N    longest run a first post may claim (default 3600)
  --posts-per-minute N   score posts and claims per address (default 30, burst 20)
  --likes-per-minute N   likes per address (default 30, burst 20)
  --now UNIX_SECONDS     pin the server's clock (tests)
  --help
)";

// Accepts text only if strtoll consumes all of it: "80" passes, "80x" and "" do not. A number too
// large for the type comes back as its limit and is left to the caller's range check.
bool Number(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end && *end == '\0' && end != text;
}

}  // namespace

// Reads the flags into the config, blocks the stop signals, settles the secret and then runs the
// server until it stops. Returns 2 for a mistake on the command line and 1 when the server cannot
// start or an exception ends it.
int main(int argc, char** argv) {
  vt::server::ServerConfig config;
  config.tablesDir = VT_TABLES_DIR;
  std::string host = "127.0.0.1", keyFile;
  long long port = 8080;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--help") {
      std::cout << kUsage;
      return 0;
    }
    // Every flag but --help takes a value, so this comes before the name is looked at; an unknown
    // flag in last place is reported as lacking a value.
    if (i + 1 >= argc) {
      std::cerr << "voltrush-server: " << flag << " needs a value\n" << kUsage;
      return 2;
    }
    const char* value = argv[++i];
    long long n = 0;
    // Tried for every flag, but the result counts only where needNumber is called; text flags
    // ignore it.
    bool numeric = Number(value, n);
    auto needNumber = [&](long long lo, long long hi) {
      if (!numeric || n < lo || n > hi) {
        std::cerr << "voltrush-server: " << flag << " takes a number from " << lo << " to " << hi << "\n";
        std::exit(2);
      }
    };
    if (flag == "--port") {
      needNumber(0, 65535);
      port = n;
    } else if (flag == "--host") {
      host = value;
    } else if (flag == "--db") {
      config.database = value;
    } else if (flag == "--key-file") {
      keyFile = value;
    } else if (flag == "--tables") {
      config.tablesDir = value;
    } else if (flag == "--store-url") {
      config.storeAddress = value;
    } else if (flag == "--bundle-version") {
      needNumber(0, 1LL << 31);
      config.bundleVersion = n;
    } else if (flag == "--bundle") {
      config.bundleFile = value;
    } else if (flag == "--threads") {
      needNumber(1, 256);
      config.threads = static_cast<size_t>(n);
    } else if (flag == "--max-score-rate") {
      needNumber(1, 1LL << 40);
      config.plausibility.maxPointsPerSecond = n;
    } else if (flag == "--max-run-seconds") {
      needNumber(1, 1LL << 20);
      config.plausibility.maxRunSeconds = n;
    } else if (flag == "--posts-per-minute") {
      needNumber(1, 1000000000);
      config.postsPerMinute = static_cast<double>(n);
    } else if (flag == "--likes-per-minute") {
      needNumber(1, 1000000000);
      config.likesPerMinute = static_cast<double>(n);
    } else if (flag == "--now") {
      needNumber(0, 1LL << 40);
      // Copies n, because the clock is called long after this turn of the loop has ended.
      config.clock = [n] { return static_cast<int64_t>(n); };
    } else {
      std::cerr << "voltrush-server: unknown flag " << flag << "\n" << kUsage;
      return 2;
    }
  }

  // Ctrl-C and SIGTERM stop the server; a thread of its own waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before any thread starts: new threads inherit the mask, and sigwait needs the
  // signals blocked. A thread with them unblocked could take the signal and end the process
  // without Stop.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection that the client has closed then returns an error instead of killing
  // the process.
  signal(SIGPIPE, SIG_IGN);

  try {
    bool sqlite = config.database.starts_with("sqlite:");
    if (keyFile.empty()) {
      if (!sqlite) {
        std::cerr << "voltrush-server: a shared database needs --key-file (the same file for every server)\n";
        return 2;
      }
      // For example, sqlite:voltrush-server.db gives voltrush-server.db.key.
      keyFile = config.database.substr(7) + ".key";
    }
    // Only SQLite may create the secret. Servers that share a PostgreSQL database must hash alike,
    // and one that made its own secret would not find the players' rows.
    config.hashSecret = vt::server::PlayerKey::LoadSecret(keyFile, sqlite);
    // The config is moved from here on, so anything needed from it must be read earlier.
    vt::server::GameServer server(std::move(config));
    int bound = server.Bind(host, static_cast<int>(port));
    if (bound < 0) {
      std::cerr << "voltrush-server: cannot listen on " << host << ":" << port << "\n";
      return 1;
    }
    // Prints the bound port rather than the requested one, which is 0 when the system is to
    // choose.
    std::printf("voltrush-server: listening on %s:%d\n", host.c_str(), bound);
    // Output to a pipe or file is buffered, so without the flush a waiting parent process would
    // not see the line yet.
    std::fflush(stdout);
    // An ordinary thread calls Stop, which a signal handler could not safely do with its locks and
    // allocations.
    std::thread stopper([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.Stop();
    });
    server.Run();
    // Run also ends when listening fails; wake the waiting thread then.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  } catch (const std::exception& e) {
    std::cerr << "voltrush-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
