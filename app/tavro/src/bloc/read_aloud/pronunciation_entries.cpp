/*
 * Stores how a word is to be said, refusing a blank word or saying with false, and treats a
 * changed word as a rename.
 */
#include "tavro/bloc/read_aloud/pronunciation_entries.hpp"

#include <tavro/audio/read_aloud/sentences.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

namespace tavro::bloc {

namespace {

std::u16string pronouncedKey(const std::string& word) {
  return platform::toLowerCase(audio::trimmedForSpeech(platform::toUtf16(word)));
}

}  // namespace

platform::Task<bool> storePronunciation(data::PronunciationRepository& repository, std::optional<std::string> oldWord,
                                        std::string word, std::string say) {
  if (audio::trimmedForSpeech(platform::toUtf16(word)).empty() ||
      audio::trimmedForSpeech(platform::toUtf16(say)).empty()) {
    co_return false;
  }
  // The keys ignore case, so "anna" to "Anna" goes straight to set(), while "Anna" to "Hanna"
  // first removes the old entry, which would otherwise stay beside the new one.
  if (oldWord && pronouncedKey(*oldWord) != pronouncedKey(word)) {
    platform::Task<void> removing = repository.remove(*oldWord);
    co_await removing;
  }
  platform::Task<void> storing = repository.set(std::move(word), std::move(say));
  co_await storing;
  co_return true;
}

}  // namespace tavro::bloc
