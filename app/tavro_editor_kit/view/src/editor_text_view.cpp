#include "editor_text_view.hpp"

#include <gtk/gtk.h>

namespace tavro::editor_kit::view {
namespace {
bool movesCaret(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Left: case GDK_KEY_Right: case GDK_KEY_Up: case GDK_KEY_Down:
    case GDK_KEY_KP_Left: case GDK_KEY_KP_Right: case GDK_KEY_KP_Up: case GDK_KEY_KP_Down:
    case GDK_KEY_Home: case GDK_KEY_End: case GDK_KEY_KP_Home: case GDK_KEY_KP_End:
    case GDK_KEY_Page_Up: case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Up: case GDK_KEY_KP_Page_Down:
      return true;
    default:
      return false;
  }
}
}  // namespace

EditorTextView::EditorTextView() {
  set_wrap_mode(Gtk::WRAP_WORD_CHAR);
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

bool EditorTextView::on_key_press_event(GdkEventKey* event) {
  if (keyPressed && keyPressed(event)) return true;
  return movesCaret(event->keyval) && Gtk::TextView::on_key_press_event(event);
}

bool EditorTextView::on_key_release_event(GdkEventKey* event) {
  if (keyReleased && keyReleased(event)) return true;
  return Gtk::TextView::on_key_release_event(event);
}

bool EditorTextView::on_button_press_event(GdkEventButton* event) {
  // The middle button pastes and the right one opens an edit menu; both
  // would change the text behind the editor's back.
  if (event->button == 2 || event->button == 3) return true;
  // GTK lays out changed lines when the main loop is idle, which a busy
  // machine puts off: a press placed by the heights the lines had before
  // would land a line away from the pointer.
  layOutLinesInSight();
  return Gtk::TextView::on_button_press_event(event);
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
  return handled;
}

}  // namespace tavro::editor_kit::view
