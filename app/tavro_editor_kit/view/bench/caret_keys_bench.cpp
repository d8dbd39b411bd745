// A far caret key pressed the moment a long document is opened: the
// longest the main loop is held from the press until the caret shows where
// the key put it (move_hold_ms), how long that took (shown_after_ms; the
// buffer held the whole text after filled_after_ms), whether it got there
// at all (caret_at_end), and the longest hold after, until nothing is left
// to do (layout_hold_after_ms, GTK's own layout of the lines not laid out
// yet). Needs a display: run under xvfb-run.
#include "tavro_editor_kit_view/document_view.hpp"

#include "../test/main_loop_steps.hpp"

#include <benchmark/benchmark.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>

namespace tavro::editor_kit::view {
namespace {

// A novel of paragraphs of twenty words.
Document novel(int paragraphs) {
  std::vector<Node> nodes;
  nodes.reserve(static_cast<std::size_t>(paragraphs));
  for (int i = 0; i < paragraphs; ++i) {
    nodes.push_back(Node::paragraph("p" + std::to_string(i),
                                    AttributedText(u"The river ran quiet under the old stone bridge while the lantern "
                                                   u"swung above the harbour and the salt wind came in.")));
  }
  return Document::ofNodes(std::move(nodes));
}

// A key press as the display would send it to the text, keycode and all:
// the text view's key bindings look keys up by their keycode.
void press(Gtk::Widget& widget, guint keyval, GdkModifierType state) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget.gobj())));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.state = state;
  event->key.keyval = keyval;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys,
                                        &count) &&
      count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

double millisecondsSince(std::chrono::steady_clock::time_point started) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Whether the caret is at the document's end and its line lies in sight.
bool caretShownAtEnd(Editor& editor, DocumentView& view) {
  const auto& selection = editor.selection();
  const Node& last = editor.document().nodeAt(editor.document().size() - 1);
  if (!selection || selection->extent != DocumentPosition{last.id, static_cast<int>(last.text.length())}) return false;
  Gtk::TextView& text = view.textView();
  const auto buffer = text.get_buffer();
  if (buffer->get_line_count() != static_cast<int>(editor.document().size())) return false;
  Gdk::Rectangle caret, visible;
  text.get_iter_location(buffer->get_insert()->get_iter(), caret);
  text.get_visible_rect(visible);
  return caret.get_y() >= visible.get_y() && caret.get_y() + caret.get_height() <= visible.get_y() + visible.get_height();
}

// Ctrl+End at the view's first drawing (the second argument 0), or once
// the view holds the whole text and before GTK has laid its lines out (1);
// holds are real time, each one main-loop dispatch.
void BM_ControlEndInANewlyOpenedDocument(benchmark::State& state) {
  Editor editor(novel(static_cast<int>(state.range(0))), EditorOptions{});
  const auto lines = static_cast<int>(editor.document().size());
  for (auto _ : state) {
    editor.execute(std::make_shared<ChangeSelectionRequest>(
        DocumentSelection::collapsed({editor.document().nodeAt(0).id, 0}), SelectionReason::userInteraction));
    Gtk::Window window;
    window.set_default_size(800, 600);
    DocumentView view(editor, standardStyle);
    window.add(view);
    window.show_all();
    view.textView().grab_focus();
    testing::paintOnce(view);
    if (state.range(1) == 1) {
      while (view.textView().get_buffer()->get_line_count() != lines) g_main_context_iteration(nullptr, TRUE);
    }
    const auto pressed = std::chrono::steady_clock::now();
    press(view.textView(), GDK_KEY_End, GDK_CONTROL_MASK);
    double moveHold = 0;
    double layoutHold = 0;
    double shownAfter = 0;
    double filledAfter = 0;
    bool shown = false;
    // Until nothing is left to do: no dispatch for a second, frames of an
    // animated scroll included.
    auto lastDispatch = std::chrono::steady_clock::now();
    for (;;) {
      const auto started = std::chrono::steady_clock::now();
      if (!g_main_context_iteration(nullptr, FALSE)) {
        if (millisecondsSince(lastDispatch) > 1000) break;
        g_usleep(200);
        continue;
      }
      lastDispatch = std::chrono::steady_clock::now();
      if (filledAfter == 0 && view.textView().get_buffer()->get_line_count() == lines) {
        filledAfter = millisecondsSince(pressed);
      }
      double& longest = shown ? layoutHold : moveHold;
      longest = std::max(longest, millisecondsSince(started));
      if (!shown && caretShownAtEnd(editor, view)) {
        shown = true;
        shownAfter = millisecondsSince(pressed);
      }
    }
    state.counters["move_hold_ms"] = moveHold;
    state.counters["shown_after_ms"] = shownAfter;
    state.counters["filled_after_ms"] = filledAfter;
    state.counters["layout_hold_after_ms"] = layoutHold;
    state.counters["caret_at_end"] = shown;
    state.PauseTiming();
    window.remove();
    testing::drainEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ControlEndInANewlyOpenedDocument)
    ->ArgsProduct({{40'000, 150'000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tavro::editor_kit::view
