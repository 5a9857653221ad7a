/*
 * Keeps text values beside a copy scrambled by a Vigenère shift over kAlphabet, and on a checked
 * load returns a value only if its copy unscrambles to it. Saving and loading must use the same
 * key_, so the key has to be set before the first checked call. Both directions run through Shift,
 * which takes its shifts from ViTriPhanTuKhoa and its positions from the compile-time table
 * kIndex.
 */
#include "game/core/SaveLoadData.h"

#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"

namespace vt {

namespace {

// The reverse of kAlphabet, indexed by byte value: 'S' gives 0, 'M' gives 1, and a character
// outside the alphabet gives -1.
struct AlphabetIndex {
  std::array<signed char, 256> at{};
  constexpr AlphabetIndex() {
    for (auto& v : at) v = -1;
    for (int i = 0; i < SaveLoadData::kAlphabetSize; ++i)
      at[static_cast<unsigned char>(SaveLoadData::kAlphabet[size_t(i)])] = static_cast<signed char>(i);
  }
};

constexpr AlphabetIndex kIndex;

// Every character once: a repeated one would make two shifts decode alike.
constexpr bool AlphabetIsAPermutation() {
  // A repeated character fills the same entry twice, so the count falls below kAlphabetSize and
  // the build stops.
  int seen = 0;
  for (signed char v : kIndex.at) seen += v >= 0;
  return seen == SaveLoadData::kAlphabetSize;
}
static_assert(AlphabetIsAPermutation());

}  // namespace

SaveLoadData::SaveLoadData(World& world, std::string defaultKey)
    : world_(world), key_(std::move(defaultKey)) {}

void SaveLoadData::UseDeviceKey(const Device& device) {
  key_ = device.uniqueId().substr(0, kDeviceKeyLength);
}

Preferences* SaveLoadData::store() const { return world_.Find<Preferences>(); }

std::string SaveLoadData::CopyKey(std::string_view varName) {
  std::string k;
  k.reserve(varName.size() + kCopySuffix.size());
  k.append(varName).append(kCopySuffix);
  return k;
}

// char may be signed; without the cast, bytes above 127 would index below the table.
int SaveLoadData::IndexOf(char c) { return kIndex.at[static_cast<unsigned char>(c)]; }

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
  const size_t length = chuoi.size();
  std::vector<int> shifts(length, 0);
  if (khoa.empty()) return shifts;
  size_t next = 0;
  for (size_t i = 0; i < length; ++i) {
    // The key repeated to the text's length, cut where the text ends.
    int index = IndexOf(khoa[i % khoa.size()]);
    // next moves only on a hit. Key "M!F" over five characters gives 1, 2, 1, 0, 0.
    if (index >= 0) shifts[next++] = index;
  }
  return shifts;
}

std::string SaveLoadData::Shift(std::string_view text, std::string_view khoa, int direction) {
  const std::vector<int> shifts = ViTriPhanTuKhoa(text, khoa);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    int index = IndexOf(text[i]);
    // A dropped character still uses up its shift. Checked data must stay within the alphabet, or
    // its copy can never match and LoadData gives "".
    if (index < 0) continue;
    int shifted = (index + direction * shifts[i]) % kAlphabetSize;
    // % keeps the sign in C++: position 1 moved back by 3 gives -2, which wraps to 65.
    if (shifted < 0) shifted += kAlphabetSize;
    out += kAlphabet[size_t(shifted)];
  }
  return out;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
  return Shift(banro, khoa, +1);
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
  return Shift(banma, khoa, -1);
}

bool SaveLoadData::SaveData(std::string_view varName, std::string_view data, bool MaHoa) {
  Preferences* prefs = store();
  if (!prefs) return false;
  // Both staged before the one flush: they commit together or not at all.
  prefs->SetString(varName, data);
  if (MaHoa) prefs->SetString(CopyKey(varName), MaHoaVigenere(data, key_));
  return prefs->Flush();
}

std::string SaveLoadData::LoadData(std::string_view varName, bool MaHoa) const {
  const Preferences* prefs = store();
  if (!prefs) return {};
  std::string plain = prefs->GetString(varName);
  if (!MaHoa) return plain;
  if (plain.empty()) return {};
  const std::string copy = prefs->GetString(CopyKey(varName));
  // A missing copy counts as a failed check, so callers cannot tell a missing value from an
  // unconfirmed one.
  if (copy.empty() || GiaiMaVigenere(copy, key_) != plain) return {};
  return plain;
}

bool SaveLoadData::DeleteVar(std::string_view varName) {
  Preferences* prefs = store();
  if (!prefs) return false;
  prefs->DeleteKey(varName);
  prefs->DeleteKey(CopyKey(varName));
  return prefs->Flush();
}

}  // namespace vt
