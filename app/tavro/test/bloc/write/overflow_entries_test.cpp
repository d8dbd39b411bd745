// The write screen's More menu: its entries for each AI mode, voice,
// speaker colours, window width and kind of document (a plan note or a
// codex entry has no inspector and no split).
#include "tavro/bloc/write/overflow_entries.hpp"

#include <gtest/gtest.h>

#include <map>

namespace tavro::bloc {
namespace {

// Joins the entry ids with single spaces in menu order, so one string comparison covers which
// entries appear and in what order.
std::string ids(const OverflowContext& context) {
  std::string joined;
  for (const auto& item : overflowEntries(context)) joined += (joined.empty() ? "" : " ") + item.id;
  return joined;
}

// A narrow window on a plain scene, with everything else at its default. Speaker colours are on by
// default, which is why the first case has to turn them off.
OverflowContext scene() {
  OverflowContext context;
  context.docId = "a1b2c3d4";
  return context;
}

TEST(OverflowEntriesTest, EntriesFollowTheSettingsTheWidthAndTheDocument) {
  struct Case {
    const char* name;
    OverflowContext context;
    const char* expected;
  };
  // Takes the context by value and returns the changed copy, so several cases can start from the
  // same base without affecting one another.
  auto with = [](OverflowContext context, auto change) {
    change(context);
    return context;
  };
  const OverflowContext aiVoiceNarrow = with(scene(), [](auto& c) {
    c.aiOn = true;
    c.voiceOn = true;
  });
  // Rows are best read against the narrow AI and voice case. A wide window drops readAloud and
  // suggest, a script drops speakers, and a note drops inspector, speakers and split.
  const Case cases[] = {
      {"everything off", with(scene(), [](auto& c) { c.speakerColours = false; }), "inspector split target"},
      {"speaker colours", scene(), "inspector speakers split target"},
      {"AI and voice, narrow", aiVoiceNarrow, "inspector readAloud speakers split target suggest"},
      {"AI and voice, wide", with(aiVoiceNarrow, [](auto& c) { c.wide = true; }), "inspector speakers split target"},
      {"script", with(aiVoiceNarrow, [](auto& c) { c.isScript = true; }), "inspector readAloud split target suggest"},
      {"note", with(aiVoiceNarrow, [](auto& c) { c.docId = "note:n1"; }), "readAloud target suggest"},
      {"AI, wide, a scene with a synopsis",
       with(scene(),
            [](auto& c) {
              c.aiOn = c.wide = true;
              // The writeScene entry goes with this label: the other cases that turn AI on leave
              // it unset and don't get the entry.
              c.writeSceneLabel = "✨ Write this scene from its synopsis";
            }),
       "inspector speakers writeScene split target"},
      {"AI, wide, a note",
       with(scene(),
            [](auto& c) {
              c.aiOn = c.wide = true;
              // The "note:" prefix of the id is what marks a plan note; no other field says so.
              c.docId = "note:n1";
            }),
       "target"},
      {"a character's entry with AI",
       with(scene(),
            [](auto& c) {
              c.docId = "codex:c1";
              // This flag brings the voice entry. The place below also has a "codex:" id but no
              // flag, and is left with the target alone.
              c.codexCharacter = true;
              c.aiOn = c.wide = true;
            }),
       "voice target"},
      {"a place's entry with AI",
       with(scene(),
            [](auto& c) {
              c.docId = "codex:p1";
              c.aiOn = c.wide = true;
            }),
       "target"},
      {"pronunciations",
       with(scene(),
            [](auto& c) {
              c.speakerColours = false;
              // Each flag adds its own entry, and both sit between inspector and split.
              c.canSayItAs = c.canPronounceAs = true;
            }),
       "inspector sayAs pronounceAs split target"},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(c.context), c.expected) << c.name;
}

TEST(OverflowEntriesTest, LabelsAreTheMenusOwnTexts) {
  OverflowContext context = scene();
  context.aiOn = true;
  // Worded differently from the label in the cases above, to show that the menu passes on the
  // caller's text and has none of its own for this entry.
  context.writeSceneLabel = "✨ Continue this scene from its synopsis";
  const auto items = overflowEntries(context);
  std::map<std::string, std::string> labels;
  // Indexing the map with an unknown id would add an empty label. The lookups of expected entries
  // therefore fail if one is absent, while absence itself is checked with count.
  for (const auto& item : items) labels[item.id] = item.label;
  EXPECT_EQ(labels["inspector"], "Info");
  // Requests about the project are not offered: they cannot run.
  EXPECT_EQ(labels.count("speakersAi"), 0u);
  EXPECT_EQ(labels.count("fuzzScene"), 0u);
  EXPECT_EQ(labels["writeScene"], "✨ Continue this scene from its synopsis");
  EXPECT_EQ(labels["suggest"], "Suggest…");
}

TEST(OverflowEntriesTest, ATargetIsAWholeNumberOfAtLeastOne) {
  // Spaces around the number are ignored, but the rest must be digits to the end, so "12a" is
  // refused and not read as 12. Twenty nines exceed the largest long long, about 9.2 × 10^18, and
  // give no target instead of a wrapped or capped one.
  const std::pair<const char*, std::optional<long long>> cases[] = {
      {"1000", 1000},      {" 250 ", 250},        {"1", 1},
      {"0", std::nullopt}, {"-5", std::nullopt},  {"lots", std::nullopt},
      {"", std::nullopt},  {"12a", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseSessionTarget(text), expected) << text;
}

}  // namespace
}  // namespace tavro::bloc
