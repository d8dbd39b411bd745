#pragma once

#include <tavro_voice_grammar/config.hpp>

#include <string>
#include <vector>

// The content of the sheet that lists what the author can say, written
// from the command vocabulary in force.
namespace tavro::voice {

enum class CheatCard { write, fix, change, control, ai };

struct CheatLine {
  std::u16string say;  // the phrases, separated by " · "
  std::u16string description;
  bool operator==(const CheatLine&) const = default;
};

struct CheatSheetEntry {
  CheatCard kind;
  std::u16string title;
  std::vector<CheatLine> lines;
  bool operator==(const CheatSheetEntry&) const = default;
};

// script: the open document is a screenplay or a stage play.
std::vector<CheatSheetEntry> cheatSheet(const GrammarConfig& config, bool script);

}  // namespace tavro::voice
