/*
 * Builds a project through ProjectFolder on a memory backend, runs the exporter over it and hands
 * the resulting files to the tests. A test makes an ExportFixture, calls fill() or writes its own
 * structure and texts, then calls exportPackage() and reads single files with fileText(). The
 * folder, the metadata and the random source live in the fixture, so later exports see earlier
 * writes and draw further random bytes.
 */
#pragma once

#include "tavro_scriv_export/exporter.hpp"

#include <tavro_format/ids.hpp>
#include <tavro_format/memory_backend.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <memory>
#include <random>
#include <string>
#include <vector>

// A small project in memory with everything the export writes: front
// matter, a chapter with a template, formatted scenes with synopses, notes,
// labels, statuses and keywords, research, trash, codex entries and a plan
// note. Its random source is seeded, so every run exports the same bytes.
namespace tavro::scriv_export::testing {

using format::BinderNode;
using format::DocumentText;
using format::NodeKind;
using format::Paragraph;
using format::ParagraphKind;
using TextRun = format::Run;
using platform::testing::waitUntilDone;

inline Paragraph para(std::u16string text, ParagraphKind kind = ParagraphKind::body) {
  return Paragraph(format::newParagraphId(), {TextRun{std::move(text)}}, kind);
}

inline BinderNode node(std::string id, NodeKind kind, std::string title, std::vector<BinderNode> children = {}) {
  BinderNode made = BinderNode::make(std::move(id), kind, std::move(title));
  // The path is built from made.id because id has already been moved from. text() builds the same
  // path, so the two must change together.
  if (kind == NodeKind::text) made.file = "text/" + made.id + ".md";
  made.children = std::move(children);
  return made;
}

struct ExportFixture {
  // The metadata is a snapshot taken at creation. fill() takes label and status ids from it, and a
  // later writeMeta() on the folder does not update it.
  explicit ExportFixture(std::string title = "The Road", format::ProjectType type = format::ProjectType::novel) {
    auto created = waitUntilDone(format::ProjectFolder::create(backend, std::move(title), type));
    folder = std::move(created.folder);
    meta = created.meta;
  }

  // Fills the project with the standard fixture's binder, texts and plan.
  void fill() {
    BinderNode chapter = node("chap0001", NodeKind::folder, "Chapter 1",
                              {node("scenea01", NodeKind::text, "Scene A"), node("sceneb01", NodeKind::text, "Scene B"),
                               node("tmplsc01", NodeKind::text, "Scene template")});
    chapter.templateId = "tmplsc01";
    chapter.label = meta.labels.at(1).id;
    chapter.status = meta.statuses.at(0).id;
    // Keyword ids are expected to follow first use, and the chapter comes before its scenes: rain
    // is 0, night is 1, and dog from Scene B is 2. Reordering these lists changes the ids the
    // tests look for.
    chapter.keywords = {"rain", "night"};
    // These references edit the chapter's own children, so the edits must come before the draft
    // below takes its copy of chapter.
    auto& sceneA = chapter.children[0];
    sceneA.synopsis = "  Mara reaches the harbour.  ";
    sceneA.keywords = {"night"};
    auto& sceneB = chapter.children[1];
    // Spaces alone count as no synopsis: the tests expect no synopsis.txt for this scene.
    sceneB.synopsis = "   ";
    sceneB.includeInExport = false;
    sceneB.keywords = {"dog"};

    BinderNode draft = node("draft001", NodeKind::draftRoot, "Manuscript", {chapter});
    BinderNode research =
        node("resrch01", NodeKind::researchRoot, "Research", {node("resdoc01", NodeKind::text, "Tides")});
    BinderNode trash = node("trash001", NodeKind::trashRoot, "Bin", {node("oldscn01", NodeKind::text, "Old scene")});
    BinderNode front =
        node("front001", NodeKind::frontMatterRoot, "Front matter", {node("titlep01", NodeKind::text, "Title page")});
    BinderNode back = node("back0001", NodeKind::backMatterRoot, "Back matter");
    write(format::Structure({front, draft, back, research, trash}));

    text("scenea01",
         DocumentText({
             Paragraph(format::newParagraphId(), {TextRun{u"The "}, TextRun{u"sea", true}, TextRun{u" was "},
                                                  TextRun{u"loud", false, true}, TextRun{u" \U0001F600"}}),
             para(u"", ParagraphKind::sceneBreak),
             para(u"Morning came."),
         }));
    text("sceneb01", DocumentText({para(u"Second scene.")}));
    text("tmplsc01", DocumentText({para(u"Template text.")}));
    text("resdoc01", DocumentText({para(u"High water at six.")}));
    text("oldscn01", DocumentText({para(u"Cut words.")}));
    text("titlep01", DocumentText({para(u"The Road", ParagraphKind::heading1)}));
    waitUntilDone(folder->writeText("notes/scenea01.md", DocumentText({para(u"Check the tide tables.")})));
    // An empty notes document, which must not lead to a notes.rtf in the package.
    waitUntilDone(folder->writeText("notes/sceneb01.md", DocumentText()));

    format::CodexEntry mara;
    mara.id = "codexm01";
    mara.kind = "character";
    mara.name = "Mara";
    mara.body = DocumentText({para(u"A sailor.")});
    waitUntilDone(folder->writeCodexEntry(mara));
    format::CodexEntry harbour;
    harbour.id = "codexh01";
    harbour.kind = "place";
    harbour.name = "Harbour";
    waitUntilDone(folder->writeCodexEntry(harbour));

    waitUntilDone(folder->writeText("plan/notes/note0001.md", DocumentText({para(u"Short sentences.")})));
    // The path here must match the file written just above, since the index entry and the text are
    // stored separately.
    waitUntilDone(folder->writeNotesIndex({{"note0001", "Style", "plan/notes/note0001.md", true}}));
  }

  void write(const format::Structure& structure) { waitUntilDone(folder->writeStructure(structure)); }
  void text(const std::string& id, DocumentText document) {
    waitUntilDone(folder->writeText("text/" + id + ".md", std::move(document)));
  }

  // Each call makes a new exporter with the same fixed time, but random carries on where the last
  // export stopped. Two exports from one fixture therefore get different UUIDs.
  ScrivExportResult exportPackage() {
    ScrivExporter exporter([] { return std::chrono::system_clock::from_time_t(1772701622); },  // 2026-03-05 09:07:02
                           [this] { return static_cast<std::uint8_t>(random() & 0xFF); });
    return waitUntilDone(exporter.exportPackage(*folder));
  }

  // A missing path gives a marker text instead of an empty string, so a failed comparison names
  // the path and an empty file can still be told from an absent one.
  std::string fileText(const ScrivExportResult& result, const std::string& path) const {
    for (const auto& [name, bytes] : result.files) {
      if (name == path) return format::stringOf(bytes);
    }
    return "<missing " + path + ">";
  }

  // Declared before folder, so it is ready when the constructor body creates the project and is
  // released after folder.
  std::shared_ptr<format::MemoryBackend> backend = std::make_shared<format::MemoryBackend>();
  std::unique_ptr<format::ProjectFolder> folder;
  format::ProjectMeta meta;
  std::mt19937 random{20261217};
};

}  // namespace tavro::scriv_export::testing
