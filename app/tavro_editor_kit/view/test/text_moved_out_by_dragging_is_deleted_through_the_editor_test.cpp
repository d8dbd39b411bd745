// Text dragged out of the view and dropped elsewhere as a move is deleted
// by the editor, as one undoable edit; the buffer never loses it on its own.
#include "view_test_support.hpp"

namespace tavro::editor_kit::view {
namespace {

using namespace testing;

using TextMovedOutByDragging = FocusedViewTest;

TEST_F(TextMovedOutByDragging, isDeletedFromTheDocumentAndComesBackWithUndo) {
  open(paragraphs({u"Hello big", u"world"}));
  select(DocumentSelection{{"p0", 5}, {"p1", 0}});
  const std::size_t before = editor->historySize();
  // What GTK emits on the source once a move drop elsewhere has taken the text.
  g_signal_emit_by_name(view->textView().gobj(), "drag-data-delete", nullptr);
  drainEvents();
  EXPECT_EQ(textsOf(*editor), std::vector<std::u16string>{u"Helloworld"});
  EXPECT_EQ(view->textView().get_buffer()->get_text(), "Helloworld");
  EXPECT_EQ(editor->historySize(), before + 1);
  editor->undo();
  EXPECT_EQ(textsOf(*editor), (std::vector<std::u16string>{u"Hello big", u"world"}));
  EXPECT_EQ(view->textView().get_buffer()->get_text(), "Hello big\nworld");
}

}  // namespace
}  // namespace tavro::editor_kit::view
