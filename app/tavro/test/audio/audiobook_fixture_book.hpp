#pragma once

#include <tavro/audio/audiobook_plan.hpp>

#include "../generated_project.hpp"

#include <tavro/audio/pronunciations.hpp>

#include <tavro_format/ids.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// The book the audiobook tests plan and render, in a real project folder.
namespace tavro::audio::testing {

using format::BinderNode;
using format::NodeKind;
using tavro::testing::awaitTask;

// The style marker of a line read with the Light engine.
constexpr const char* kZezuzMarker = "\xEE\x80\x80g=zezuz\xEE\x80\x81";

// The fixture book: a dedication in the front matter; in the draft a loose
// prologue, three chapters (one narrated by Mara with her own engine, one
// with an excluded sub-folder), an excluded folder, a folder of empty
// documents and a loose epilogue; an afterword in the back matter.
class FixtureBook {
 public:
  FixtureBook() {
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

  std::string projectPath() { return library.projectPath(); }

  tavro::testing::GeneratedLibrary library;
  std::string chapterTwo;

 private:
  std::vector<std::pair<std::string, format::DocumentText>> texts;
};

}  // namespace tavro::audio::testing
