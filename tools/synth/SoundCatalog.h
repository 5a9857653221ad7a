// Every sound the game ships, by file name, with the recipe that makes it. Stateless; the
// synthesiser's main walks it.
#pragma once

#include <span>
#include <string_view>

#include "tools/synth/SampleBuffer.h"

namespace vt::synth {

class SoundCatalog {
 public:
  struct Entry {
    std::string_view name;  // the file is <name>.wav
    SampleBuffer (*make)();
  };
  static std::span<const Entry> All();
  static const Entry* Find(std::string_view name);
};

}  // namespace vt::synth
