#include <tavro_voice_grammar/describe.hpp>
#include <tavro_voice_grammar/flat_doc.hpp>

#include "editor_test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::editor {
namespace {

using testing::OpenEditor;
using testing::paragraph;
namespace voice = tavro::voice;

// Spoken edits worked out on the flat view and written back in one step:
// the paragraphs come out as expected, the scene break stays marked, and
// one undo restores the document exactly.
TEST(VoiceEditsThroughTheEditorTest, eachTextLocalCommandEditsTheDocumentAndUndoesInOneStep) {
  struct Case {
    voice::Command command;
    std::optional<std::u16string> lastInserted;
    std::vector<std::u16string> texts;
  };
  const std::u16string first = u"It was late. The old mill stood.";
  const std::vector<Case> cases{
      {voice::DeleteUnit{voice::TextUnit::word}, {}, {first, u"\u2042", u"She said hello\n"}},
      {voice::DeleteUnit{voice::TextUnit::sentence}, {}, {first, u"\u2042", u""}},
      {voice::DeleteUnit{voice::TextUnit::paragraph}, {}, {first, u"\u2042"}},
      {voice::Replace{u"old mill", u"new house"},
       {},
       {u"It was late. The new house stood.", u"\u2042", u"She said hello\nworld"}},
      {voice::CapitalisePhrase{u"old mill"},
       {},
       {u"It was late. The Old Mill stood.", u"\u2042", u"She said hello\nworld"}},
      {voice::AllCapsThat{}, {}, {first, u"\u2042", u"She said hello\nWORLD"}},
      {voice::InsertRelative{u"very", voice::RelativePosition::before, u"late"},
       {},
       {u"It was very late. The old mill stood.", u"\u2042", u"She said hello\nworld"}},
      {voice::DeletePhrase{u"hello"}, {}, {first, u"\u2042", u"She said \nworld"}},
      {voice::ScratchThat{}, u"world", {first, u"\u2042", u"She said hello\n"}},
      {voice::NewParagraph{}, {}, {first, u"\u2042", u"She said hello\nworld", u""}},
      {voice::NewLine{}, {}, {first, u"\u2042", u"She said hello\nworld\n"}},
      {voice::SceneBreak{}, {}, {first, u"\u2042", u"She said hello\nworld", u"\u2042", u""}},
  };
  for (const auto& c : cases) {
    OpenEditor open({paragraph("aaaa", first), paragraph("bbbb", u"\u2042", "sceneBreak"),
                     paragraph("cccc", u"She said hello\nworld")});
    const auto originalTexts = open.texts();
    const auto originalKinds = open.kinds();
    open.caretAt("cccc", 20);
    const auto label = voice::describe(c.command);

    const FlatView view = open.ops.flatten();
    ASSERT_EQ(view.text, first + u"\n\u2042\nShe said hello\u2028world");
    const auto result = voice::applyCommand(voice::FlatDoc{view.text, view.caretOffset, view.selStart, view.selEnd},
                                            c.command, c.lastInserted, open.ops.sceneSeparator());
    ASSERT_EQ(result.status, voice::EditStatus::applied) << label;
    open.ops.applyFlat(view, result.doc.text, result.doc.caret, result.doc.selStart, result.doc.selEnd);

    EXPECT_EQ(open.texts(), c.texts) << label;
    EXPECT_EQ(open.kinds()[1], "sceneBreak") << label;
    EXPECT_EQ(open.ops.flatten().caretOffset, result.doc.caret) << label;

    open.editor().undo();
    EXPECT_EQ(open.texts(), originalTexts) << label;
    EXPECT_EQ(open.kinds(), originalKinds) << label;
  }
}

}  // namespace
}  // namespace tavro::editor
