/*
 * Holds the settings of the voice grammar and converts them to and from JSON. Two tables indexed
 * by enum value supply both the JSON names and the default phrases. The public constructor fills
 * in the defaults for kinds the caller left out, so the stored arrays have an entry for each kind;
 * copyWith and fromJson gather parameters and go through it. Equality and hash look at the
 * settings alone, not at the compiled grammar kept beside them.
 */
#include <tavro_voice_grammar/config.hpp>

#include <tavro_platform/json/bounded_json.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <nlohmann/json.hpp>

#include "compiled_slot.hpp"

#include <functional>

namespace tavro::voice {
namespace {

// The name doubles as the key in stored JSON. Renaming one makes phrases saved under the old key
// go unread, and the defaults take their place.
struct KindInfo {
  std::string_view name;
  std::vector<std::u16string> phrases;
};

// A row's position is its CommandKind value, so rows must follow the order of the enum and a new
// kind needs its row at the same index. A missing row still compiles: it shifts those after it and
// leaves an empty name and no phrases at the end.
const std::array<KindInfo, kCommandKindCount>& commandTable() {
  static const std::array<KindInfo, kCommandKindCount> table{{
      {"newParagraph", {u"new paragraph", u"new para"}},
      {"newLine", {u"new line"}},
      {"sceneBreak", {u"scene break"}},
      {"newScene", {u"new scene"}},
      {"deleteWord", {u"delete word"}},
      {"deleteSentence", {u"delete sentence"}},
      {"deleteParagraph", {u"delete paragraph"}},
      {"deleteThat", {u"delete that"}},
      {"scratchThat", {u"scratch that"}},
      {"deletePhrase", {u"delete {phrase}"}},
      {"replace", {u"replace {x} with {y}"}},
      {"insertBefore", {u"insert {x} before {y}"}},
      {"insertAfter", {u"insert {x} after {y}"}},
      {"selectLastSentence", {u"select last sentence"}},
      {"select", {u"select {phrase}"}},
      {"capThat", {u"cap that"}},
      {"capitalise", {u"capitalise {phrase}", u"capitalize {phrase}"}},
      {"allCapsThat", {u"all caps that"}},
      {"undo", {u"undo"}},
      {"redo", {u"redo"}},
      {"goToEnd", {u"go to end"}},
      {"goToStart", {u"go to start"}},
      {"goToSynopsis", {u"go to synopsis"}},
      {"goToNotes", {u"go to notes"}},
      {"goBack", {u"go back"}},
      {"title", {u"title {words}"}},
      {"readThatBack", {u"read that back"}},
      {"addThatToNames", {u"add that to names"}},
      {"addToNames", {u"add {word} to names"}},
      {"pause", {u"pause"}},
      {"whatCanISay", {u"what can i say"}},
      {"speaker", {u"speaker {name}"}},
      {"sceneHeading", {u"scene heading {text}"}},
      {"character", {u"character {name}"}},
      {"action", {u"action"}},
      {"dialogue", {u"dialogue"}},
      {"parenthetical", {u"parenthetical"}},
      {"transition", {u"transition"}},
      {"accept", {u"accept"}},
      {"tryAgain", {u"try again"}},
      {"reject", {u"reject"}},
      {"send", {u"send"}},
      {"cancel", {u"cancel"}},
  }};
  return table;
}

// Indexed by ShortcutKind under the same rule. These phrases are configured apart from the command
// phrases, so rewording "new line" in one table leaves the other as it was.
const std::array<KindInfo, kShortcutKindCount>& shortcutTable() {
  static const std::array<KindInfo, kShortcutKindCount> table{{
      {"scratchThat", {u"scratch that"}},
      {"deleteThat", {u"delete that"}},
      {"newParagraph", {u"new paragraph"}},
      {"newLine", {u"new line"}},
  }};
  return table;
}

// Only an absent kind gets the defaults. A kind present with an empty list keeps that empty list,
// which is how a command is left without phrases.
template <typename Kind, std::size_t N>
std::array<Phrases, N> filled(const std::map<Kind, Phrases>& given) {
  std::array<Phrases, N> out;
  for (std::size_t i = 0; i < N; ++i) {
    const auto kind = static_cast<Kind>(i);
    const auto it = given.find(kind);
    out[i] = it != given.end() ? it->second : defaultPhrases(kind);
  }
  return out;
}

nlohmann::ordered_json arrayOf(const Phrases& phrases) {
  auto array = nlohmann::ordered_json::array();
  for (const auto& p : phrases) array.push_back(platform::toUtf8(p));
  return array;
}

// Each element as it stands when a string, else as its JSON text.
Phrases phrasesFrom(const nlohmann::json& array) {
  Phrases out;
  for (const auto& element : array) {
    out.push_back(platform::toUtf16(element.is_string() ? element.get<std::string>() : element.dump()));
  }
  return out;
}

// Looks up known names only, so unknown keys in the object are ignored. A kind whose entry is
// missing or not an array stays out of the map and later gets its defaults, while an empty array
// is kept as an empty list.
template <typename Kind, std::size_t N>
std::map<Kind, Phrases> readMap(const nlohmann::json& object, const char* key, std::string_view (*name)(Kind)) {
  std::map<Kind, Phrases> out;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_object()) return out;
  for (std::size_t i = 0; i < N; ++i) {
    const auto kind = static_cast<Kind>(i);
    const auto entry = it->find(std::string(name(kind)));
    if (entry != it->end() && entry->is_array()) out[kind] = phrasesFrom(*entry);
  }
  return out;
}

// Folds a value into the running seed. The result depends on the order of the calls, and unsigned
// overflow simply wraps.
void combine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <std::size_t N>
std::size_t hashLists(const std::array<Phrases, N>& lists) {
  std::size_t seed = N;
  for (std::size_t i = 0; i < N; ++i) {
    // Mixing in the index marks where each list begins. Phrase "a" under kind 0 of two feeds in 0,
    // a, 1, while under kind 1 it feeds in 0, 1, a.
    combine(seed, i);
    for (const auto& p : lists[i]) combine(seed, std::hash<std::u16string>{}(p));
  }
  return seed;
}

}  // namespace

std::string_view commandKindName(CommandKind kind) { return commandTable()[static_cast<std::size_t>(kind)].name; }
std::string_view shortcutKindName(ShortcutKind kind) { return shortcutTable()[static_cast<std::size_t>(kind)].name; }

bool isAiCommand(CommandKind kind) {
  return kind == CommandKind::accept || kind == CommandKind::tryAgain || kind == CommandKind::reject ||
         kind == CommandKind::send || kind == CommandKind::cancel;
}

// The reference points into the static table, so it stays valid after the call and callers must
// not expect it to reflect a configuration's own phrases.
const std::vector<std::u16string>& defaultPhrases(CommandKind kind) {
  return commandTable()[static_cast<std::size_t>(kind)].phrases;
}
const std::vector<std::u16string>& defaultPhrases(ShortcutKind kind) {
  return shortcutTable()[static_cast<std::size_t>(kind)].phrases;
}

// Each construction makes a new compiled slot. Since copyWith also ends here, changed phrases
// never meet a grammar compiled for the old ones.
GrammarConfig::GrammarConfig(GrammarConfigParams params)
    : prefix_(std::move(params.prefix)),
      commandWords_(filled<CommandKind, kCommandKindCount>(params.commandWords)),
      shortcutWords_(filled<ShortcutKind, kShortcutKindCount>(params.shortcutWords)),
      verbatimWord_(std::move(params.verbatimWord)),
      automaticPunctuation_(params.automaticPunctuation),
      aiEnabled_(params.aiEnabled),
      compiled_(std::make_shared<detail::CompiledSlot>()) {}

// An override replaces the whole phrase list of its kind and is not merged with it; an empty list
// counts as an override. Without a prefix the current one stays, and the verbatim word and both
// switches carry over.
GrammarConfig GrammarConfig::copyWith(std::optional<std::u16string> prefix, const CommandWords& commandWords,
                                      const ShortcutWords& shortcutWords) const {
  GrammarConfigParams params{prefix ? *prefix : prefix_, {}, {}, verbatimWord_, automaticPunctuation_, aiEnabled_};
  for (std::size_t i = 0; i < kCommandKindCount; ++i) {
    const auto kind = static_cast<CommandKind>(i);
    const auto it = commandWords.find(kind);
    // Kinds without an override are passed on explicitly, because the constructor would otherwise
    // reset them to the defaults and lose the user's phrases.
    params.commandWords[kind] = it != commandWords.end() ? it->second : commandWords_[i];
  }
  for (std::size_t i = 0; i < kShortcutKindCount; ++i) {
    const auto kind = static_cast<ShortcutKind>(i);
    const auto it = shortcutWords.find(kind);
    params.shortcutWords[kind] = it != shortcutWords.end() ? it->second : shortcutWords_[i];
  }
  return GrammarConfig(std::move(params));
}

// Writes each kind, including those still at their defaults, so a saved configuration keeps its
// phrases even if the tables change. The ordered type keeps the keys in the order they are added
// here.
nlohmann::ordered_json GrammarConfig::toJson() const {
  nlohmann::ordered_json ordered;
  ordered["prefix"] = platform::toUtf8(prefix_);
  auto commands = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < kCommandKindCount; ++i) {
    commands[std::string(commandTable()[i].name)] = arrayOf(commandWords_[i]);
  }
  ordered["commandWords"] = commands;
  auto shortcuts = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < kShortcutKindCount; ++i) {
    shortcuts[std::string(shortcutTable()[i].name)] = arrayOf(shortcutWords_[i]);
  }
  ordered["shortcutWords"] = shortcuts;
  ordered["verbatimWord"] = platform::toUtf8(verbatimWord_);
  ordered["automaticPunctuation"] = automaticPunctuation_;
  ordered["aiEnabled"] = aiEnabled_;
  return ordered;
}

// Reads leniently: a missing field or one of the wrong type falls back on its own, without
// affecting the rest. A value that is not an object gives a configuration built from untouched
// parameters.
GrammarConfig GrammarConfig::fromJson(const nlohmann::json& object) {
  GrammarConfigParams params;
  if (!object.is_object()) return GrammarConfig(std::move(params));
  const auto text = [&](const char* key, std::u16string fallback) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? platform::toUtf16(it->get<std::string>()) : fallback;
  };
  const auto flag = [&](const char* key, bool fallback) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
  };
  params.prefix = text("prefix", u"edit");
  params.verbatimWord = text("verbatimWord", u"verbatim");
  params.commandWords = readMap<CommandKind, kCommandKindCount>(object, "commandWords", commandKindName);
  params.shortcutWords = readMap<ShortcutKind, kShortcutKindCount>(object, "shortcutWords", shortcutKindName);
  params.automaticPunctuation = flag("automaticPunctuation", true);
  params.aiEnabled = flag("aiEnabled", false);
  return GrammarConfig(std::move(params));
}

// Stricter than fromJson at the top level: text that does not parse, or holds something other than
// an object, gives no configuration, so the caller can tell it from one full of defaults. Fields
// inside are still read leniently.
std::optional<GrammarConfig> GrammarConfig::fromJsonText(std::string_view text) {
  const std::optional<nlohmann::json> parsed = platform::tryReadJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return fromJson(*parsed);
}

// The compiled slot is left out: two configurations built separately from the same settings have
// different slots and still compare equal.
bool GrammarConfig::operator==(const GrammarConfig& other) const {
  return prefix_ == other.prefix_ && verbatimWord_ == other.verbatimWord_ &&
         automaticPunctuation_ == other.automaticPunctuation_ && aiEnabled_ == other.aiEnabled_ &&
         commandWords_ == other.commandWords_ && shortcutWords_ == other.shortcutWords_;
}

// Must draw only on fields that operator== compares, or equal configurations could hash
// differently.
std::size_t GrammarConfig::hash() const {
  std::size_t seed = std::hash<std::u16string>{}(prefix_);
  combine(seed, std::hash<std::u16string>{}(verbatimWord_));
  // The switches feed in different numbers for each state, 1 or 2 here and 3 or 4 below.
  combine(seed, automaticPunctuation_ ? 1 : 2);
  combine(seed, aiEnabled_ ? 3 : 4);
  combine(seed, hashLists(commandWords_));
  combine(seed, hashLists(shortcutWords_));
  return seed;
}

}  // namespace tavro::voice
