/*
 * Makes up a voice description by drawing one phrase from each trait list, in a fixed order, and
 * joining them with commas. The source of chance is passed in, so a fixed one gives a repeatable
 * text.
 */
#include "tavro/bloc/voices/random_voice_description.hpp"

#include <array>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace tavro::bloc {

RandomBelow systemRandom() {
  // Shared, so that copies of the returned function advance one generator. Held by value, each
  // copy would repeat the same sequence.
  auto generator = std::make_shared<std::mt19937_64>(std::random_device{}());
  return [generator](std::size_t bound) {
    // bound must be at least 1, because 0 - 1 wraps to the largest size_t. A bound of 3 gives 0, 1
    // or 2.
    std::uniform_int_distribution<std::size_t> below(0, bound - 1);
    return below(*generator);
  };
}

std::string randomVoiceDescription(const RandomBelow& random) {
  static const std::array<std::vector<std::string_view>, 6> kVoiceTraits{{
      {"male", "female"},
      {"young adult", "in their thirties", "middle-aged", "elderly"},
      {"low pitch", "moderate pitch", "high pitch"},
      {"slow", "measured", "brisk"},
      {"neutral American accent", "southern American accent", "British accent", "Irish accent", "Scottish accent",
       "Australian accent", "Indian English accent"},
      {"warm", "dry", "gravelly", "bright", "breathy", "gentle", "crisp"},
  }};
  std::string description;
  for (const auto& choices : kVoiceTraits) {
    if (!description.empty()) description += ", ";
    // at() throws if random returns an index past the list. Picks of 0 throughout give "male,
    // young adult, low pitch, slow, neutral American accent, warm".
    description += choices.at(random(choices.size()));
  }
  return description;
}

}  // namespace tavro::bloc
