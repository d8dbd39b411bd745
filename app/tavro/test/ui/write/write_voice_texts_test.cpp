// What the dictation controls, the command chip, the cheat sheet, the
// speaker sheet and the performances dialog show and do, for the states
// and settings that change it.
#include "tavro/ui/write/keyboard_more.hpp"
#include "tavro/ui/write/voice_texts.hpp"

#include <tavro/app/grammar_config.hpp>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace tavro::ui::write {
namespace {

using bloc::DictationStatus;

// The prefix is passed in every case, yet the expected line quotes it only for listening. Idle and
// paused share one text, so a change to either has to keep both rows in step.
TEST(VoiceHint, EachStatusHasItsLineAndOnlyListeningNamesThePrefix) {
  const std::vector<std::pair<DictationStatus, std::string>> cases = {
      {DictationStatus::listening, "Listening · say \"computer\" before a command"},
      {DictationStatus::starting, "Starting…"},
      {DictationStatus::paused, "Tap the mic to dictate"},
      {DictationStatus::idle, "Tap the mic to dictate"},
      {DictationStatus::error, "Dictation stopped. Tap the mic to try again."},
      {DictationStatus::unavailable, "This device has no speech recogniser"},
      {DictationStatus::permissionDenied, "Microphone blocked"},
  };
  for (const auto& [status, hint] : cases) EXPECT_EQ(voiceHint(status, "computer"), hint);
}

// The notice first while it lasts, then a blocked microphone, then the engine.
TEST(EngineLine, TheNoticeOrTheBlockedMicrophoneOrTheEngineNamesTheLine) {
  struct Case {
    DictationStatus status;
    std::string engine;
    std::optional<std::string> notice;
    std::string line;
  };
  // The fourth row sets a blocked microphone and a notice together, which pins the order between
  // them. The idle row has an empty engine label and no notice, so the line falls back to
  // "Dictation" instead of staying blank.
  const Case cases[] = {
      {DictationStatus::listening, "Moonshine Small", std::nullopt, "Moonshine Small"},
      {DictationStatus::idle, "", std::nullopt, "Dictation"},
      {DictationStatus::permissionDenied, "Moonshine Small", std::nullopt, "Microphone blocked"},
      {DictationStatus::permissionDenied, "Moonshine Small", "Say that again", "Say that again"},
      {DictationStatus::listening, "Moonshine Small", "Model missing", "Model missing"},
  };
  for (const Case& c : cases) {
    bloc::DictationState state;
    state.status = c.status;
    state.engineLabel = c.engine;
    state.notice = c.notice;
    EXPECT_EQ(engineLine(state), c.line) << c.engine;
  }
}

// The mode defaults to off, so tests about words alone need not mention it, while the cheat sheet
// test passes each mode in turn.
services::AppSettings withWords(const std::string& json, services::AiMode mode = services::AiMode::off) {
  services::AppSettings settings;
  settings.grammarConfigJson = json;
  settings.aiMode = mode;
  return settings;
}

TEST(StripChips, ShortcutsShowTheirFirstWordAndTheQuoteChipClosesAnOpenQuote) {
  // The prefix is padded and capitalised on purpose: "  Computer " has to be shown as "computer".
  const auto settings = withWords(
      R"({"prefix":"  Computer ","shortcutWords":{"scratchThat":["strike that out"],"newParagraph":["next para"]}})");
  // Dereferencing the stored JSON is fine here because withWords has just filled it.
  const voice::GrammarConfig config =
      voice::GrammarConfig::fromJson(nlohmann::json::parse(*settings.grammarConfigJson));
  EXPECT_EQ(shownPrefix(config), "computer");
  // A spoken shortcut is cut to its first word, so "strike that out" gives "strike" and "next
  // para" gives "next". The punctuation chips are not in the JSON and show a symbol beside the
  // word to say.
  const std::vector<StripChip> closed = {{"scratch", "strike", "strike"},
                                         {"newPara", "next", "next"},
                                         {"comma", ",", "comma"},
                                         {"period", ".", "period"},
                                         {"quote", "“ ”", "quote"}};
  EXPECT_EQ(stripChips(config, false), closed);
  // The flag tells that a quote is open. back() relies on the quote chip being last in the strip,
  // as the list above requires.
  EXPECT_EQ(stripChips(config, true).back().utterance, "unquote");
}

TEST(ChipButtons, EachKindOffersItsFollowUpsInOrder) {
  using bloc::ChipKind;
  // Joins the labels into one string, so a single comparison checks the wording, the number and
  // the order of the buttons. An empty string means the chip has no buttons.
  const auto keys = [](ChipKind kind, bool typeIt, bool commands) {
    bloc::CommandChip chip;
    chip.kind = kind;
    chip.offerTypeIt = typeIt;
    chip.offerCommands = commands;
    std::string shown;
    for (const ChipButton& button : chipButtons(chip)) shown += (shown.empty() ? "" : " | ") + button.label;
    return shown;
  };
  EXPECT_EQ(keys(ChipKind::offer, true, false), "Type it | Add");
  EXPECT_EQ(keys(ChipKind::offer, false, false), "Add");
  // The same typeIt flag gives a different label and place here: after Undo it reads "Type it
  // instead", while on an offer it comes first as "Type it".
  EXPECT_EQ(keys(ChipKind::destructive, true, false), "Undo | Type it instead");
  EXPECT_EQ(keys(ChipKind::nearMiss, false, true), "Commands | Do it");
  EXPECT_EQ(keys(ChipKind::executed, false, false), "");
  EXPECT_EQ(keys(ChipKind::notCommand, true, true), "Type it | Commands");
}

TEST(CheatSheetCards, TheAiCardFollowsTheModeWithExamplesAfterThePrefix) {
  struct Case {
    services::AiMode mode;
    std::size_t examples;  // 0: no AI card
  };
  for (const Case& c :
       {Case{services::AiMode::off, 0}, Case{services::AiMode::editing, 6}, Case{services::AiMode::full, 8}}) {
    SCOPED_TRACE(std::string(services::aiModeName(c.mode)));
    const auto settings = withWords(R"({"prefix":"Computer"})", c.mode);
    // The iterator points into the vector passed in, so callers must keep that vector in a named
    // variable for as long as they use the result. A temporary would leave it dangling.
    const auto aiCardOf = [](const std::vector<voice::CheatSheetEntry>& cards) {
      return std::find_if(cards.begin(), cards.end(),
                          [](const auto& card) { return card.kind == voice::CheatCard::ai; });
    };
    const auto cards = cheatSheetCards(settings, false);
    const auto ai = aiCardOf(cards);
    // Both sides are false when the mode is off, and the loop then moves on before the iterator is
    // dereferenced.
    ASSERT_EQ(ai != cards.end(), c.examples > 0);
    if (ai == cards.end()) continue;
    // The examples, then the card's own lines as they were.
    const auto base = voice::cheatSheet(app::grammarConfigFrom(settings), false);
    const auto own = aiCardOf(base);
    ASSERT_NE(own, base.end());
    // This must stop the test on a mismatch, because the index and the range comparison below read
    // the card's lines at offsets that are valid only with this size.
    ASSERT_EQ(ai->lines.size(), c.examples + own->lines.size());
    EXPECT_EQ(ai->lines.front().say, u"computer split this chapter into two at the fountain scene");
    // The last example sits at index 7 in full mode and index 5 in editing mode, and its text
    // differs between the two.
    EXPECT_EQ(ai->lines[c.examples - 1].say, c.examples == 8
                                                 ? u"computer revise this paragraph to active voice"
                                                 : u"computer make a mind-map branch from my chapter 4 notes");
    EXPECT_TRUE(std::equal(own->lines.begin(), own->lines.end(), ai->lines.begin() + static_cast<long>(c.examples)));
  }
}

TEST(CheatSheetCards, OnlyAScriptsWriteCardHasScreenplayLines) {
  // Returns a copy of the lines, so they outlive the card list made for the loop. Without a write
  // card the result is empty.
  const auto writeCard = [](bool script) {
    for (const auto& card : cheatSheetCards(services::AppSettings{}, script)) {
      if (card.kind == voice::CheatCard::write) return card.lines;
    }
    return std::vector<voice::CheatLine>{};
  };
  const auto prose = writeCard(false);
  const auto script = writeCard(true);
  // An empty prose card would let the loop at the end pass without comparing anything, so the test
  // stops here first.
  ASSERT_FALSE(prose.empty());
  EXPECT_GT(script.size(), prose.size());
  // Every prose line is on the script's card too.
  for (const auto& line : prose) EXPECT_NE(std::find(script.begin(), script.end(), line), script.end());
}

TEST(SpeakerTargetShown, TrimmedAndCutAfterEightyCharacters) {
  const std::u16string eighty(80, u'a');
  // Exactly eighty characters stay whole, and the eighty-first brings the ellipsis. In the emoji
  // row, 79 letters and the emoji make 80 characters but 81 UTF-16 units, so counting units would
  // cut the pair in half. Only the "z" is dropped.
  const std::vector<std::pair<std::u16string, std::string>> cases = {
      {u"  \u201CHello,\u201D \n", "\u201CHello,\u201D"},
      {eighty, std::string(80, 'a')},
      {eighty + u"b", std::string(80, 'a') + "…"},
      // A character outside the basic plane counts once and is never split.
      {std::u16string(79, u'a') + u"\U0001F600" + u"z", std::string(79, 'a') + "\U0001F600…"},
      {u"   ", ""},
  };
  for (const auto& [target, shown] : cases) EXPECT_EQ(speakerTargetShown(target), shown);
}

TEST(TakeForKey, UpAndDownHopBetweenMadeTakesAndSpacePlaysTheSelectedOne) {
  using namespace std::chrono_literals;
  const bloc::PerformanceTake made{std::string("k"), 2s};
  // Default-constructed, with no value in its first field, it stands for a take that is still
  // being made.
  const bloc::PerformanceTake making{};
  struct Case {
    const char* name;
    std::vector<bloc::PerformanceTake> takes;
    std::size_t selected;
    bool playing;
    TakeKey key;
    // First whether the key was handled, then the index of the take to play or pause. A handled
    // key with no index changes nothing.
    TakeKeyResult result;
  };
  // Indexes count all takes, including those being made: from 0 in {made, making, made}, down
  // gives 2, not 1. If the selected take is still being made, the first made one serves as the
  // starting point, so with takes 1 and 2 made, down gives 2 and up gives 1.
  const std::vector<Case> cases = {
      {"down to the next", {made, made, made}, 0, false, TakeKey::down, {true, 1}},
      {"up to the previous", {made, made, made}, 2, true, TakeKey::up, {true, 1}},
      {"down skips a take being made", {made, making, made}, 0, false, TakeKey::down, {true, 2}},
      {"down on the last while it plays", {made, made}, 1, true, TakeKey::down, {true, std::nullopt}},
      {"down on the last while paused plays it", {made, made}, 1, false, TakeKey::down, {true, 1}},
      {"up on the first while it plays", {made, made}, 0, true, TakeKey::up, {true, std::nullopt}},
      {"down from a take being made goes to the second made", {making, made, made}, 0, false, TakeKey::down, {true, 2}},
      {"up from a take being made goes to the first made", {making, made, made}, 0, false, TakeKey::up, {true, 1}},
      {"space plays or pauses the selected", {made, made}, 1, true, TakeKey::space, {true, 1}},
      {"space on a take being made plays the first made", {made, making}, 1, false, TakeKey::space, {true, 0}},
      {"nothing made: not handled", {making, making}, 0, false, TakeKey::down, {false, std::nullopt}},
  };
  for (const Case& c : cases) {
    bloc::PerformancesState state;
    state.audios = c.takes;
    state.selected = c.selected;
    state.playing = c.playing;
    // Set for each row, so an unhandled key results from the takes and not from the state still
    // loading.
    state.loaded = true;
    EXPECT_EQ(takeForKey(state, c.key), c.result) << c.name;
  }
}

TEST(KeyboardMoreEntries, SuggestNeedsTheAssistantAndSpeakerAColouredProseDocument) {
  struct Case {
    services::AiMode mode;
    bool aiProvided;
    bool speakerColours;
    bool script;
    std::string keys;
  };
  // Suggest needs both a mode other than off and a provided assistant, so full mode without one
  // still leaves it out. Speaker needs colours on and a document that is not a script. The last
  // row fails both and gives an empty menu.
  const std::vector<Case> cases = {
      {services::AiMode::editing, true, true, false, "kb.suggest kb.speaker"},
      {services::AiMode::off, true, true, false, "kb.speaker"},
      {services::AiMode::full, false, true, false, "kb.speaker"},
      {services::AiMode::full, true, false, false, "kb.suggest"},
      {services::AiMode::full, true, true, true, "kb.suggest"},
      {services::AiMode::off, false, true, true, ""},
  };
  for (const Case& c : cases) {
    services::AppSettings settings;
    settings.aiMode = c.mode;
    settings.speakerColours = c.speakerColours;
    std::string keys;
    for (const MenuEntry& entry : keyboardMoreEntries(settings, c.script, c.aiProvided)) {
      // Joining the keys in menu order makes the comparison cover order as well as presence.
      keys += (keys.empty() ? "" : " ") + entry.key;
    }
    EXPECT_EQ(keys, c.keys) << services::aiModeName(c.mode) << c.aiProvided << c.speakerColours << c.script;
  }
}

}  // namespace
}  // namespace tavro::ui::write
