#include "editor_text_view.hpp"

#include <gtk/gtk.h>

namespace tavro::editor_kit::view {

bool movesCaretInView(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_Up:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Right:
    case GDK_KEY_KP_Up:
    case GDK_KEY_KP_Down:
    case GDK_KEY_Home:
    case GDK_KEY_End:
    case GDK_KEY_KP_Home:
    case GDK_KEY_KP_End:
    case GDK_KEY_Page_Up:
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Up:
    case GDK_KEY_KP_Page_Down: return true;
    default: return false;
  }
}

EditorTextView::EditorTextView() : madeIn_(layoutStyle()) {}

EditorTextView::LayoutStyle EditorTextView::layoutStyle() {
  auto context = get_style_context();
  const Gtk::StateFlags state = context->get_state();
  GdkRGBA ground{};
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_style_context_get_background_color(context->gobj(), static_cast<GtkStateFlags>(state), &ground);
  G_GNUC_END_IGNORE_DEPRECATIONS
  const cairo_font_options_t* options = gdk_screen_get_font_options(get_screen()->gobj());
  return {context->get_font(state), context->get_color(state), Gdk::RGBA(&ground, true), get_screen()->get_resolution(),
          options ? cairo_font_options_hash(options) : 0};
}

// A view placed in a window takes its style from there at the window's next
// frame, after its lines in sight were laid out for its width, and the text
// view would lay every one of them out again then. Where that first style
// in a window lays them out as the one it was made in did (the theme gives
// the typeface and the colours wherever the view is), only the widget's own
// part of the restyling is done; any later one is the text view's own.
void EditorTextView::on_style_updated() {
  if (madeIn_ && gtk_widget_is_toplevel(GTK_WIDGET(get_toplevel()->gobj()))) {
    const bool same = layoutStyle() == *madeIn_;
    madeIn_.reset();
    if (same) {
      GTK_WIDGET_CLASS(g_type_class_peek(GTK_TYPE_CONTAINER))->style_updated(GTK_WIDGET(gobj()));
      return;
    }
  }
  Gtk::TextView::on_style_updated();
}

void EditorTextView::on_drag_data_received(const Glib::RefPtr<Gdk::DragContext>& context, int, int,
                                           const Gtk::SelectionData&, guint, guint time) {
  // Dropped text would bypass the editor.
  context->drag_finish(false, false, time);
}

void EditorTextView::on_drag_data_delete(const Glib::RefPtr<Gdk::DragContext>&) {
  // The text view would delete from its buffer only, behind the editor.
  if (selectionMovedAway) selectionMovedAway();
}

bool EditorTextView::on_key_press_event(GdkEventKey* event) { return carryOutKey(event); }

bool EditorTextView::carryOutKey(GdkEventKey* event) {
  if (keyPressed && keyPressed(event)) return true;
  return movesCaretInView(event->keyval) && Gtk::TextView::on_key_press_event(event);
}

bool EditorTextView::on_key_release_event(GdkEventKey* event) {
  if (keyReleased && keyReleased(event)) return true;
  return Gtk::TextView::on_key_release_event(event);
}

bool EditorTextView::on_event(GdkEvent* event) {
  // GTK lays out changed lines when the main loop is idle, which a busy
  // machine puts off: a press placed by the heights the lines had before
  // would land a line away from the pointer. This comes before every
  // handler of the press, so that the menu of a right click placed by its
  // own handler finds the same line as a left click does.
  if (event->type == GDK_BUTTON_PRESS || event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS) {
    layOutLinesInSight();
  }
  return Gtk::TextView::on_event(event);
}

bool EditorTextView::on_button_press_event(GdkEventButton* event) {
  // The middle button pastes and the right one opens an edit menu; both
  // would change the text behind the editor's back.
  if (event->button == 2 || event->button == 3) return true;
  const bool handled = Gtk::TextView::on_button_press_event(event);
  if (event->button != GDK_BUTTON_PRIMARY) return handled;
  if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS) selectByClickCount(*event);
  // GTK's own word selection, made by now, runs past a paragraph's end
  // into the whole next paragraph.
  if (event->type == GDK_2BUTTON_PRESS) selectWordBeforeParagraphEnd(*event);
  return handled;
}

// The text view counts clicks by a gesture of its own, which forgets the
// button when a press lands away from the one before it within the double
// click time: the double click that follows counts as two single clicks,
// and places the caret (a click in the text, then at once a double click
// on a word elsewhere). The display's own count of a press is right, so
// the word or the line it names is selected here, as the text view selects
// them.
void EditorTextView::selectByClickCount(const GdkEventButton& event) {
  if (gtk_text_view_get_window_type(gobj(), event.window) != GTK_TEXT_WINDOW_TEXT) return;
  int x = 0;
  int y = 0;
  window_to_buffer_coords(Gtk::TEXT_WINDOW_TEXT, static_cast<int>(event.x), static_cast<int>(event.y), x, y);
  Gtk::TextIter at;
  get_iter_at_location(at, x, y);
  const GtkTextExtendSelection granularity =
      event.type == GDK_2BUTTON_PRESS ? GTK_TEXT_EXTEND_SELECTION_WORD : GTK_TEXT_EXTEND_SELECTION_LINE;
  GtkTextIter start = *at.gobj();
  GtkTextIter end = *at.gobj();
  gboolean stopped = FALSE;
  g_signal_emit_by_name(gobj(), "extend-selection", granularity, at.gobj(), &start, &end, &stopped);
  Gtk::TextIter selectedStart;
  Gtk::TextIter selectedEnd;
  get_buffer()->get_selection_bounds(selectedStart, selectedEnd);
  if (gtk_text_iter_equal(selectedStart.gobj(), &start) && gtk_text_iter_equal(selectedEnd.gobj(), &end)) return;
  get_buffer()->select_range(Gtk::TextIter(&end), Gtk::TextIter(&start));
}

// A double click past the end of a paragraph's last line selects the
// paragraph's last word, as a double click on it would.
void EditorTextView::selectWordBeforeParagraphEnd(const GdkEventButton& event) {
  if (gtk_text_view_get_window_type(gobj(), event.window) != GTK_TEXT_WINDOW_TEXT) return;
  int x = 0;
  int y = 0;
  window_to_buffer_coords(Gtk::TEXT_WINDOW_TEXT, static_cast<int>(event.x), static_cast<int>(event.y), x, y);
  Gtk::TextIter at;
  int trailing = 0;
  get_iter_at_position(at, trailing, x, y);
  at.forward_chars(trailing);
  if (!at.ends_line() || at.starts_line()) return;
  Gtk::TextIter start = at;
  if (!start.backward_visible_word_start() || start.get_line() != at.get_line()) return;
  Gtk::TextIter end = start;
  end.forward_visible_word_end();
  get_buffer()->select_range(end, start);
}

void EditorTextView::layOutLinesInSight() {
  // Reallocating the view at its own size lays out the lines in sight that
  // wait for it, as GTK does before it draws a resized view.
  queue_allocate();
  size_allocate(get_allocation(), get_allocated_baseline());
}

bool EditorTextView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool handled = Gtk::TextView::on_draw(cr);
  GdkWindow* text = gtk_text_view_get_window(gobj(), GTK_TEXT_WINDOW_TEXT);
  if (drawAbove && text != nullptr && gtk_cairo_should_draw_window(cr->cobj(), text)) {
    cr->save();
    gtk_cairo_transform_to_window(cr->cobj(), GTK_WIDGET(gobj()), text);
    drawAbove(cr);
    cr->restore();
  }
  if (drawn) drawn();
  return handled;
}

}  // namespace tavro::editor_kit::view
