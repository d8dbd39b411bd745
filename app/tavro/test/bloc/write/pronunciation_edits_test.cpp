// Which text the pronunciation dialogs apply to, how a sound goes into the
// "Say it as" field, and what each way of closing them does to the mark.
#include "tavro/bloc/write/pronunciation_edits.hpp"

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using Kind = SpokenChange::Kind;

// Builds a target that covers its whole text from offset 0, counted in UTF-16 units: "Julio" runs
// from 0 to 5. No say form and an empty style together mean that the text has no mark yet.
editor::SpokenTarget target(std::u16string text, std::optional<std::u16string> say = std::nullopt,
                            editor::SpeechStyle style = {}) {
  // Values in braces are evaluated from left to right, so the size is read before the text is
  // moved away.
  return {"p1", 0, static_cast<int>(text.size()), std::move(text), std::move(say), std::move(style)};
}

TEST(PronunciationEditsTest, OneWordOfAnyScriptIsAPronounceTarget) {
  // Apostrophes, hyphens and digits may belong to a word, and so may combining marks, which
  // several scripts need. A space inside, a full stop or an ampersand rules the text out, while
  // spaces around it don't count.
  const std::pair<std::u16string, bool> cases[] = {
      {u"Aelith", true}, {u"  Aelith ", true}, {u"O’Neill", true}, {u"don't", true},   {u"Jean-Luc", true},
      {u"R2D2", true},   {u"नमस्ते", true},      {u"สวัสดี", true},    {u"Ελένη", true},   {u"New York", false},
      {u"Dr.", false},   {u"", false},         {u"R&D", false},    {u"e\u0301", true},  // e and a combining acute
                                                                                        // accent
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& [text, expected] = cases[i];
    EXPECT_EQ(isOneWord(text), expected) << "case " << i;
    // A target can be pronounced exactly when its text is one word, so both functions are held to
    // the same table.
    EXPECT_EQ(pronounceTarget(target(text)).has_value(), expected) << "case " << i;
  }
  EXPECT_FALSE(pronounceTarget(std::nullopt).has_value());
}

TEST(PronunciationEditsTest, ASoundReplacesTheSelectionOrEndsTheTextSpacedFromItsNeighbours) {
  struct Case {
    std::u16string text;
    // Start and end offsets in the text; equal values are a bare caret, and nullopt means that the
    // field has no selection.
    std::optional<std::pair<std::size_t, std::size_t>> selection;
    std::u16string expected;
    std::size_t caret;
  };
  // A space is added only where a neighbour lacks one, and the caret lands after whatever was
  // inserted. In "Ha ha" with the caret at 2, one space goes before the sound and the old one
  // serves after it: 2 + 1 + 7 = 10. Replacing the space in "Oh no" needs a new one on each side,
  // so the caret moves to 11. A range that runs past the end counts as none, and the sound goes
  // last.
  const Case cases[] = {
      {u"", std::nullopt, u"[laugh]", 7},
      {u"Ha", std::nullopt, u"Ha [laugh]", 10},
      {u"Ha ", std::nullopt, u"Ha [laugh]", 10},
      {u"Ha ha", std::pair<std::size_t, std::size_t>{2, 2}, u"Ha [laugh] ha", 10},
      {u"Oh no", std::pair<std::size_t, std::size_t>{0, 2}, u"[laugh] no", 7},
      {u"Oh no", std::pair<std::size_t, std::size_t>{3, 5}, u"Oh [laugh]", 10},
      {u"Oh no", std::pair<std::size_t, std::size_t>{2, 3}, u"Oh [laugh] no", 11},
      {u"Oh", std::pair<std::size_t, std::size_t>{1, 9}, u"Oh [laugh]", 10},  // not a valid selection
  };
  for (const auto& c : cases) {
    const SoundInsertion done = insertSound(c.text, c.selection, u"[laugh]");
    EXPECT_EQ(done.text, c.expected);
    EXPECT_EQ(done.caret, c.caret);
  }
}

TEST(PronunciationEditsTest, SayItAsSetsRemovesOrLeavesTheMark) {
  const editor::SpeechStyle sad{editor::SpeechEmotion::sad, std::nullopt};
  struct Case {
    const char* name;
    editor::SpokenTarget target;
    // What the dialog returned: nullopt when it was cancelled, "#remove" when the mark is to go,
    // and otherwise the text of the field.
    std::optional<std::u16string> result;
    editor::SpeechStyle chosen;
    SpokenChange expected;
  };
  // The result is trimmed for comparing but not for storing: " 3rd " counts as the text itself,
  // while " the third " keeps its spaces. A form equal to the text needs no mark unless a style
  // was chosen, because the style has to be kept on one. An empty expected value means that
  // nothing changes.
  const Case cases[] = {
      {"cancelled", target(u"3rd"), std::nullopt, {}, {}},
      {"removed", target(u"3rd", u"third"), u"#remove", {}, {Kind::remove, {}, {}}},
      {"blank", target(u"3rd"), u"  ", {}, {}},
      {"the text itself, no mark", target(u"3rd"), u" 3rd ", {}, {}},
      {"the text itself over a mark", target(u"3rd", u"third"), u"3rd", {}, {Kind::remove, {}, {}}},
      {"the text itself, sadly", target(u"3rd"), u"3rd", sad, {Kind::set, u"3rd", sad}},
      {"a new form, kept as typed", target(u"3rd"), u" the third ", {}, {Kind::set, u" the third ", {}}},
  };
  for (const auto& c : cases) EXPECT_EQ(sayItAsChange(c.target, c.result, c.chosen), c.expected) << c.name;
}

TEST(PronunciationEditsTest, PronounceAsHereAndEverywhere) {
  const editor::SpeechStyle sad{editor::SpeechEmotion::sad, std::nullopt};
  // A style with an engine and no emotion, the counterpart of the sad one, since either half alone
  // must keep a mark alive.
  const editor::SpeechStyle engine{std::nullopt, std::string("e1")};
  // Spaces around the sound are trimmed here, unlike in the "Say it as" field.
  EXPECT_EQ(pronounceHereChange(target(u"Julio"), u" Hoolio "), (SpokenChange{Kind::set, u"Hoolio", {}}));
  EXPECT_EQ(pronounceHereChange(target(u"Julio"), u"Julio"), SpokenChange{});
  // Choosing the written form undoes the respelling, and with no style left on it the mark goes
  // too.
  EXPECT_EQ(pronounceHereChange(target(u"Julio", u"Hoolio"), u"Julio"), (SpokenChange{Kind::remove, {}, {}}));
  // The mark must stay to carry the emotion, so its form is set to the text itself instead of
  // being removed.
  EXPECT_EQ(pronounceHereChange(target(u"Julio", u"Hoolio", sad), u"Julio"), (SpokenChange{Kind::set, u"Julio", sad}));
  EXPECT_EQ(pronounceHereChange(target(u"Julio", std::nullopt, engine), u"Julio"),
            (SpokenChange{Kind::set, u"Julio", engine}));
  EXPECT_EQ(pronounceHereChange(target(u"Julio"), u"  "), SpokenChange{});

  // Choosing a sound for everywhere drops a mark on this word that holds only a respelling. A mark
  // with a style stays as it is, and a word without one needs no change.
  EXPECT_EQ(pronounceEverywhereChange(target(u"Julio", u"Hoolio")), (SpokenChange{Kind::remove, {}, {}}));
  EXPECT_EQ(pronounceEverywhereChange(target(u"Julio", u"Hoolio", sad)), SpokenChange{});
  EXPECT_EQ(pronounceEverywhereChange(target(u"Julio")), SpokenChange{});
}

// "Read by" offers what is here to read, one engine of each kind: the
// first of two talker models stands for both, and an engine that only
// makes voices, one still to download and one of no kind are left out.
TEST(SayAsEngines, TheEnginesHereThatReadOneOfEachKindInOrder) {
  using audio::EngineRole;
  using audio::EngineState;
  using voices::VoiceEngineKindId;
  // Sets just the four fields that these cases vary; the rest of the engine info stays at its
  // defaults.
  const auto row = [](std::string id, EngineState state, std::set<EngineRole> roles,
                      std::optional<VoiceEngineKindId> kind) {
    audio::EngineInfo info;
    info.id = std::move(id);
    info.state = state;
    info.roles = std::move(roles);
    info.kind = kind;
    return info;
  };
  // The second row shares its kind with the next two but only makes voices, so it must not use up
  // the place of that kind. An engine with a key added counts as here, and may make voices as long
  // as it also reads. The last row is left out because it can't run.
  const std::vector<audio::EngineInfo> engines = {
      row("system", EngineState::builtIn, {EngineRole::reads}, std::nullopt),
      row("qwen-design", EngineState::installed, {EngineRole::makesVoices}, VoiceEngineKindId::qwen),
      row("qwen", EngineState::installed, {EngineRole::reads}, VoiceEngineKindId::qwen),
      row("qwen-light", EngineState::installed, {EngineRole::reads}, VoiceEngineKindId::qwen),
      row("zezuz", EngineState::canDownload, {EngineRole::reads}, VoiceEngineKindId::zezuz),
      row("tinyvoca", EngineState::builtIn, {EngineRole::reads}, VoiceEngineKindId::tinyvoca),
      row("elevenlabs", EngineState::keyAdded, {EngineRole::reads, EngineRole::makesVoices},
          VoiceEngineKindId::elevenlabs),
      row("ming", EngineState::cantRun, {EngineRole::reads}, VoiceEngineKindId::ming),
  };
  std::vector<std::string> offered;
  // Pairs each engine's own id with the id used for a mark, so the check covers the choice, the
  // order and the naming together.
  for (const auto& engine : sayAsEngines(engines)) offered.push_back(engine.id + "=" + sayAsEngineId(engine));
  EXPECT_EQ(offered, (std::vector<std::string>{"qwen=qwen", "tinyvoca=tinyvoca", "elevenlabs=elevenlabs"}));
  // One row has no kind and the other is still to download, so nothing is offered and the list is
  // empty.
  EXPECT_TRUE(sayAsEngines({engines[0], engines[4]}).empty());
}

}  // namespace
}  // namespace tavro::bloc
