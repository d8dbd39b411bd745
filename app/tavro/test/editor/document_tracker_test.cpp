// The tracked text, word count, script lines, marks and differs-from-saved
// answers must equal converting and comparing the whole document, after
// every edit, undo, redo and save of random sequences.
#include "editor_test_support.hpp"

#include "tavro/editor/document_tracker.hpp"
#include "tavro/editor/script_ops.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace tavro::editor {
namespace {

using testing::OpenEditor;
using testing::paragraph;

constexpr char16_t kSceneBreakText[] = u"\u2042";

class RandomSession {
 public:
  RandomSession(std::uint32_t seed, OpenEditor& open, DocumentMapping& mapping, DocumentTracker& tracker)
      : random_(seed), open_(open), mapping_(mapping), tracker_(tracker) {}

  void step() {
    kit::Editor& editor = open_.editor();
    const kit::Document& document = editor.document();
    switch (pick(15)) {
      case 0:
      case 1: editor.execute(std::make_shared<kit::InsertTextRequest>(position(), text())); break;
      case 2:
        editor.execute(std::make_shared<kit::DeleteContentRequest>(kit::DocumentRange{position(), position()}));
        break;
      case 3: editor.execute(std::make_shared<kit::SplitParagraphRequest>(position(), kit::newNodeId())); break;
      case 4: {
        // A paste: several paragraphs split off one after the other.
        kit::DocumentPosition at = position();
        std::vector<kit::RequestPtr> requests;
        for (std::size_t i = 0, lines = 1 + pick(4); i < lines; ++i) {
          const std::string id = kit::newNodeId();
          requests.push_back(std::make_shared<kit::SplitParagraphRequest>(at, id));
          at = {id, 0};
          requests.push_back(std::make_shared<kit::InsertTextRequest>(at, text()));
        }
        editor.execute(requests);
        break;
      }
      case 5: {
        static const std::vector<std::string> kinds{"paragraph", "header1", "sceneBreak", "dialogue", "character"};
        open_.ops.setBlockType(document.nodeAt(pick(document.size())).id, kinds[pick(kinds.size())]);
        break;
      }
      case 6: {
        const kit::Node& node = document.nodeAt(pick(document.size()));
        if (node.text.empty()) break;
        const int start = static_cast<int>(pick(static_cast<std::size_t>(node.text.length())));
        const auto speaker =
            pick(3) == 0 ? nullptr : std::make_shared<SpeakerAttribution>(pick(2) ? "c1" : "c2", 0xFF000000);
        editor.execute(std::make_shared<SetSpeakerRequest>(node.id, start, start + 1, speaker));
        break;
      }
      case 7: {
        const kit::Node& node = document.nodeAt(pick(document.size()));
        if (node.text.empty()) break;
        const int start = static_cast<int>(pick(static_cast<std::size_t>(node.text.length())));
        std::optional<std::u16string> say;
        if (pick(3) != 0) say = u"say";
        editor.execute(std::make_shared<SetSpokenRequest>(node.id, start, start + 1, say, SpeechStyle{}));
        break;
      }
      case 8:
        open_.caretAt(position().nodeId, 0);
        open_.ops.setPartial(pick(2) ? u"dictated words" : u"");
        break;
      case 9: open_.ops.insertSceneBreak(); break;
      case 10: editor.undo(); break;
      case 11: editor.redo(); break;
      case 12:
        if (pick(2) == 0) {
          // What a save does once the files are written.
          tracker_.markTextSaved(mapping_.fromEditor(document));
          tracker_.markSpeakersSaved(SpeakerOps(open_.ops).collectSpeakers(mapping_));
          tracker_.markSpokenSaved(SpokenOps(open_.ops).collectSpoken(mapping_));
        } else if (!taken_) {
          // The state holder's save takes snapshots, a worker builds the
          // text and mark lists from them, and edits may come meanwhile and
          // while the files are written.
          taken_.emplace(Taken{tracker_.snapshot(), tracker_.marksSnapshot(), tracker_.revision(),
                               mapping_.fromEditor(document), SpeakerOps(open_.ops).collectSpeakers(mapping_),
                               SpokenOps(open_.ops).collectSpoken(mapping_)});
        } else {
          format::DocumentText text = DocumentTracker::textOf(taken_->snapshot);
          ASSERT_EQ(text, taken_->textThen) << "a snapshot changed with the edits after it";
          std::vector<SpeakerSpan> speakers = DocumentTracker::speakersOf(taken_->marks);
          std::vector<SpokenSpan> spoken = DocumentTracker::spokenOf(taken_->marks);
          ASSERT_EQ(speakers, taken_->speakersThen) << "a marks snapshot changed with the edits after it";
          ASSERT_EQ(spoken, taken_->spokenThen) << "a marks snapshot changed with the edits after it";
          auto places = DocumentTracker::placesOf(text);
          tracker_.markTextSaved(std::move(text), std::move(places), taken_->revision);
          if (pick(2) == 0) tracker_.markSpeakersSaved(std::move(speakers));
          if (pick(2) == 0) tracker_.markSpokenSaved(std::move(spoken));
          taken_.reset();
        }
        break;
      case 13:
        // A node without text, which the project's text leaves out.
        editor.execute(std::make_shared<kit::ReplaceNodeRequest>(
            kit::Node::block(document.nodeAt(pick(document.size())).id, "horizontalRule")));
        break;
      default:
        editor.execute(
            std::make_shared<kit::ReplaceNodeRequest>(paragraph(document.nodeAt(pick(document.size())).id, text())));
        break;
    }
  }

  std::size_t pick(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }

 private:
  kit::DocumentPosition position() {
    const kit::Node& node = open_.document().nodeAt(pick(open_.document().size()));
    return {node.id, static_cast<int>(pick(static_cast<std::size_t>(node.text.length()) + 1))};
  }
  std::u16string text() {
    static const std::vector<std::u16string> pieces = {u"a", u"two words", u" ", u"\n", u"\u2042", u"\U0001F600 x"};
    return pieces[pick(pieces.size())];
  }

  struct Taken {
    DocumentTracker::TextSnapshot snapshot;
    DocumentTracker::MarksSnapshot marks;
    std::uint64_t revision;
    format::DocumentText textThen;
    std::vector<SpeakerSpan> speakersThen;
    std::vector<SpokenSpan> spokenThen;
  };
  std::mt19937 random_;
  std::optional<Taken> taken_;
  OpenEditor& open_;
  DocumentMapping& mapping_;
  DocumentTracker& tracker_;
};

// Marks are kept by paragraph: the lists' order between paragraphs means nothing.
template <typename Span>
std::map<std::string, std::vector<Span>> byParagraphId(const std::vector<Span>& spans) {
  std::map<std::string, std::vector<Span>> grouped;
  for (const auto& span : spans) grouped[span.para].push_back(span);
  return grouped;
}

void expectTrackerMatchesRecomputation(OpenEditor& open, DocumentMapping& mapping, const DocumentTracker& tracker) {
  const format::DocumentText text = mapping.fromEditor(open.document());
  const auto speakers = SpeakerOps(open.ops).collectSpeakers(mapping);
  const auto spoken = SpokenOps(open.ops).collectSpoken(mapping);
  ASSERT_EQ(tracker.text(), text);
  ASSERT_EQ(tracker.wordCount(), open.ops.wordCount());
  ASSERT_EQ(ScriptOps::pagesFor(tracker.scriptLines()), ScriptOps(open.ops).scriptPages());
  ASSERT_EQ(tracker.textDiffers(), text != tracker.saved().text);
  ASSERT_EQ(tracker.speakers(), speakers);
  ASSERT_EQ(tracker.spoken(), spoken);
  ASSERT_EQ(tracker.speakersDiffer(), byParagraphId(speakers) != byParagraphId(tracker.saved().speakers));
  ASSERT_EQ(tracker.spokenDiffer(), byParagraphId(spoken) != byParagraphId(tracker.saved().spoken));
  for (const auto& each : text.paragraphs()) {
    ASSERT_EQ(tracker.plainText(each.id()), each.plainText());
  }
}

TEST(DocumentTracker, followsRandomEditsUndoRedoAndSavesAsAWholeRecomputationWould) {
  for (std::uint32_t seed = 0; seed < 1500; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    OpenEditor open({paragraph("intro1", u"Once upon a time"), paragraph("break1", kSceneBreakText, "sceneBreak"),
                     paragraph("talk01", u"\u201CHello,\u201D she said.", "dialogue"), paragraph("empty1", u"")},
                    kSceneBreakText);
    DocumentMapping mapping(kSceneBreakText);
    const format::DocumentText saved = mapping.fromEditor(open.document());
    DocumentTracker tracker(mapping, open.document(), SavedDocument{saved, {}, {}});
    open.editor().addDocumentListener(
        [&](const std::vector<kit::EditEvent>& changes) { tracker.follow(open.document(), changes); });
    RandomSession session(seed, open, mapping, tracker);
    bool savedSince = false;
    for (std::size_t step = 0, steps = 1 + session.pick(25); step < steps; ++step) {
      session.step();
      savedSince = savedSince || tracker.saved().text != saved;
      expectTrackerMatchesRecomputation(open, mapping, tracker);
      if (::testing::Test::HasFatalFailure()) return;
    }
    // Undoing everything gives back the text as opened, which reads as saved
    // unless a save came between.
    while (open.editor().canUndo()) open.editor().undo();
    expectTrackerMatchesRecomputation(open, mapping, tracker);
    if (!savedSince) {
      ASSERT_FALSE(tracker.textDiffers());
    }
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The same paragraphs in another order are another text: an empty paragraph
// joined away and split off again with its id further down.
TEST(DocumentTracker, theSameParagraphsInAnotherOrderDiffer) {
  OpenEditor open({paragraph("para01", u"x"), paragraph("para02", u""), paragraph("para03", u"y")}, kSceneBreakText);
  DocumentMapping mapping(kSceneBreakText);
  DocumentTracker tracker(mapping, open.document(), SavedDocument{mapping.fromEditor(open.document()), {}, {}});
  open.editor().addDocumentListener(
      [&](const std::vector<kit::EditEvent>& changes) { tracker.follow(open.document(), changes); });
  open.editor().execute(std::make_shared<kit::DeleteContentRequest>(kit::DocumentRange{{"para01", 1}, {"para02", 0}}));
  open.editor().execute(std::make_shared<kit::SplitParagraphRequest>(kit::DocumentPosition{"para03", 1}, "para02"));
  ASSERT_EQ(open.texts(), (std::vector<std::u16string>{u"x", u"y", u""}));
  EXPECT_TRUE(tracker.textDiffers());
  EXPECT_EQ(tracker.text(), mapping.fromEditor(open.document()));
}

// Marks differ from the saved ones whether a mark is added, changed, or goes
// with its paragraph; taking the change back makes them equal again.
TEST(DocumentTracker, marksDifferUntilTheChangeIsTakenBack) {
  OpenEditor open({paragraph("para01", u"She spoke."), paragraph("para02", u"He listened.")}, kSceneBreakText);
  DocumentMapping mapping(kSceneBreakText);
  DocumentTracker tracker(mapping, open.document(), SavedDocument{mapping.fromEditor(open.document()), {}, {}});
  open.editor().addDocumentListener(
      [&](const std::vector<kit::EditEvent>& changes) { tracker.follow(open.document(), changes); });
  open.editor().execute(
      std::make_shared<SetSpeakerRequest>("para02", 0, 2, std::make_shared<SpeakerAttribution>("c1", 0xFF000000)));
  EXPECT_FALSE(tracker.textDiffers());
  EXPECT_TRUE(tracker.marksDiffer());
  tracker.markSpeakersSaved(tracker.speakers());
  EXPECT_FALSE(tracker.marksDiffer());
  open.editor().undo();
  EXPECT_TRUE(tracker.marksDiffer()) << "the saved mark is gone";
  open.editor().redo();
  EXPECT_FALSE(tracker.marksDiffer());
}

}  // namespace
}  // namespace tavro::editor
