#pragma once

#include <tavro_voice_grammar/commands.hpp>

#include <string>
#include <variant>

// What one utterance asks for, in the order it is to be carried out.
namespace tavro::voice {

// Formatted text for the caret, replacing replaceCount characters before it.
struct InsertText {
  std::u16string text;
  int replaceCount = 0;
  bool operator==(const InsertText&) const = default;
};

struct RunCommand {
  Command command;
  bool operator==(const RunCommand&) const = default;
};

// A prefixed request that is no command: what followed the prefix, as spoken.
struct UnmatchedEdit {
  std::u16string text;
  bool operator==(const UnmatchedEdit&) const = default;
};

// Nearly a command: the utterance as dictation, the phrase one probably
// meant, and what that phrase does.
struct NearMiss {
  std::u16string text;
  std::u16string suggestion;
  Command command;
  bool operator==(const NearMiss&) const = default;
};

using VoiceAction = std::variant<InsertText, RunCommand, UnmatchedEdit, NearMiss>;

}  // namespace tavro::voice
