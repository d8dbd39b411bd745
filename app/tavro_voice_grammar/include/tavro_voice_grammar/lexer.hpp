#pragma once

#include <string>
#include <string_view>
#include <vector>

// Turns one recognised utterance into tokens that keep their place in it
// (UTF-16 offsets), so that command arguments can be cut out as spoken.
namespace tavro::voice {

struct Tok {
  bool isWord = false;
  std::u16string text;  // as in the utterance; a run of hyphens is "—"
  std::u16string norm;  // normalised word; empty for punctuation
  int start = 0;
  int end = 0;
  bool operator==(const Tok&) const = default;
};

std::vector<Tok> lex(std::u16string_view utterance);

// Lower case (independent of locale) with "’" as "'".
std::u16string normalizeWord(std::u16string_view word);

// The words of a configured command phrase, normalised, slots unchanged.
std::vector<std::u16string> phraseWords(std::u16string_view phrase);

// A slot such as "{phrase}" stands for one or more spoken words.
bool isSlot(std::u16string_view word);

}  // namespace tavro::voice
