#pragma once

#include <tavro/audio/read_aloud/pronunciations.hpp>
#include <tavro_platform/async/task.hpp>

#include <optional>
#include <string>

namespace tavro::bloc {

// Stores an entry of the pronunciations list as edited: nothing when either
// field holds only white space; an entry renamed to another word (not only
// in case) loses its old word first. True when something was stored.
platform::Task<bool> storePronunciation(data::PronunciationRepository& repository, std::optional<std::string> oldWord,
                                        std::string word, std::string say);

}  // namespace tavro::bloc
