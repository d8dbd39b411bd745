#pragma once

#include <string>
#include <string_view>

namespace tavro::voices {

// The words a speech engine is given for a text: markup and sound tags
// dropped (SpeechMarkup::plain), then composed to Unicode NFC, since the
// engines' normalisers match composed characters byte for byte.
std::string speakableWords(std::string_view text);

}  // namespace tavro::voices
