#pragma once

#include <string>
#include <string_view>

// Speech markup travels inside the text handed to a voice: a style marker
// (U+E000 … U+E001) at the start and sound tags such as "[laugh]"
// anywhere. Voices that cannot act on it read the plain text.
namespace tavro::services {

struct SpeechMarkup {
  // The text without markers and sound tags, trimmed. A sound tag and the
  // white space around it become one space, so the words beside it stay apart.
  static std::string plain(std::string_view text);
};

}  // namespace tavro::services
