#include <tavro/audio/audiobook_plan.hpp>

#include "../generated_project.hpp"

#include <tavro/audio/pronunciations.hpp>

#include <tavro_format/ids.hpp>

#include <gtest/gtest.h>

namespace tavro::audio {
namespace {

using format::BinderNode;
using format::NodeKind;
using tavro::testing::awaitTask;

constexpr const char* kZezuzMarker = "\xEE\x80\x80g=zezuz\xEE\x80\x81";

// The fixture book: a dedication in the front matter; in the draft a loose
// prologue, three chapters (one narrated by Mara with her own engine, one
// with an excluded sub-folder), an excluded folder, a folder of empty
// documents and a loose epilogue; an afterword in the back matter.
class AudiobookPlanning : public ::testing::Test {
 protected:
  void SetUp() override {
    library.create("  The Harbour ", format::ProjectType::novel);
    format::ProjectFolder& folder = library.folder();
    auto meta = awaitTask(folder.readMeta());
    meta.author = " Ann Lee ";
    awaitTask(folder.writeMeta(meta));
    awaitTask(PronunciationRepository(*library.session).save({{"Mara", "Marra"}}));

    auto structure = awaitTask(folder.readStructure());
    for (const auto* root : {&structure.frontMatter(), &structure.draft(), &structure.backMatter()}) {
      structure = structure.updateNode(root->id, [](const BinderNode& node) {
        BinderNode emptied = node;
        emptied.children.clear();
        return emptied;
      });
    }
    const auto add = [&](BinderNode node, const std::string& parent) {
      structure = structure.insert(std::move(node), parent);
    };
    add(doc("Dedication", "For Ben."), structure.frontMatter().id);
    const std::string draft = structure.draft().id;
    add(doc("Prologue", "Rain fell on Mara."), draft);
    auto one = folderNode("Chapter One");
    one.children = {doc("Scene A", "The ship came in."), folderNode("Notes for Mara")};
    add(one, draft);
    auto two = folderNode("Chapter Two");
    chapterTwo = two.id;
    two.children = {doc("Scene B", "The lamps were lit.")};
    add(two, draft);
    auto cut = folderNode("Cut");
    cut.includeInExport = false;
    cut.children = {doc("Scene C", "Never read.")};
    add(cut, draft);
    auto three = folderNode("Chapter Three");
    auto hidden = folderNode("Hidden");
    hidden.includeInExport = false;
    hidden.children = {doc("Scene D", "Not this either.")};
    three.children = {hidden, doc("Scene E", "Gulls woke the town.")};
    add(three, draft);
    auto empty = folderNode("Empty");
    empty.children = {doc("Blank", " ")};
    add(empty, draft);
    add(doc("Epilogue", "The end."), draft);
    add(doc("Afterword", "Thanks."), structure.backMatter().id);
    for (const auto& [path, text] : texts) awaitTask(folder.writeText(path, text));
    awaitTask(folder.writeStructure(structure));
    awaitTask(library.session->reload());
  }

  BinderNode doc(const std::string& title, const std::string& text) {
    auto node = BinderNode::make(format::newId(8), NodeKind::text, title);
    node.file = "text/" + node.id + ".md";
    texts.emplace_back(*node.file, format::DocumentText({format::Paragraph(
                                       format::newId(8), {format::Run{platform::toUtf16(text)}})}));
    return node;
  }
  static BinderNode folderNode(const std::string& title) {
    return BinderNode::make(format::newId(8), NodeKind::folder, title);
  }

  // The narrator's voice reads everything; Chapter Two is Mara's, read
  // with her own engine.
  AudiobookCast cast() {
    return [this](const std::optional<std::string>& id) {
      Narration narration;
      narration.narratorVoice = "narrator-voice";
      const auto& structure = library.session->current()->structure;
      const auto above = id ? structure.ancestorsOf(*id) : std::vector<std::string>{};
      if (id == chapterTwo || std::find(above.begin(), above.end(), chapterTwo) != above.end()) {
        narration.narrator = "mara";
        narration.narratorVoice = "mara-voice";
        narration.engines.characters["mara"] = "zezuz";
      }
      return narration;
    };
  }

  tavro::testing::GeneratedLibrary library;
  std::vector<std::pair<std::string, format::DocumentText>> texts;
  std::string chapterTwo;
};

std::vector<std::string> titlesOf(const std::vector<AudiobookSection>& plan) {
  std::vector<std::string> titles;
  for (const auto& section : plan) titles.push_back(section.title);
  return titles;
}

TEST_F(AudiobookPlanning, MakesASectionPerTopLevelPartWithItsHeading) {
  const auto plan = awaitTask(planAudiobook(*library.session, cast()));
  EXPECT_EQ(titlesOf(plan), (std::vector<std::string>{"The Harbour", "Dedication", "The Harbour", "Chapter One",
                                                       "Chapter Two", "Chapter Three", "The Harbour", "Afterword"}));
  const std::optional<std::string> narrator = "narrator-voice";
  EXPECT_EQ(plan[0].lines, (std::vector<AudiobookLine>{{"The Harbour.", narrator, 0.8}, {"By Ann Lee.", narrator, 2.0}}));
  ASSERT_EQ(plan[1].lines.size(), 2u);
  EXPECT_EQ(plan[1].lines[0], (AudiobookLine{"Dedication", narrator, 1.2}));
  EXPECT_EQ(plan[1].lines[1].text, "For Ben.");
  // Loose documents have no heading; names are spoken as pronounced.
  ASSERT_EQ(plan[2].lines.size(), 1u);
  EXPECT_EQ(plan[2].lines[0].text, "Rain fell on Marra.");
  // A sub-folder keeps its heading though nothing follows it.
  ASSERT_EQ(plan[3].lines.size(), 3u);
  EXPECT_EQ(plan[3].lines[1].text, "The ship came in.");
  EXPECT_EQ(plan[3].lines[2], (AudiobookLine{"Notes for Marra", narrator, 1.2}));
  // The narrating character's voice and engine read the heading and the scene.
  ASSERT_EQ(plan[4].lines.size(), 2u);
  EXPECT_EQ(plan[4].lines[0], (AudiobookLine{std::string(kZezuzMarker) + "Chapter Two", "mara-voice", 1.2}));
  EXPECT_EQ(plan[4].lines[1].voice, "mara-voice");
  // The excluded sub-folder gives neither heading nor lines.
  ASSERT_EQ(plan[5].lines.size(), 2u);
  EXPECT_EQ(plan[5].lines[1].text, "Gulls woke the town.");
  EXPECT_EQ(plan[6].lines.size(), 1u);
  EXPECT_EQ(plan[7].lines[1].text, "Thanks.");
}

TEST_F(AudiobookPlanning, TitlesOnlyHoldsHeadingsAndOnePlaceholderPerDocument) {
  const auto plan = awaitTask(planAudiobook(*library.session, cast(), true));
  ASSERT_EQ(plan.size(), 8u);
  const AudiobookLine placeholder{"", std::nullopt, 0.35};
  EXPECT_EQ(plan[2].lines, std::vector<AudiobookLine>{placeholder});
  EXPECT_EQ(plan[3].lines.size(), 3u);
  EXPECT_EQ(plan[3].lines[1], placeholder);

  const auto titles = awaitTask(spokenTitles(*library.session, cast()));
  std::vector<std::string> texts;
  for (const auto& title : titles) texts.push_back(title.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"The Harbour.", "By Ann Lee.", "Dedication", "Chapter One",
                                             "Notes for Marra", std::string(kZezuzMarker) + "Chapter Two",
                                             "Chapter Three", "Afterword"}));
  EXPECT_EQ(titles[5].voice, "mara-voice");
}

TEST_F(AudiobookPlanning, ABookWithoutAuthorOpensWithItsTitleAlone) {
  auto meta = awaitTask(library.folder().readMeta());
  meta.author = "  ";
  awaitTask(library.folder().writeMeta(meta));
  awaitTask(library.session->reload());
  const auto plan = awaitTask(planAudiobook(*library.session, cast()));
  EXPECT_EQ(plan[0].lines, (std::vector<AudiobookLine>{{"The Harbour.", "narrator-voice", 2.0}}));

  library.session->close();
  EXPECT_THROW(awaitTask(planAudiobook(*library.session, cast())), data::NoProjectOpen);
}

}  // namespace
}  // namespace tavro::audio
