#include "tavro/ui/write/paragraph_menu.hpp"

#include "tavro/ui/shared/keyed_menu.hpp"

#include <tavro/editor/spoken_marks.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gtkmm/textview.h>

namespace tavro::ui::write {

namespace {

std::vector<MenuEntry> entriesFor(const bloc::EditorState& state) {
  std::vector<MenuEntry> entries;
  if (!state.ops) return entries;
  if (const auto target = editor::SpokenOps(*state.ops).spokenTarget()) {
    const std::string label =
        target->say ? "Said as “" + platform::toUtf8(*target->say) + "”…" : std::string("Say it as…");
    entries.push_back({"write.ctx.sayAs", label, ""});
  }
  if (canPronounceAs(state)) entries.push_back({"write.ctx.pronounceAs", "Pronounce as…", ""});
  return entries;
}

platform::Task<void> openMenu(Gtk::TextView& text, PronunciationLinks links, MenuPlacement placement) {
  std::vector<MenuEntry> entries = entriesFor(links.editor.state());
  // A menu without entries is not shown at all.
  if (entries.empty()) co_return;
  platform::Task<std::optional<std::string>> choosing = showKeyedMenu(text, std::move(entries), placement);
  const std::optional<std::string> chosen = co_await choosing;
  if (chosen == "write.ctx.sayAs") {
    platform::Task<void> saying = showSayItAs(text, links);
    co_await saying;
  } else if (chosen == "write.ctx.pronounceAs") {
    platform::Task<void> pronouncing = showPronounceAs(text, links);
    co_await pronouncing;
  }
}

// The clicked place stays selected when it lies in a selection of one line;
// otherwise the caret goes there.
void placeCaretFor(Gtk::TextView& text, const GdkEventButton& event) {
  const GtkTextWindowType window = gtk_text_view_get_window_type(text.gobj(), event.window);
  if (window == GTK_TEXT_WINDOW_PRIVATE) return;
  int bufferX = 0;
  int bufferY = 0;
  text.window_to_buffer_coords(static_cast<Gtk::TextWindowType>(window), static_cast<int>(event.x),
                               static_cast<int>(event.y), bufferX, bufferY);
  GtkTextIter found;
  if (!gtk_text_view_get_iter_at_location(text.gobj(), &found, bufferX, bufferY)) return;
  Gtk::TextIter at(&found);
  auto buffer = text.get_buffer();
  Gtk::TextIter start;
  Gtk::TextIter end;
  if (buffer->get_selection_bounds(start, end) && start.get_line() == end.get_line() && at.get_line() == start.get_line() &&
      at.compare(start) >= 0 && at.compare(end) <= 0) {
    return;
  }
  buffer->place_cursor(at);
}

Gdk::Rectangle caretRect(Gtk::TextView& text) {
  Gdk::Rectangle location;
  text.get_iter_location(text.get_buffer()->get_insert()->get_iter(), location);
  int x = 0;
  int y = 0;
  text.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, location.get_x(), location.get_y(), x, y);
  return Gdk::Rectangle(x, y, 1, std::max(1, location.get_height()));
}

}  // namespace

void attachParagraphMenu(editor_kit::view::DocumentView& view, PronunciationLinks links) {
  Gtk::TextView& text = view.textView();
  // Before the text view's own handling, which ignores the right button.
  text.signal_button_press_event().connect(
      [&text, links](GdkEventButton* event) {
        if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) return false;
        placeCaretFor(text, *event);
        platform::detach(openMenu(text, links, MenuPlacement::atPointer(reinterpret_cast<GdkEvent*>(event))));
        return true;
      },
      false);
  text.signal_key_press_event().connect(
      [&text, links](GdkEventKey* event) {
        if (!opensContextMenu(event)) return false;
        platform::detach(openMenu(text, links, MenuPlacement::atRect(caretRect(text))));
        return true;
      },
      false);
}

}  // namespace tavro::ui::write
