#pragma once

#include <tavro_voice_grammar/actions.hpp>

#include <string>
#include <vector>

// What the parser carries between utterances; the caller keeps it.
namespace tavro::voice {

struct GrammarState {
  bool quoteOpen = false;  // a quotation opened by dictation is still open
  GrammarState copyWith(bool open) const { return GrammarState{open}; }
  bool operator==(const GrammarState&) const = default;
};

// The text before the caret in the current paragraph.
struct TextContext {
  std::u16string preceding;
  bool operator==(const TextContext&) const = default;
};

struct GrammarResult {
  std::vector<VoiceAction> actions;
  GrammarState state;
  bool operator==(const GrammarResult&) const = default;
};

}  // namespace tavro::voice
