/*
 * Writes a complete novel project to disk and reopens it, so that tests read it as the application
 * would. The constructor does all the work in order: codex entries, documents and folders,
 * narrators, the book's settings, then the marks that point into the finished texts. Node and
 * codex ids are new in each run, so tests take them from the public members; paragraph ids are
 * fixed, which lets the marks name them.
 */
#pragma once

#include "../generated_project.hpp"

#include <tavro/audio/read_aloud/pronunciations.hpp>
#include <tavro/audio/voices/voice_libraries.hpp>
#include <tavro/editor/session_access.hpp>
#include <tavro/editor/speaker_repository.hpp>
#include <tavro/editor/spoken_repository.hpp>

#include <tavro_format/ids.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <map>
#include <string>
#include <vector>

// A small book in a real project folder for the narration, segment and
// rendering tests: a dedication in the front matter, three chapters in
// folders (the second narrated by nobody, the third by Tom, with a scene
// whose own narrated-by names a place), a folder left out of the book,
// speaker and spoken marks and a pronunciation. Mara narrates the book.
namespace tavro::audio::testing {

class FixtureBook {
 public:
  explicit FixtureBook(platform::Clock& clock = platform::systemClock()) : library(clock) {
    using tavro::testing::awaitTask;
    library.create("The Lantern", format::ProjectType::novel);
    format::ProjectFolder& folder = library.folder();
    // The codex entries come first because their ids serve below as narrators and speakers.
    mara = addCodex("character", "Mara");
    tom = addCodex("character", "Tom");
    inn = addCodex("place", "The Inn");

    // A working copy: the helpers and updateNode replace it with changed versions, and the binder
    // on disk stays as it was until writeStructure. The documents' texts, in contrast, are written
    // at once by addDocument.
    format::Structure structure = awaitTask(folder.readStructure());
    dedication = addDocument(structure, structure.frontMatter().id, "Dedication", {{"de01", u"For the lamplighters."}});
    const std::string one = addFolder(structure, structure.draft().id, "Chapter 1");
    chapters.push_back(one);
    scenes.push_back(addDocument(
        structure, one, "Arrival",
        {{"ar01", u"\u201CRun!\u201D she cried. Aelith was waiting."}, {"ar02", u"The lamps went out one by one."}}));
    scenes.push_back(addDocument(structure, one, "Night", {{"ni01", u"Tom said, \u201CWe stay.\u201D It rained."}}));
    const std::string two = addFolder(structure, structure.draft().id, "Chapter 2");
    chapters.push_back(two);
    scenes.push_back(addDocument(structure, two, "Elsewhere", {{"el01", u"Far away, the river rose."}}));
    const std::string three = addFolder(structure, structure.draft().id, "Chapter 3");
    chapters.push_back(three);
    scenes.push_back(addDocument(structure, three, "Homecoming", {{"ho01", u"He opened the door and smiled."}}));
    excluded = addFolder(structure, structure.draft().id, "Cut scenes");
    cutScene = addDocument(structure, excluded, "Cut", {{"cu01", u"This never happened."}});

    // A fixed word in place of a codex id, unlike the two narrators set next.
    structure = structure.updateNode(two, [](const format::BinderNode& node) { return narrated(node, "outside"); });
    structure = structure.updateNode(three, [this](const format::BinderNode& node) { return narrated(node, tom); });
    // This scene lies in the chapter given to Tom, so a narrator taken from the scene itself can
    // be told from one taken from its folder.
    structure = structure.updateNode(scenes[3], [this](const format::BinderNode& node) { return narrated(node, inn); });
    structure = structure.updateNode(excluded, [](const format::BinderNode& node) {
      format::BinderNode changed = node;
      // Only the folder carries the flag; the scene in it is left unmarked, so leaving it out has
      // to follow from its parent.
      changed.includeInExport = false;
      return changed;
    });
    awaitTask(folder.writeStructure(structure));
    // Starts from the settings the session already holds, so that writing them back changes the
    // narrator alone.
    format::ProjectMeta meta = library.session->current()->meta;
    meta.narratedBy = mara;
    awaitTask(folder.writeMeta(meta));

    editor::SessionAccess access(*library.session);
    // Offsets count from the paragraph's start with the end excluded: 0 to 6 is the four
    // characters of Run! and the two quotation marks around them.
    awaitTask(editor::SpeakerRepository(access).save(scenes[0], {editor::SpeakerSpan{"ar01", 0, 6, mara}}));
    awaitTask(editor::SpeakerRepository(access).save(scenes[1], {editor::SpeakerSpan{"ni01", 10, 19, tom}}));
    // 0 to 9 covers "Far away," with its comma; the words given here are spoken in its place.
    awaitTask(editor::SpokenRepository(access).save(
        scenes[2], {editor::SpokenSpan{"el01", 0, 9, u"Far, far away", editor::SpeechEmotion::tender, std::nullopt}}));
    // The name occurs in the first scene, so the entry has something to act on.
    awaitTask(data::PronunciationRepository(*library.session).save({{"Aelith", "Ay-lith"}}));
    // The structure and settings were written straight to the folder. Without the reload the
    // session would still hold the project as first created, and fileOf would not find the new
    // nodes.
    awaitTask(library.session->reload());
  }

  // The scenes' files, the front matter's first.
  std::string fileOf(const std::string& id) { return *library.structure().find(id)->file; }

  tavro::testing::GeneratedLibrary library;
  std::string mara, tom, inn;
  std::string dedication;
  // Chapters 1 to 3 in binder order; the folder of cut scenes is kept apart in excluded.
  std::vector<std::string> chapters;
  std::vector<std::string> scenes;  // Arrival, Night, Elsewhere, Homecoming
  std::string excluded, cutScene;

 private:
  // Returns a changed copy, as updateNode expects, leaving title, file and id as they were.
  static format::BinderNode narrated(const format::BinderNode& node, const std::string& by) {
    format::BinderNode changed = node;
    changed.narratedBy = by;
    return changed;
  }

  std::string addCodex(const std::string& kind, const std::string& name) {
    format::CodexEntry entry;
    entry.id = format::newId(8);
    entry.kind = kind;
    entry.name = name;
    tavro::testing::awaitTask(library.folder().writeCodexEntry(entry));
    return entry.id;
  }

  // Puts the enlarged structure back into the caller's variable. The parent has to be in that
  // structure already, so folders are added before their documents.
  std::string addFolder(format::Structure& structure, const std::string& parent, const std::string& title) {
    format::BinderNode node = format::BinderNode::make(format::newId(8), format::NodeKind::folder, title);
    // Copied before the node is moved from.
    const std::string id = node.id;
    structure = structure.insert(std::move(node), parent);
    return id;
  }

  // Writes the text first and then adds the node that names its file. The caller chooses the
  // paragraph ids, and the speaker and spoken marks rely on them; each paragraph becomes a single
  // run.
  std::string addDocument(format::Structure& structure, const std::string& parent, const std::string& title,
                          const std::vector<std::pair<std::string, std::u16string>>& paragraphs) {
    format::BinderNode node = format::BinderNode::make(format::newId(8), format::NodeKind::text, title);
    node.file = "text/" + node.id + ".md";
    std::vector<format::Paragraph> list;
    for (const auto& [id, text] : paragraphs) list.emplace_back(id, std::vector<format::Run>{format::Run{text}});
    tavro::testing::awaitTask(library.folder().writeText(*node.file, format::DocumentText(std::move(list))));
    const std::string id = node.id;
    structure = structure.insert(std::move(node), parent);
    return id;
  }
};

}  // namespace tavro::audio::testing
