// Finding and loading the sound folder: names, sub-folders, duplicates, bad files, and where the
// program looks for the generated sounds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/SoundLibrary.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Builds a temporary folder for each test and checks which files SoundLibrary loads from it, under
// what names and with what errors. The fixture empties the folder before a test and removes it
// afterwards, and Place fills it with copies of generated sounds before the library is asked to
// load. The process id in the path keeps test programs running at the same time apart.
class SoundLibraryTest : public ::testing::Test {
 protected:
  SoundLibraryTest() : root(fs::temp_directory_path() / ("vt_sound_library_" + std::to_string(::getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~SoundLibraryTest() override { fs::remove_all(root); }
  // A copy of a generated sound, so the folder holds real WAV files.
  void Place(const fs::path& rel, const char* source = "button") {
    fs::create_directories((root / rel).parent_path());
    fs::copy_file(fs::path(VT_SOUNDS_DIR) / (std::string(source) + ".wav"), root / rel);
  }
  fs::path root;
};

TEST_F(SoundLibraryTest, LoadsEveryWavUnderTheFolderByFileName) {
  Place("a/coin.wav", "coin");
  // The upper-case extension must count as a WAV file too, and the sub-folders must not become
  // part of the name.
  Place("b/deeper/crash.WAV", "crash");
  Place("jump.wav", "jump");
  std::ofstream(root / "notes.txt") << "not a sound";
  SoundLibrary lib;
  std::vector<ContentError> errors;
  EXPECT_EQ(lib.LoadFolder(root.string(), &errors), 3);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(lib.names(), (std::vector<std::string>{"coin", "crash", "jump"}));
  ASSERT_NE(lib.Find("crash"), nullptr);
  EXPECT_GT(lib.Find("crash")->length(), 1.0);
  EXPECT_EQ(lib.Find("notes"), nullptr);
}

TEST_F(SoundLibraryTest, ReportsBadFilesAndDuplicatesAndKeepsTheFirst) {
  Place("a/coin.wav", "coin");
  // Another sound under the same file name, so the length checked below tells which of the two was
  // kept.
  Place("b/coin.wav", "key");
  std::ofstream(root / "broken.wav") << "RIFF....WAVE";
  SoundLibrary lib;
  std::vector<ContentError> errors;
  EXPECT_EQ(lib.LoadFolder(root.string(), &errors), 1);
  ASSERT_EQ(errors.size(), 2u);
  // The order of the errors is fixed: the duplicate in b comes before broken.wav in the root.
  EXPECT_NE(errors[0].Line().find("b/coin.wav: sound 'coin' is loaded already"), std::string::npos)
      << errors[0].Line();
  EXPECT_NE(errors[1].Line().find("broken.wav"), std::string::npos) << errors[1].Line();
  EXPECT_LT(lib.Find("coin")->length(), 0.6);  // still the first one, not the longer key

  errors.clear();
  EXPECT_EQ(lib.LoadFolder((root / "missing").string(), &errors), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].what, "no such folder");
  EXPECT_FALSE(lib.Add(AudioClip{}));
}

TEST_F(SoundLibraryTest, LooksNextToTheProgramFirstThenInTheBuildTree) {
  fs::create_directories(root / "app");
  fs::create_directories(root / "content" / "sounds");
  // The folder is found beside the program's own. Both sides are canonical, so a symbolic link in
  // the temporary path does not matter.
  EXPECT_EQ(fs::path(SoundLibrary::LocateSoundsDirectory((root / "app").string())),
            fs::canonical(root / "content" / "sounds"));
  fs::path built = fs::canonical(VT_SOUNDS_DIR);
  EXPECT_EQ(fs::path(SoundLibrary::LocateSoundsDirectory((root / "nowhere").string())), built);
  EXPECT_EQ(fs::path(SoundLibrary::LocateSoundsDirectory("")), built);
}

}  // namespace
}  // namespace vt
