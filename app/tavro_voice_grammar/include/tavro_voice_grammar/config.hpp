#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The author's vocabulary of spoken commands: an immutable value with a JSON
// form that the application keeps in its preferences.
namespace tavro::voice {

enum class CommandKind {
  newParagraph,
  newLine,
  sceneBreak,
  newScene,
  deleteWord,
  deleteSentence,
  deleteParagraph,
  deleteThat,
  scratchThat,
  deletePhrase,
  replace,
  insertBefore,
  insertAfter,
  selectLastSentence,
  select,
  capThat,
  capitalise,
  allCapsThat,
  undo,
  redo,
  goToEnd,
  goToStart,
  goToSynopsis,
  goToNotes,
  goBack,
  title,
  readThatBack,
  addThatToNames,
  addToNames,
  pause,
  whatCanISay,
  speaker,
  sceneHeading,
  character,
  action,
  dialogue,
  parenthetical,
  transition,
  accept,
  tryAgain,
  reject,
  send,
  cancel,
};
inline constexpr std::size_t kCommandKindCount = 43;

// The commands that also work without the prefix.
enum class ShortcutKind { scratchThat, deleteThat, newParagraph, newLine };
inline constexpr std::size_t kShortcutKindCount = 4;

std::string_view commandKindName(CommandKind kind);
std::string_view shortcutKindName(ShortcutKind kind);
bool isAiCommand(CommandKind kind);
const std::vector<std::u16string>& defaultPhrases(CommandKind kind);
const std::vector<std::u16string>& defaultPhrases(ShortcutKind kind);

using Phrases = std::vector<std::u16string>;
using CommandWords = std::map<CommandKind, Phrases>;
using ShortcutWords = std::map<ShortcutKind, Phrases>;

namespace detail {
struct CompiledSlot;
}

struct GrammarConfigParams {
  std::u16string prefix = u"edit";
  CommandWords commandWords;  // kinds left out keep their defaults
  ShortcutWords shortcutWords;
  std::u16string verbatimWord = u"verbatim";
  bool automaticPunctuation = true;
  bool aiEnabled = false;
};

class GrammarConfig {
 public:
  GrammarConfig() : GrammarConfig(GrammarConfigParams{}) {}
  explicit GrammarConfig(GrammarConfigParams params);

  const std::u16string& prefix() const { return prefix_; }
  const Phrases& commandWords(CommandKind kind) const { return commandWords_[static_cast<std::size_t>(kind)]; }
  const Phrases& shortcutWords(ShortcutKind kind) const { return shortcutWords_[static_cast<std::size_t>(kind)]; }
  const std::u16string& verbatimWord() const { return verbatimWord_; }
  bool automaticPunctuation() const { return automaticPunctuation_; }
  bool aiEnabled() const { return aiEnabled_; }

  // The given map entries laid over the current ones; verbatim word and
  // flags stay.
  GrammarConfig copyWith(std::optional<std::u16string> prefix, const CommandWords& commandWords = {},
                         const ShortcutWords& shortcutWords = {}) const;

  // Keys in a fixed order: prefix, commandWords, shortcutWords, verbatimWord,
  // automaticPunctuation, aiEnabled.
  nlohmann::ordered_json toJson() const;
  // Lenient, key by key: wrong types fall back to the defaults.
  static GrammarConfig fromJson(const nlohmann::json& object);
  // A stored JSON text read as above; nothing when the text is not JSON or
  // not a JSON object, so that the caller can fall back to the defaults.
  static std::optional<GrammarConfig> fromJsonText(std::string_view text);

  bool operator==(const GrammarConfig& other) const;
  std::size_t hash() const;

  // The parser's compiled form, built on first use and dropped with the
  // last copy of this configuration.
  detail::CompiledSlot& compiledSlot() const { return *compiled_; }

 private:
  std::u16string prefix_;
  std::array<Phrases, kCommandKindCount> commandWords_;
  std::array<Phrases, kShortcutKindCount> shortcutWords_;
  std::u16string verbatimWord_;
  bool automaticPunctuation_;
  bool aiEnabled_;
  std::shared_ptr<detail::CompiledSlot> compiled_;
};

}  // namespace tavro::voice
