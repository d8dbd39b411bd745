#pragma once

#include <string>
#include <string_view>
#include <vector>

// How the settings editors read what the author typed.
namespace tavro::bloc {

// Comma-separated words: each trimmed and in lower case, empty ones dropped.
std::vector<std::string> commaSeparatedWords(std::string_view text);
// One rule per line: each trimmed, blank lines dropped, order kept.
std::vector<std::string> ruleLines(std::string_view text);
// "newParagraph" → "New paragraph".
std::string kindLabel(std::string_view name);
// "Keep {title} and {report}: it says what the command is about."; empty
// when nothing is missing.
std::string missingSlotsMessage(const std::vector<std::string>& missing);

}  // namespace tavro::bloc
