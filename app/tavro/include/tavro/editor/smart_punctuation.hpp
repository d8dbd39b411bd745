#pragma once

#include <tavro_editor_kit/reaction.hpp>

#include <functional>
#include <optional>
#include <vector>

// Curly quotes and em dashes as the author types.
namespace tavro::editor {

namespace kit = editor_kit;

// Asked at every edit, so a change of the setting takes effect with the next
// keystroke. Always on until start-up installs the setting's reader.
std::function<bool()>& smartPunctuationEnabled();

// The curly form of a straight quote given the character before it.
char16_t curlQuote(char16_t quote, std::optional<char16_t> before);

// A typed straight quote becomes its curly form.
class SmartQuotesReaction final : public kit::EditReaction {
 public:
  void react(kit::Editor& editor, const std::vector<kit::EditEvent>& changes) override;
};

// A hyphen typed after a hyphen makes both an em dash.
class SmartDashReaction final : public kit::EditReaction {
 public:
  void react(kit::Editor& editor, const std::vector<kit::EditEvent>& changes) override;
};

// The reactions every editor gets, in order: composer styles from the text
// at the caret, smart quotes, smart dash, keeping speaker marks whole.
std::vector<kit::ReactionPtr> tavroEditorReactions();

}  // namespace tavro::editor
