/*
 * Turns dictation, grammar and read-aloud state into the words, buttons and choices the write page
 * shows. The functions work from their arguments alone and keep nothing between calls, so a result
 * goes stale once the state it came from changes. The prefix and the two shortcut words come from
 * the grammar configuration, so the strip and the cheat sheet follow its settings. The key
 * handling at the end only picks a take and leaves playing it to the caller.
 */
#include "tavro/ui/write/voice_texts.hpp"

#include "tavro/app/grammar_config.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/offsets.hpp>

#include <algorithm>
#include <cctype>

namespace tavro::ui::write {

namespace {

// The first word of a shortcut's first phrase.
std::string firstWordOf(const voice::Phrases& phrases) {
  if (phrases.empty()) return {};
  const std::string phrase = platform::toUtf8(phrases.front());
  const auto start = phrase.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  // With no space after the word, find gives npos, and npos - start still reaches past the end, so
  // substr takes the rest. "  new line" has start 2 and a space at 5, which gives the 3 characters
  // "new".
  return phrase.substr(start, phrase.find(' ', start) - start);
}

struct AiExample {
  const char16_t* phrase;
  const char16_t* does;
  bool fullOnly;
};

// Written without the prefix, which cheatSheetCards puts in front. The order here is the order on
// the card.
constexpr AiExample kAiExamples[] = {
    {u"split this chapter into two at the fountain scene", u"Splits a chapter; you review it first", false},
    {u"write a synopsis for every chapter that has none", u"Synopses from your own words", false},
    {u"mark chapters 1 to 3 as revised", u"Sets the status of many at once", false},
    {u"find every scene where Mara is on the ferry", u"Lists the scenes, ready to open", false},
    {u"check that the old man's name is consistent", u"Finds slips against your characters and places", false},
    {u"make a mind-map branch from my chapter 4 notes", u"Turns your notes into ideas", false},
    {u"flesh that out", u"Suggests more detail for this paragraph", true},
    {u"revise this paragraph to active voice", u"Suggests a rewrite to accept or reject", true},
};

}  // namespace

std::string voiceHint(bloc::DictationStatus status, const std::string& prefix) {
  switch (status) {
    case bloc::DictationStatus::listening: return "Listening · say \"" + prefix + "\" before a command";
    case bloc::DictationStatus::starting: return "Starting…";
    case bloc::DictationStatus::paused:
    case bloc::DictationStatus::idle: return "Tap the mic to dictate";
    case bloc::DictationStatus::error: return "Dictation stopped. Tap the mic to try again.";
    case bloc::DictationStatus::unavailable: return "This device has no speech recogniser";
    case bloc::DictationStatus::permissionDenied: return "Microphone blocked";
  }
  // Reached only by a value none of the cases names. Without a default, a compiler that checks
  // enum switches can point out a new status.
  return {};
}

bool dictationActive(bloc::DictationStatus status) {
  return status == bloc::DictationStatus::listening || status == bloc::DictationStatus::starting;
}

std::string engineLine(const bloc::DictationState& state) {
  // A notice wins over everything else, even a blocked microphone; the engine's label comes last.
  if (state.notice) return *state.notice;
  if (state.status == bloc::DictationStatus::permissionDenied) return "Microphone blocked";
  return state.engineLabel.empty() ? "Dictation" : state.engineLabel;
}

std::string shownPrefix(const voice::GrammarConfig& config) {
  std::string prefix = platform::toUtf8(config.prefix());
  const auto start = prefix.find_first_not_of(" \t\n");
  const auto end = prefix.find_last_not_of(" \t\n");
  // end is the index of the last character kept, hence the + 1: "\they " has start 1 and end 3, so
  // 3 characters. A blank prefix becomes empty.
  prefix = start == std::string::npos ? std::string() : prefix.substr(start, end - start + 1);
  // The lambda takes unsigned char because tolower is undefined for the negative values that bytes
  // of non-ASCII letters can have as plain char.
  std::transform(prefix.begin(), prefix.end(), prefix.begin(), [](unsigned char c) { return std::tolower(c); });
  return prefix;
}

std::vector<StripChip> stripChips(const voice::GrammarConfig& config, bool quoteOpen) {
  const std::string scratch = firstWordOf(config.shortcutWords(voice::ShortcutKind::scratchThat));
  const std::string newParagraph = firstWordOf(config.shortcutWords(voice::ShortcutKind::newParagraph));
  // The quote chip looks the same either way; only its last word changes, so that it closes a
  // quote that is open.
  return {{"scratch", scratch, scratch},
          {"newPara", newParagraph, newParagraph},
          {"comma", ",", "comma"},
          {"period", ".", "period"},
          {"quote", "“ ”", quoteOpen ? "unquote" : "quote"}};
}

std::vector<ChipButton> chipButtons(const bloc::CommandChip& chip) {
  const bool destructive = chip.kind == bloc::ChipKind::destructive;
  // The order of the checks is the order of the buttons: a destructive chip that offers typing
  // gives "Undo", then "Type it instead".
  std::vector<ChipButton> buttons;
  if (destructive) buttons.push_back({"undo", "Undo"});
  if (chip.offerTypeIt) buttons.push_back({"typeIt", destructive ? "Type it instead" : "Type it"});
  if (chip.offerCommands) buttons.push_back({"commands", "Commands"});
  if (chip.kind == bloc::ChipKind::nearMiss) buttons.push_back({"doIt", "Do it"});
  if (chip.kind == bloc::ChipKind::offer) buttons.push_back({"add", "Add"});
  return buttons;
}

std::vector<voice::CheatSheetEntry> cheatSheetCards(const services::AppSettings& settings, bool script) {
  const voice::GrammarConfig config = app::grammarConfigFrom(settings);
  const std::u16string prefix = platform::toUtf16(shownPrefix(config));
  std::vector<voice::CheatSheetEntry> cards = voice::cheatSheet(config, script);
  for (auto& card : cards) {
    if (card.kind != voice::CheatCard::ai) continue;
    std::vector<voice::CheatLine> lines;
    for (const AiExample& example : kAiExamples) {
      // Outside full mode the six general examples remain; full mode shows all eight.
      if (example.fullOnly && settings.aiMode != services::AiMode::full) continue;
      lines.push_back({prefix + u" " + example.phrase, example.does});
    }
    // The examples go ahead of the lines the card already had.
    lines.insert(lines.end(), card.lines.begin(), card.lines.end());
    card.lines = std::move(lines);
  }
  return cards;
}

std::string speakerTargetShown(const std::u16string& target) {
  // The no-break space counts as blank too.
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0'; };
  std::size_t start = 0;
  std::size_t end = target.size();
  while (start < end && blank(target[start])) ++start;
  while (end > start && blank(target[end - 1])) --end;
  const std::u16string trimmed = target.substr(start, end - start);
  // Counted in code points, not UTF-16 units, so that the cut never halves a surrogate pair. A
  // target of 81 code points shows 80 and an ellipsis.
  if (text::codePointsBefore(trimmed, trimmed.size()) <= 80) return platform::toUtf8(trimmed);
  return platform::toUtf8(trimmed.substr(0, text::unitsOfCodePoints(trimmed, 80))) + "…";
}

TakeKeyResult takeForKey(const bloc::PerformancesState& state, TakeKey key) {
  // Places in state.audios that have an audioKey, in ascending order. The arrows step through this
  // list, so takes without audio are passed over.
  std::vector<std::size_t> made;
  for (std::size_t i = 0; i < state.audios.size(); ++i) {
    if (state.audios[i].audioKey) made.push_back(i);
  }
  if (made.empty()) return {};
  const auto selected = std::find(made.begin(), made.end(), state.selected);
  const bool selectedMade = selected != made.end();
  if (key == TakeKey::space) return {true, selectedMade ? state.selected : made.front()};
  std::size_t at = 0;
  if (!selectedMade) {
    // With no made take selected, down goes to the second made take, or to the only one; up goes
    // to the first.
    at = key == TakeKey::down ? std::min<std::size_t>(1, made.size() - 1) : 0;
  } else {
    const auto place = static_cast<std::size_t>(selected - made.begin());
    // Steps stop at the ends. With made {0, 2, 5} and 2 selected, down gives 5 and up gives 0;
    // down from 5 stays at 5.
    at = key == TakeKey::down ? std::min(place + 1, made.size() - 1) : (place == 0 ? 0 : place - 1);
  }
  const std::size_t target = made[at];
  // The take already playing is not named again, so a key pressed at either end of the list does
  // not ask for it anew.
  if (target == state.selected && state.playing) return {true, std::nullopt};
  return {true, target};
}

}  // namespace tavro::ui::write
