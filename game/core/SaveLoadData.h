// The checked save store: each value kept with a scrambled copy under its key + "mh", and read
// back only when the copy confirms it. Owned by whoever owns the game's state; one per World.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class Device;
class Preferences;
class World;

class SaveLoadData {
 public:
  // The scrambling alphabet: digits, Latin letters both cases and , - . / ; in the game's own
  // order. Stored copies depend on this order: it must never change.
  static constexpr std::string_view kAlphabet =
      "SMFYxI4QP9VGOBrmbN36jCUnLp7,Hguf2vTadzR8/yceqWwJik;5Dt.0AXlhsK1Z-oE";
  static constexpr int kAlphabetSize = 67;
  static_assert(kAlphabet.size() == kAlphabetSize);
  // The copy of "SaveCoin" is kept under "SaveCoinmh".
  static constexpr std::string_view kCopySuffix = "mh";
  // The key in force until the device's own replaces it; a setting, this its default.
  static constexpr std::string_view kDefaultKey = "Qv7rKe";
  // How many characters of the device id make the key.
  static constexpr size_t kDeviceKeyLength = 5;

  // The store is the World's Preferences service, looked up at each call; without one, saves
  // keep nothing and loads give "".
  explicit SaveLoadData(World& world, std::string defaultKey = std::string(kDefaultKey));

  // Binds the copies to this device: the key becomes the first characters of its id.
  void UseDeviceKey(const Device& device);
  void SetKey(std::string_view key) { key_ = key; }
  const std::string& key() const { return key_; }

  // Stores data under varName (with its copy when checked, in the same transaction) and flushes.
  // True once both are durable; false when the store is missing or failed (the write stays
  // staged for the next flush) or while a Preferences::Batch holds the flush back.
  bool SaveData(std::string_view varName, std::string_view data, bool MaHoa);
  // The text under varName; when checked, "" unless the copy unscrambles to the very same text.
  std::string LoadData(std::string_view varName, bool MaHoa) const;
  // Removes varName and its copy, and flushes; true once that is durable.
  bool DeleteVar(std::string_view varName);

  // Position of c in kAlphabet, -1 when it is not in it.
  static int IndexOf(char c);
  // One shift per character of chuoi: the alphabet positions of the key's characters, the key
  // repeated or cut to chuoi's length; key characters outside the alphabet are skipped, so the
  // shifts move up and the tail stays 0. An empty key shifts nothing.
  static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);
  // Shifts each alphabet character of banro forward by its key shift; other characters are dropped.
  static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
  // The inverse shift; restores a scrambled text of alphabet characters under the same key.
  static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);

 private:
  Preferences* store() const;
  static std::string CopyKey(std::string_view varName);
  // Each alphabet character of text moved by its key shift, forward (+1) or back (-1).
  static std::string Shift(std::string_view text, std::string_view khoa, int direction);

  World& world_;
  std::string key_;
};

}  // namespace vt
