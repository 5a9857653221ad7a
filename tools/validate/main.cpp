// voltrush-validate: checks the track content and prints one line per problem; exit 1 on any.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/validate/TrackValidator.h"

// Runs the validator once over the content folder, with problems and totals going to stdout and a
// bad argument ending the program with 2 before any check.
int main(int argc, char** argv) {
  std::string dir = VT_CONTENT_DIR;
  for (int i = 1; i < argc; ++i) {
    // With no value after it, --content fails this test and falls through to the unknown argument
    // branch.
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(
          "usage: voltrush-validate [--content DIR]\n"
          "Checks the segment prefabs in DIR/terrains and the scenes in DIR/scenes.\n");
      return 0;
    } else {
      std::fprintf(stderr, "voltrush-validate: unknown argument %s (try --help)\n", argv[i]);
      return 2;
    }
  }
  vt::TrackValidator::Report r = vt::TrackValidator::Run(dir);
  for (const vt::ContentError& e : r.errors) std::printf("%s\n", e.Line().c_str());
  std::printf("%d segments, %d scenes, %zu problems\n", r.segments, r.scenes, r.errors.size());
  return r.ok() ? 0 : 1;
}
