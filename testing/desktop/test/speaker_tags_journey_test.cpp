// Speaker tags as an author meets them in the built program: "New
// character…" in the speaker sheet tags the line with the character it
// makes, and the tag keeps to its words in the project's files when the
// text before it changes by a find and replace, and by a restore from the
// document's history.
#include <gtest/gtest.h>

#include "screen_steps.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "write_steps.hpp"

#include <nlohmann/json.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace tavro::desktop;

struct TagOnDisk {
  int start = 0;
  int end = 0;
};

// The id of the character named so, from the codex file that holds it.
std::string characterId(const LibraryProject& project, const std::string& name) {
  for (const std::string& path : filesBelow(project.projectFolder + "/codex", ".md")) {
    if (readFile(path).value_or("").find(name) != std::string::npos) return std::filesystem::path(path).stem();
  }
  return "";
}

// The one span of the speaker's in the project's speaker marks, if any.
std::optional<TagOnDisk> tagOf(const LibraryProject& project, const std::string& speaker) {
  const std::optional<std::string> text = readFile(project.projectFolder + "/meta/speakers.json");
  if (!text || speaker.empty()) return std::nullopt;
  const nlohmann::json marks = nlohmann::json::parse(*text, nullptr, false);
  if (!marks.is_object() || !marks.contains("documents")) return std::nullopt;
  for (const auto& [document, spans] : marks["documents"].items()) {
    for (const auto& span : spans) {
      if (span.value("speaker", "") == speaker) return TagOnDisk{span.value("start", 0), span.value("end", 0)};
    }
  }
  return std::nullopt;
}

// The words of a one-paragraph text that a tag covers (its offsets count
// UTF-16 code units).
std::string covered(const std::string& text, const TagOnDisk& tag) {
  const std::u16string wide = tavro::platform::toUtf16(text);
  if (tag.start < 0 || tag.end > static_cast<int>(wide.size()) || tag.start >= tag.end) return "";
  return tavro::platform::toUtf8(
      wide.substr(static_cast<std::size_t>(tag.start), static_cast<std::size_t>(tag.end - tag.start)));
}

class SpeakerTagsJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    program.activate();
    editor = focusedEditor(program);
  }

  // The scene's view, which the program makes anew when it opens the scene
  // again (a new character's colours, a change set, a restore).
  Element scene() { return program.waitFor(Query::byIdPrefix("doc-")); }

  // Waits until the scene shows text holding `words`, and gives its text.
  std::string sceneTextWith(const std::string& words) {
    std::string text;
    program.waitUntil(
        [&] {
          text = scene().text();
          return text.find(words) != std::string::npos;
        },
        "the scene to read \"" + words + "\"");
    return text;
  }

  // The paragraph menu's speaker entry, opened over the word `at`.
  Element speakerEntryAt(const std::string& at) {
    const Element shown = scene();
    const auto offset =
        static_cast<int>(tavro::platform::toUtf16(shown.text().substr(0, shown.text().find(at))).size());
    const Box word = shown.characterBox(offset + 1);
    input::rightClick({word.x + 1, word.y + word.height / 2});
    return program.waitFor(Query::byId("write.ctx.speaker"));
  }

  ScratchHome home;
  LibraryProject project = makeLibraryWithProject(home.path(), "Harbour Lights");
  Program program{home};
  Element editor;
};

TEST_F(SpeakerTagsJourney, ANewCharacterTagsTheLineAndTheTagKeepsToItsWordsThroughAReplaceAndARestore) {
  input::type("At midnight the bell rang. \"Who is there?\" she asked.\nNobody answered.");
  const std::string typed = sceneTextWith("answered.");
  // Speaker… > New character… > "Tom Vale" > Return: the line is Tom's.
  input::click(speakerEntryAt("Who"));
  program.click(Query::byId("speaker.new"));
  // At an author's pace.
  input::type("Tom Vale\n", std::chrono::milliseconds(200));
  program.waitUntilGone(Query::byId("prompt.ok"));
  std::string tom;
  program.waitUntil(
      [&] {
        tom = characterId(project, "Tom Vale");
        return !tom.empty();
      },
      "a codex entry for Tom Vale");
  program.waitUntil([&] { return tagOf(project, tom).has_value(); }, "Tom's tag in meta/speakers.json");
  // The quoted words, as the scene shows them.
  const std::string said = covered(typed, *tagOf(project, tom));
  ASSERT_NE(said.find("Who is there?"), std::string::npos) << said;
  ASSERT_EQ(said.find("midnight"), std::string::npos) << said;
  // Tom's tag, as meta/speakers.json has it, on those words of the scene's text after a step.
  const auto waitForTomsTagOnTheLine = [&](const std::string& text, const std::string& step) {
    program.waitUntil(
        [&] {
          const std::optional<TagOnDisk> tag = tagOf(project, tom);
          return tag && covered(text, *tag) == said;
        },
        "Tom's tag on \"" + said + "\" after " + step + ", as meta/speakers.json says");
  };
  const Element entry = speakerEntryAt("Who");
  program.waitUntil([&] { return entry.name() == "Spoken by Tom Vale\u2026"; }, "the paragraph menu naming Tom");
  input::press("Escape");
  program.waitUntilGone(Query::byId("write.ctx.speaker"));

  // Find "midnight", replace it with "the twelfth hour" before the line.
  input::press("alt+3");
  program.click(Query::byId("contents.find"));
  program.waitForFocus(Query::byId("find.query"));
  input::type("midnight");
  input::press("Tab");
  program.waitForFocus(Query::byId("find.replacement"));
  input::type("the twelfth hour\n");
  program.waitUntil(
      [&] {
        const std::optional<Element> count = program.application().find(Query::byId("find.count"));
        return count && count->name() == "1 match in 1 document";
      },
      "the search to find midnight once");
  program.click(Query::byId("find.review"));
  program.click(Query::byId("changeset.apply"));
  // Back on Find, which says what it did; then Write.
  program.waitFor(Query::byName("Applied 1 change"));
  input::press("Escape");
  program.waitUntilGone(Query::byId("find.screen"));
  input::press("alt+4");
  waitForTomsTagOnTheLine(sceneTextWith("the twelfth hour"), "the replace");

  // History > the version before the change set > Restore.
  restoreTheNewestVersion(program);
  waitForTomsTagOnTheLine(sceneTextWith("At midnight"), "the restore");
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
