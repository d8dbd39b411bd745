/*
 * Gives the three kinds of voice a screen can offer (saved, built-in, freshly made) one common
 * face: a key, a name, a description and a source to save from. Each of those functions visits the
 * same variant, so a new kind needs a branch in all of them before the code compiles. Fresh
 * candidates are built from takes and get a short name from the take's description. The last
 * function turns a number of seconds into a rough phrase for display.
 */
#include "tavro/bloc/voices/voice_candidate.hpp"

#include "overloaded.hpp"

#include <tavro/audio/voices/voice_libraries.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/utf.hpp>

#include <cmath>

namespace tavro::bloc {

namespace {

// All of these are ASCII, and no byte inside a multi-byte UTF-8 character equals an ASCII one, so
// testing byte by byte never splits a letter.
bool separatesVoiceNameWords(char c) {
  return c == ',' || c == ';' || c == '.' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

// The folder is part of the key so that the same id in two library folders gives two different
// keys.
std::string SavedCandidate::key() const { return library->folder().string() + "/" + voice.id; }

FreshCandidate FreshCandidate::take(const VoiceTake& take) {
  const std::string number = std::to_string(take.number);
  // Take 2 with seed 41 gets the key "take:2:41"; the seed tells it apart from a second take of
  // another run that starts numbering again.
  return FreshCandidate{
      "take:" + number + ":" + std::to_string(take.seed), "Take " + number + ": " + take.description,
      audio::NewSource{voiceNameFrom(take.description), take.description, take.line, take.audio, take.seed}};
}

std::string candidateKey(const VoiceCandidate& candidate) {
  return std::visit(Overloaded{[](const SavedCandidate& saved) { return saved.key(); },
                               [](const BuiltinCandidate& builtin) { return builtin.id; },
                               [](const FreshCandidate& fresh) { return fresh.key; }},
                    candidate);
}

std::string candidateName(const VoiceCandidate& candidate) {
  return std::visit(Overloaded{[](const SavedCandidate& saved) { return saved.voice.name; },
                               [](const BuiltinCandidate& builtin) { return audio::BuiltinVoices::nameOf(builtin.id); },
                               [](const FreshCandidate& fresh) { return fresh.name; }},
                    candidate);
}

std::string candidateDescription(const VoiceCandidate& candidate) {
  return std::visit(Overloaded{[](const SavedCandidate& saved) { return saved.voice.description; },
                               [](const BuiltinCandidate&) {
                                 return std::string("vezu-ruvu \u00b7 built in \u00b7 the same on every device");
                               },
                               [](const FreshCandidate& fresh) { return fresh.source.description; }},
                    candidate);
}

audio::VoiceSource sourceOf(const VoiceCandidate& candidate) {
  // The lambdas spell out their return type because std::visit needs the same one from every
  // branch.
  return std::visit(
      Overloaded{[](const SavedCandidate& saved) -> audio::VoiceSource {
                   return audio::SavedSource{saved.voice, saved.library};
                 },
                 [](const BuiltinCandidate& builtin) -> audio::VoiceSource { return audio::BuiltinSource{builtin.id}; },
                 [](const FreshCandidate& fresh) -> audio::VoiceSource { return fresh.source; }},
      candidate);
}

// Joins the first two words and upper-cases the first character: "warm, low voice" becomes "Warm
// low". Text without a word gives "Voice".
std::string voiceNameFrom(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  // Goes one step past the end to close a last word that has no separator after it; the size test
  // comes first so that text[i] is not read there.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || separatesVoiceNameWords(text[i])) {
      // Neighbouring separators, as in ", ", leave nothing between them and add no empty word.
      if (i > start) words.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (words.empty()) return "Voice";
  std::string joined(words[0]);
  if (words.size() > 1) joined += " " + std::string(words[1]);
  // The first character can take several bytes, so its decoded length sets the cut.
  const std::size_t first = text::decodeUtf8(joined, 0).length;
  return platform::toUtf8(platform::toUpperCase(platform::toUtf16(std::string_view(joined).substr(0, first)))) +
         joined.substr(first);
}

std::string aboutTime(int seconds) {
  if (seconds < 50) {
    // Above 10 the value goes to the nearest five: 12 / 5.0 is 2.4, rounds to 2 and shows 10,
    // while 49 shows 50.
    const int shown = seconds > 10 ? static_cast<int>(std::lround(seconds / 5.0)) * 5 : seconds;
    return "about " + std::to_string(shown) + " s";
  }
  if (seconds < 90) return "about a minute";
  // The smallest value here is 90, and 1.5 rounds up to 2, so the plural fits.
  return "about " + std::to_string(std::lround(seconds / 60.0)) + " minutes";
}

}  // namespace tavro::bloc
