#include "tavro/ui/write/paragraph_menu.hpp"

#include "tavro/ui/shared/keyed_menu.hpp"

#include "tavro/ui/write/edit_toolbar.hpp"
#include "tavro/ui/write/paragraph_audio.hpp"
#include "tavro/ui/write/speaker_sheet.hpp"
#include "tavro/ui/write/widget_watch.hpp"

#include <tavro/editor/speaker_marks.hpp>
#include <tavro/editor/spoken_marks.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/overlay.h>
#include <gtkmm/textview.h>

#include <memory>
#include <tavro_platform/ui/keyed.hpp>

namespace tavro::ui::write {

namespace {

// "Speaker…", or who speaks at the caret: a character of the codex, or
// "a character" for one no longer there.
std::string speakerEntryLabel(editor::EditorOps& ops, const bloc::PlanNotesState& notes) {
  const auto speaker = editor::SpeakerOps(ops).speakerAtCaret();
  if (!speaker) return "Speaker…";
  std::string name = "a character";
  for (const auto& entry : notes.codex) {
    if (entry.id == speaker->speakerId()) name = entry.name;
  }
  return "Spoken by " + name + "…";
}

std::vector<MenuEntry> entriesFor(const PronunciationLinks& links) {
  const bloc::EditorState& state = links.editor.state();
  std::vector<MenuEntry> entries;
  if (!state.ops) return entries;
  if (links.settings && links.planNotes && links.settings->state().speakerColours && !state.isScript) {
    entries.push_back({"write.ctx.speaker", speakerEntryLabel(*state.ops, links.planNotes->state()), ""});
  }
  if (const auto target = editor::SpokenOps(*state.ops).spokenTarget()) {
    const std::string label =
        target->say ? "Said as “" + platform::toUtf8(*target->say) + "”…" : std::string("Say it as…");
    entries.push_back({"write.ctx.sayAs", label, ""});
  }
  if (canPronounceAs(state)) entries.push_back({"write.ctx.pronounceAs", "Pronounce as…", ""});
  return entries;
}

platform::Task<void> openMenu(Gtk::TextView& text, PronunciationLinks links, AiMarkActions* aiMarks,
                              MenuPlacement placement) {
  // The click's event ends with its handler, and the prerenderer may answer later.
  std::unique_ptr<GdkEvent, decltype(&gdk_event_free)> trigger(nullptr, &gdk_event_free);
  if (placement.kind() == MenuPlacement::Kind::pointer && placement.trigger()) {
    trigger.reset(gdk_event_copy(placement.trigger()));
    placement = MenuPlacement::atPointer(trigger.get());
  }
  const WidgetWatch watch(text);
  std::vector<MenuEntry> entries = entriesFor(links);
  // The caret is at the place the menu is for.
  const std::vector<AiMarkEntry> markEntries =
      aiMarks ? aiMarks->entries(links.editor.state()) : std::vector<AiMarkEntry>{};
  for (const AiMarkEntry& mark : markEntries) {
    entries.push_back({mark.key, mark.text, "", true, &mark == &markEntries.front() && !entries.empty()});
  }
  platform::Task<ParagraphAudio> finding = paragraphAudioAt(links);
  const ParagraphAudio audio = co_await finding;
  if (!watch.alive()) co_return;
  for (MenuEntry& entry : paragraphAudioEntries(audio, links)) entries.push_back(std::move(entry));
  // A menu without entries is not shown at all.
  if (entries.empty()) co_return;
  platform::Task<std::optional<std::string>> choosing = showKeyedMenu(text, std::move(entries), placement);
  const std::optional<std::string> chosen = co_await choosing;
  if (!chosen || !watch.alive()) co_return;
  for (const AiMarkEntry& mark : markEntries) {
    if (chosen == mark.key) aiMarks->handle(mark.value, &text);
  }
  platform::Task<bool> hearing = runParagraphAudio(*chosen, audio, text, links);
  if (co_await hearing) co_return;
  if (chosen == "write.ctx.speaker" && links.planNotes) {
    platform::Task<void> tagging = showSpeakerSheet(text, links.editor, *links.planNotes);
    co_await tagging;
  } else if (chosen == "write.ctx.sayAs") {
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
  if (buffer->get_selection_bounds(start, end) && start.get_line() == end.get_line() &&
      at.get_line() == start.get_line() && at.compare(start) >= 0 && at.compare(end) <= 0) {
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

// The command the text view's own shortcut gives, so the edit toolbar cuts,
// copies and pastes exactly as the keys do.
void sendShortcut(Gtk::TextView& text, guint keyval) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(text.get_window(Gtk::TEXT_WINDOW_TEXT)->gobj()));
  event->key.keyval = keyval;
  event->key.state = GDK_CONTROL_MASK;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(GTK_WIDGET(text.gobj()), event);
  gdk_event_free(event);
}

// The selection's start, in the text's own coordinates; where the start is
// above the view and the selection reaches into it (Select all scrolls to
// its end), the view's top line over the text's width, its part in sight.
Gdk::Rectangle selectionRect(Gtk::TextView& text) {
  Gtk::TextIter start;
  Gtk::TextIter end;
  auto buffer = text.get_buffer();
  if (!buffer->get_selection_bounds(start, end)) start = end = buffer->get_insert()->get_iter();
  Gdk::Rectangle from;
  Gdk::Rectangle to;
  text.get_iter_location(start, from);
  text.get_iter_location(end, to);
  int x = 0;
  int y = 0;
  text.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, from.get_x(), from.get_y(), x, y);
  int endX = 0;
  int endY = 0;
  text.buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, to.get_x(), to.get_y(), endX, endY);
  if (y + from.get_height() <= 0 && endY + to.get_height() > 0) {
    return Gdk::Rectangle(0, 0, text.get_allocated_width(), 1);
  }
  const int width = from.get_y() == to.get_y() ? std::max(1, to.get_x() - from.get_x()) : 1;
  return Gdk::Rectangle(x, y, width, std::max(1, from.get_height()));
}

// The edit toolbar's buttons for the selection as it is.
std::vector<ToolbarButton> editToolbarButtons(Gtk::TextView& text, const PronunciationLinks& links,
                                              AiMarkActions* aiMarks) {
  const bool selected = text.get_buffer()->get_has_selection();
  std::vector<ToolbarButton> buttons;
  if (selected) {
    buttons.push_back({"Cut", "write.toolbar.cut", [&text] { sendShortcut(text, GDK_KEY_x); }});
    buttons.push_back({"Copy", "write.toolbar.copy", [&text] { sendShortcut(text, GDK_KEY_c); }});
  }
  buttons.push_back({"Paste", "write.toolbar.paste", [&text] { sendShortcut(text, GDK_KEY_v); }});
  buttons.push_back({"Select all", "write.toolbar.selectAll", [&text] { sendShortcut(text, GDK_KEY_a); }, false});
  const bool aiOn = links.settings && links.settings->state().aiMode != services::AiMode::off;
  // An AI request about the selection, as the header's assistant button asks.
  if (links.ai && aiOn) {
    buttons.push_back({"Suggest", "write.toolbar.suggest", [ai = links.ai] { ai->start(bloc::AiStart{}); }});
  }
  // The author is done revising the AI-written paragraph the selection ends in.
  const std::optional<std::string> marked =
      aiMarks && selected && aiMarks->visible() ? AiMarkActions::markedAtCaret(links.editor.state()) : std::nullopt;
  if (marked) {
    buttons.push_back({"Revised", "write.toolbar.aiMarkDone",
                       [aiMarks, value = "aiMark.done:" + *marked] { aiMarks->handle(value); }});
  }
  // Over a bare caret too while the AI is on, as it is the touch author's
  // only way to the paragraph menu there.
  if (selected || aiOn) {
    // The menu of the selection's place; the selection stays as it is.
    buttons.push_back({"More…", "write.toolbar.more", [&text, links, aiMarks] {
                         platform::detach(openMenu(text, links, aiMarks, MenuPlacement::atRect(selectionRect(text))));
                       }});
  }
  return buttons;
}

// The edit toolbar a long press opens over the selection.
void openEditToolbar(Gtk::TextView& text, Gtk::Overlay& area, const PronunciationLinks& links, AiMarkActions* aiMarks) {
  showEditToolbar(
      text, area, [&text] { return selectionRect(text); },
      [&text, links, aiMarks] { return editToolbarButtons(text, links, aiMarks); });
}

}  // namespace

void attachParagraphMenu(editor_kit::view::DocumentView& view, Gtk::Overlay& area, PronunciationLinks links,
                         AiMarkActions* aiMarks) {
  Gtk::TextView& text = view.textView();
  // Before the text view's own handling, which ignores the right button.
  text.signal_button_press_event().connect(
      [&text, links, aiMarks](GdkEventButton* event) {
        if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) return false;
        placeCaretFor(text, *event);
        platform::detach(openMenu(text, links, aiMarks, MenuPlacement::atPointer(reinterpret_cast<GdkEvent*>(event))));
        return true;
      },
      false);
  auto longPress = Gtk::GestureLongPress::create(text);
  longPress->signal_pressed().connect([&text, &area, links, aiMarks, gesture = longPress.operator->()](double, double) {
    // The press is the toolbar's: the text does not also place the caret
    // where the button comes up, which would end the selection.
    gesture->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
    openEditToolbar(text, area, links, aiMarks);
  });
  // The gesture lives as long as the text view.
  text.set_data("tavro-edit-long-press", new Glib::RefPtr<Gtk::GestureLongPress>(longPress),
                [](void* held) { delete static_cast<Glib::RefPtr<Gtk::GestureLongPress>*>(held); });
  text.signal_key_press_event().connect(
      [&text, links, aiMarks](GdkEventKey* event) {
        if (!opensContextMenu(event)) return false;
        platform::detach(openMenu(text, links, aiMarks, MenuPlacement::atRect(caretRect(text))));
        return true;
      },
      false);
}

}  // namespace tavro::ui::write
