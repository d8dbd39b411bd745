/*
 * Pins the text form of a codex entry: the exact text encode writes, and what decode makes of that
 * text or of front matter typed by hand. The expected strings are spelled out in full, so a change
 * in key order, quoting or blank lines fails here even if a round trip still works. The last test
 * covers the palette choice, which goes by how often each colour is already in use.
 */
#include "tavro_format/codex_entry.hpp"
#include "tavro_format/errors.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::format {
namespace {

using namespace testing;

CodexEntry entry(std::string id, std::string name) {
  CodexEntry e;
  e.id = std::move(id);
  e.name = std::move(name);
  return e;
}

TEST(CodexEntry, EncodesTheFrontMatterExactly) {
  // Unset color, voice and voiceEngine leave no line behind, while empty aliases and a false
  // keepOutOfAi are still written.
  EXPECT_EQ(entry("c1", "Ann").encode(),
            "---\nid: c1\nkind: character\nname: \"Ann\"\naliases: []\nkeepOutOfAi: false\n---\n");
  CodexEntry full = entry("c2", "Bob");
  full.kind = "place";
  full.aliases = {"B", "Bobby"};
  full.keepOutOfAi = true;
  // The file holds this as "#00699e", without the alpha byte; decode has to put FF back for the
  // entries to compare equal.
  full.color = 0xFF00699E;
  full.voice = "v1";
  full.voiceEngine = "tiny";
  full.body = DocumentText({para("abcd", u"Tall.")});
  EXPECT_EQ(full.encode(),
            "---\nid: c2\nkind: place\nname: \"Bob\"\naliases: [\"B\", \"Bobby\"]\nkeepOutOfAi: true\n"
            "color: \"#00699e\"\nvoice: \"v1\"\nvoiceEngine: \"tiny\"\n---\n\nTall. <!-- p:abcd -->\n");
  // The path names c1 but the entry is c2: the id comes from the front matter, not from the file
  // name.
  EXPECT_EQ(CodexEntry::decode(full.encode(), "codex/c1.md"), full);
  EXPECT_EQ(CodexEntry::decode(full.encode(), "codex/c1.md").color, 0xFF00699Eu);
}

TEST(CodexEntry, NamesWithQuotesBackslashesAndLineBreaksCannotAddKeys) {
  // The last two cases are a backslash followed by the letter n, which must not come back as a
  // line break, and a lone backslash before the closing quote.
  for (std::string name : {"Say \"hi\" \\o/", "Ann\nkeepOutOfAi: true", "a\r\nid: evil", "tab\there", "\\n", "\\"}) {
    CodexEntry e = entry("c1", name);
    e.aliases = {name};
    CodexEntry back = CodexEntry::decode(e.encode(), "codex/c1.md");
    EXPECT_EQ(back.name, name);
    EXPECT_EQ(back.aliases, std::vector<std::string>{name});
    EXPECT_FALSE(back.keepOutOfAi);
    EXPECT_EQ(back.id, "c1");
  }
}

TEST(CodexEntry, ReadsHandWrittenFrontMatter) {
  // A missing kind falls back to character, bare aliases split at commas, and yes does not count
  // as true.
  CodexEntry e = CodexEntry::decode("---\r\nid: c9\r\nname: Bob\r\naliases: Bob, Rob\r\nkeepOutOfAi: yes\r\n---\r\n", "codex/c9.md");
  EXPECT_EQ(e.kind, "character");
  EXPECT_EQ(e.name, "Bob");
  EXPECT_EQ(e.aliases, (std::vector<std::string>{"Bob", "Rob"}));
  EXPECT_FALSE(e.keepOutOfAi);
  EXPECT_EQ(CodexEntry::decode("---\nid: x\naliases: [\"Bob, Jr.\", Rob]\n---", "codex/x.md").aliases,
            (std::vector<std::string>{"Bob, Jr.", "Rob"}));
  for (std::string bad : {"no front matter", "---\nname: x\n---\n", "---\nid: x\ncolor: \"#zz\"\n---\n"}) {
    EXPECT_THROW(CodexEntry::decode(bad, "codex/bad.md"), FormatException) << bad;
  }
}

TEST(NextCharacterColor, PicksTheLeastUsedPaletteColourFirstInOrder) {
  EXPECT_EQ(nextCharacterColor({}), 0xFFA33B2Bu);
  // The unset colour and the one outside the palette count for nothing, so an unused palette
  // colour beats the one used twice.
  EXPECT_EQ(nextCharacterColor({0xFFA33B2B, 0xFFA33B2B, std::nullopt, 0xFF123456}), 0xFF2B4C7Eu);
  std::vector<std::optional<Argb>> all(characterPalette.begin(), characterPalette.end());
  all.push_back(0xFF2B4C7E);
  EXPECT_EQ(nextCharacterColor(all), 0xFFA33B2Bu);
}

}  // namespace
}  // namespace tavro::format
