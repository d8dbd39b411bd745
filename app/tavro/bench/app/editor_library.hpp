/*
 * Generates a text that is the same on each run, saves it as a project's document and opens it in
 * the editor. EditorLibrary's constructor creates the project, opens the session and saves the
 * text, but the editor has nothing until open() has returned. The calls that reach the editor,
 * such as placeCaretMidway() and typeAtCaret(), therefore come after it, and typing also needs a
 * caret placed first.
 */
#pragma once

// A project in a temporary folder with one document, and the editor's state
// holder over it on a fake clock, for the editor benchmarks.
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/data/app_database.hpp>
#include <tavro/data/document_repository.hpp>
#include <tavro/data/project_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace tavro::bloc::bench {

namespace kit = editor_kit;

template <typename T>
T wait(platform::Task<T> task) {
  return platform::testing::waitUntilDone(task, std::chrono::minutes(10));
}

// count words from a small vocabulary, the same for the same state.
inline std::u16string words(unsigned& state, int count) {
  static const char16_t* vocabulary[] = {u"river",   u"stone", u"lantern", u"quiet",   u"harbour", u"window",
                                         u"morning", u"salt",  u"letter",  u"orchard", u"bridge",  u"ember"};
  std::u16string text;
  for (int w = 0; w < count; ++w) {
    // Unsigned arithmetic wraps, and the caller's state moves on, so the next paragraph continues
    // the sequence.
    state = state * 1103515245u + 12345u;
    if (w > 0) text += u' ';
    // The low bits of such a generator repeat after short cycles, so the upper half chooses. State
    // 7 becomes 3429651764, whose upper half is 52332, and 52332 % 12 = 0 picks "river".
    text += vocabulary[(state >> 16) % 12];
  }
  return text;
}

// wordCount words in paragraphs of 20, every seventh in italics.
inline format::DocumentText generatedDocument(long wordCount) {
  constexpr int kWordsPerParagraph = 20;
  std::vector<format::Paragraph> paragraphs;
  unsigned state = 7;
  // The division drops a remainder: 20,000 words give 1,000 paragraphs, and fewer than 20 give
  // none.
  for (long p = 0; p < wordCount / kWordsPerParagraph; ++p) {
    char id[24];
    std::snprintf(id, sizeof id, "p%07ld", p);
    paragraphs.emplace_back(id, std::vector<format::Run>{format::Run{words(state, kWordsPerParagraph), p % 7 == 0}});
  }
  return format::DocumentText(std::move(paragraphs));
}

struct NoBinder final : EditorBinderPort {
  platform::Task<std::string> split(std::string, format::DocumentText, format::DocumentText) override {
    throw std::logic_error("not split here");
  }
};
struct NoPlan final : EditorPlanPort {
  platform::Task<std::vector<format::CodexEntry>> codex() override { co_return std::vector<format::CodexEntry>{}; }
};

// Members are built in the order declared, so each comes after those it refers to. The temporary
// folder is first and so outlives the database inside it.
struct EditorLibrary {
  explicit EditorLibrary(const format::DocumentText& text)
      : database((temp.path() / "tavro.sqlite").string()),
        projects(database, (temp.path() / "projects").string(), clock) {
    const auto summary = wait(projects.create("Bench", format::ProjectType::novel));
    // The document repository works over this session, so the project is opened before the text is
    // saved.
    wait(session.open(summary));
    docId = *summary.lastDocId;
    wait(documents.save(docId, text));
  }

  void open() {
    bloc.add(EditorOpenRequested(docId));
    // Runs the loop until the document is ready; a timeout throws, so a normal return means the
    // editor can be used.
    if (!platform::testing::waitUntil([&] { return bloc.state().status == EditorStatus::ready; },
                                      std::chrono::minutes(10))) {
      throw std::runtime_error("the document did not open");
    }
  }
  kit::Editor& editor() { return bloc.state().ops->editor(); }
  // The caret midway through the document, in a paragraph's middle.
  void placeCaretMidway() {
    // Of 1,000 paragraphs this takes index 500. Offset 10 is inside it, as 20 words of four
    // letters or more make at least 99 characters.
    const kit::Node& middle = editor().document().nodeAt(editor().document().size() / 2);
    editor().execute(std::make_shared<kit::ChangeSelectionRequest>(kit::DocumentSelection::collapsed({middle.id, 10}),
                                                                   kit::SelectionReason::userInteraction));
  }
  // Types at the caret and moves it after the text, as a key does.
  void typeAtCaret(const std::u16string& text) {
    // The position is read before the edit and reused for the new caret: one letter typed at
    // offset 10 leaves it at 11. Both requests go in one execute call.
    const auto at = editor().selection()->extent;
    editor().execute({std::make_shared<kit::InsertTextRequest>(at, text),
                      std::make_shared<kit::ChangeSelectionRequest>(
                          kit::DocumentSelection::collapsed({at.nodeId, at.offset + static_cast<int>(text.size())}),
                          kit::SelectionReason::userInteraction)});
  }

  platform::testing::TempFolder temp;
  data::AppDatabase database;
  platform::testing::FakeClock clock;
  data::ProjectRepository projects;
  data::ProjectSession session{projects};
  data::DocumentRepository documents{database, session};
  editor::SessionAccess access{session};
  editor::AiMarksRepository aiMarks{access};
  NoPlan plan;
  NoBinder binder;
  EditorBloc bloc{aiMarks, binder, documents, plan, session, clock};
  std::string docId;
};

}  // namespace tavro::bloc::bench
