#pragma once

#include "../fixture_book.hpp"
#include "sound_tools.hpp"

#include <tavro/audio/voices/cast.hpp>
#include <tavro/audio/voices/voice_libraries.hpp>
#include <tavro/data/plan_repository.hpp>

#include <optional>
#include <string>

// The book the audiobook is planned and rendered from.
namespace tavro::audio::testing {

using tavro::testing::awaitTask;

// The style marker of a line read with the Light engine.
constexpr const char* kZezuzMarker = "\xEE\x80\x80g=zezuz\xEE\x80\x81";

// The fixture book with an author, Mara's and Tom's own voices (Tom's read
// by the Light engine), a loose prologue and epilogue around the chapters,
// a name to pronounce in Chapter 1's title, an empty sub-folder in it, an
// excluded sub-folder in Chapter 3 and a top-level folder whose only
// document is blank.
class AudiobookBook {
 public:
  AudiobookBook() {
    maraVoice = saveVoice("Mara");
    tomVoice = saveVoice("Tom");
    setVoice(book.mara, maraVoice, std::nullopt);
    setVoice(book.tom, tomVoice, "zezuz");
    awaitTask(session.updateMeta(
        [](const format::ProjectMeta& meta) {
          format::ProjectMeta changed = meta;
          changed.title = "  The Lantern ";
          changed.author = " Ann Lee ";
          return changed;
        },
        "test"));

    format::ProjectFolder& folder = book.library.folder();
    auto structure = awaitTask(folder.readStructure());
    const std::string draft = structure.draft().id;
    structure = structure.insert(document("Prologue", u"Dusk came early."), draft, 0);
    structure = structure.insert(folderNode("Notes on Aelith"), book.chapters[0]);
    structure = structure.updateNode(book.chapters[0], [](const format::BinderNode& node) {
      format::BinderNode renamed = node;
      renamed.title = "Chapter 1: Aelith";
      return renamed;
    });
    auto hidden = folderNode("Hidden");
    hidden.includeInExport = false;
    hidden.children.push_back(document("Draft", u"Not for the book."));
    structure = structure.insert(std::move(hidden), book.chapters[2], 0);
    auto empty = folderNode("Empty");
    empty.children.push_back(document("Blank", u"  "));
    structure = structure.insert(std::move(empty), draft);
    structure = structure.insert(document("Epilogue", u"The lamps burned on."), draft);
    awaitTask(folder.writeStructure(structure));
    awaitTask(session.reload());
  }

  std::string saveVoice(const std::string& name) {
    const voices::VoiceAudio clip(voices::testing::sine(24000, 220, 4800, 0.3), 24000);
    return awaitTask(libraries.project()->save(name, "", "Hello.", 0, clip, std::nullopt)).id;
  }
  void setVoice(const std::string& entry, std::string voice, std::optional<std::string> engine) {
    awaitTask(plan.updateCodexEntry(entry, [&](const format::CodexEntry& old) {
      format::CodexEntry changed = old;
      changed.voice = voice;
      changed.voiceEngine = engine;
      return changed;
    }));
  }
  format::BinderNode document(const std::string& title, const std::u16string& text) {
    auto node = format::BinderNode::make(format::newId(8), format::NodeKind::text, title);
    node.file = "text/" + node.id + ".md";
    awaitTask(book.library.folder().writeText(
        *node.file, format::DocumentText({format::Paragraph(format::newId(8), {format::Run{text}})})));
    return node;
  }
  static format::BinderNode folderNode(const std::string& title) {
    return format::BinderNode::make(format::newId(8), format::NodeKind::folder, title);
  }
  // The cast as the application gathers it, without a machine line engine.
  Cast cast() {
    return awaitTask(Cast::of(session, libraries, [] { return std::optional<std::string>(); }));
  }

  FixtureBook book;
  data::ProjectSession& session = *book.library.session;
  platform::testing::TempFolder support;
  VoiceLibraries libraries{support.path(), session, platform::systemClock()};
  data::PlanRepository plan{session};
  std::string maraVoice, tomVoice;
};

}  // namespace tavro::audio::testing
