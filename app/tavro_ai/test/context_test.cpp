/*
 * Tests how the context for a writing request is gathered and how names are spotted in prose. The
 * assembler asks a ProjectContextSource, here a fake held in memory, for its parts and returns
 * titled blocks in a fixed order; names found in the synopses and the target decide which codex
 * texts are fetched. The remaining tests call detectNames and unknownNameCandidates directly on
 * plain text to pin what counts as a mention.
 */
#include "tavro_ai/context.hpp"
#include "tavro_platform/testing/loop.hpp"
#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/utf16.hpp"

#include <gtest/gtest.h>

namespace tavro::ai {
namespace {

// A project held in memory that records the order of the calls.
class FakeSource final : public ProjectContextSource {
 public:
  std::optional<std::string> rules, style, premiseText, mindMapText;
  std::vector<std::string> synopsisLines, before;
  std::vector<std::pair<std::string, std::string>> notes;
  std::string target;
  std::vector<NamedEntry> entries;
  // Filled by the three methods that receive a model family, a paragraph count or an entry id. An
  // entry is added when the method's body runs, so the list shows the order in which the
  // assembler's requests were served.
  std::vector<std::string> calls;

  platform::Task<std::optional<std::string>> humanisingBlock(std::string family) override {
    calls.push_back("rules:" + family);
    co_return rules;
  }
  platform::Task<std::optional<std::string>> styleReference() override { co_return style; }
  platform::Task<std::optional<std::string>> premise() override { co_return premiseText; }
  platform::Task<std::vector<std::string>> synopses(std::string) override { co_return synopsisLines; }
  platform::Task<std::vector<std::pair<std::string, std::string>>> planNotes() override { co_return notes; }
  platform::Task<std::optional<std::string>> mindMap() override { co_return mindMapText; }
  platform::Task<std::vector<std::string>> paragraphsBefore(std::string, std::string, int count) override {
    calls.push_back("before:" + std::to_string(count));
    co_return before;
  }
  platform::Task<std::string> paragraph(std::string, std::string) override { co_return target; }
  platform::Task<std::vector<NamedEntry>> codex() override { co_return entries; }
  platform::Task<std::string> codexText(std::string id) override {
    calls.push_back("codex:" + id);
    co_return "About " + id;
  }
};

NamedEntry character(std::string id, std::string name, std::vector<std::string> aliases = {}) {
  // The last flag lets a single word of the name stand for the entry. The Mill passes false there,
  // so it is found by its whole name or alias but not by "Mill" alone.
  return {std::move(id), std::move(name), std::move(aliases), false, true};
}

std::vector<std::string> idsNamed(std::u16string_view text, const std::vector<NamedEntry>& entries) {
  std::vector<std::string> ids;
  // Ids keep the order detectNames gives, which the tests expect to be that of first mention in
  // the text, not that of the entries.
  for (const auto& entry : detectNames(text, entries)) ids.push_back(entry.id);
  return ids;
}

TEST(ContextAssembly, AnEmptyProjectGivesOnlyTheTarget) {
  FakeSource source;
  DefaultContextAssembler assembler(source);
  auto blocks = platform::testing::runUntilDone(assembler.assemble("d", "gpt", "p0", 6));
  // The target block is there even when its text is empty, whereas unset values and empty lists
  // give no block.
  EXPECT_EQ(blocks, (std::vector<ContextBlock>{{ContextKind::target, "This paragraph", ""}}));
}

TEST(ContextAssembly, GathersBlocksInOrderWithTheNamedEntries) {
  FakeSource source;
  source.rules = "Writing rules:";
  source.style = "Terse.";
  source.premiseText = "";
  source.synopsisLines = {"Anna meets Hale.", "Later."};
  source.notes = {{"Ideas", "More."}};
  source.mindMapText = "- a";
  source.before = {"First.", "Second."};
  source.target = "The Mill burns.";
  // Entry x is the only one with the first flag set: it gets no block, and it does not take the
  // word Anna away from Anna Berg either. The codex blocks come out as c2, c1, p1, not in list
  // order, because the synopses mention Anna and then Hale, and the target mentions The Mill.
  source.entries = {character("c1", "Tom Hale"),
                    {"p1", "The Mill", {}, false, false},
                    character("c2", "Anna Berg"),
                    {"x", "Anna", {}, true, true}};
  DefaultContextAssembler assembler(source);
  auto blocks = platform::testing::runUntilDone(assembler.assemble("d", "claude", "p2", 4));
  const std::vector<ContextBlock> expected = {
      {ContextKind::humanising, "Writing rules", "Writing rules:"},
      {ContextKind::styleReference, "Style reference", "Terse."},
      {ContextKind::premise, "Premise", ""},
      {ContextKind::synopses, "Synopses", "Anna meets Hale.\nLater."},
      {ContextKind::planNotes, "Ideas", "More."},
      {ContextKind::mindMap, "Mind map", "- a"},
      {ContextKind::codex, "Anna Berg", "About c2"},
      {ContextKind::codex, "Tom Hale", "About c1"},
      {ContextKind::codex, "The Mill", "About p1"},
      {ContextKind::recentParagraphs, "Recent paragraphs", "First.\n\nSecond."},
      {ContextKind::target, "This paragraph", "The Mill burns."},
  };
  EXPECT_EQ(blocks, expected);
  EXPECT_EQ(source.calls, (std::vector<std::string>{"rules:claude", "before:4", "codex:c2", "codex:c1", "codex:p1"}));
}

TEST(NameDetection, MatchesWholeNamesAndUnsharedCapitalisedWords) {
  const std::vector<NamedEntry> entries = {character("hale", "Tom Hale"),
                                           character("reed", "Tom Reed"),
                                           character("al", "Al Grant"),
                                           character("vries", "de Vries"),
                                           {"mill", "The Mill", {"the old mill"}, false, false},
                                           character("anna", "Anna", {"Annie"}),
                                           character("elodie", "\u00c9lodie Roux")};
  struct Case {
    std::u16string text;
    std::vector<std::string> ids;
  };
  // A whole name or alias matches in any case, but a single word out of a longer name must keep
  // its capital: "annie" finds Anna, while "roux" finds nobody. A word that two entries share
  // points to neither, so "Tom" is no mention although "Hale" is.
  const Case cases[] = {
      {u"Tom came.", {}},
      {u"Then Hale came, and Tom.", {"hale"}},
      {u"Al came. Grant stayed.", {"al"}},
      {u"Vries and de went.", {"vries"}},
      {u"DE VRIES spoke.", {"vries"}},
      {u"The mill. Mill.", {"mill"}},
      {u"Mill alone.", {}},
      {u"Annabel and Anna\u2019s coat.", {"anna"}},
      {u"annie waved", {"anna"}},
      {u"anna waved", {"anna"}},
      {u"\u00c9lodie waved at reed and TOM REED.", {"elodie", "reed"}},
      {u"\u00e9lodie, roux", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(idsNamed(c.text, entries), c.ids);
}

// A name from a file may be of any length: one of 39,000 letters is found
// by its words and as a whole, and names beside it are found as ever.
TEST(NameDetection, FindsANameOfAnyLength) {
  // Six letters at a time reach 39,000 exactly, and since only the first is a capital the whole
  // remains one capitalised word.
  std::string longWord = "Tobias";
  while (longWord.size() < 39000) longWord += "tobias";
  const std::string longName = "Vane " + longWord;
  const std::vector<NamedEntry> entries = {character("long", longName), character("anna", "Anna")};
  const std::u16string word16 = platform::toUtf16(longWord);
  const std::u16string name16 = platform::toUtf16(longName);
  EXPECT_EQ(idsNamed(u"Anna waited.", entries), (std::vector<std::string>{"anna"}));
  EXPECT_EQ(idsNamed(u"At last " + name16 + u".", entries), (std::vector<std::string>{"long"}));
  EXPECT_EQ(idsNamed(u"Anna waited for " + word16 + u".", entries), (std::vector<std::string>{"anna", "long"}));
  // In lower case no single word of the name can match, so this hit has to come from the whole
  // name.
  EXPECT_EQ(idsNamed(u"vane " + platform::toLowerCase(word16) + u" and Anna", entries),
            (std::vector<std::string>{"long", "anna"}));
  EXPECT_EQ(idsNamed(u"Anna and " + word16 + u"s", entries), (std::vector<std::string>{"anna"}))
      << "a longer word is no mention";
}

TEST(UnknownNames, CountsMidSentenceCapitalisedWords) {
  // Zed stands three times inside sentences and is reported; Maud, with two, is not. Quill also
  // comes three times, but each one opens a sentence or a quotation and does not count. Bob is
  // left out because it is passed as known, in lower case.
  const std::u16string text =
      u"We met Zed there. Then Zed left, and Zed came back. Quill? Quill. \u201cQuill went.\u201d And Bob, Bob, bob "
      u"and Bob. She saw Maud and Maud.";
  EXPECT_EQ(unknownNameCandidates(text, {u"bob"}), (std::vector<std::u16string>{u"Zed"}));
  // The first Ivy opens the text and does not count; the other three do, although they are spread
  // over two sentences.
  EXPECT_EQ(unknownNameCandidates(u"Ivy and Ivy and Ivy. I saw Ivy.", {}), (std::vector<std::u16string>{u"Ivy"}));
  // With an apostrophe it is another word: two of each.
  EXPECT_TRUE(unknownNameCandidates(u"So Ivy and Ivy's and Ivy and Ivy's.", {}).empty());
}

}  // namespace
}  // namespace tavro::ai
