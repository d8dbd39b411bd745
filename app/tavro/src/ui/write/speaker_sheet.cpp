/*
 * Asks who speaks the words at the caret and tags them. The coroutine loads the notes, shows a
 * sheet with the characters and turns the answer into one EditorSpeakerTagged event: with a
 * character's id, with nothing to remove the tag, or with the id of a character just created. The
 * calling widget may go while the notes load or the sheet is open, so it is held through a watch
 * and asked for its window again after each of those two waits.
 */
#include "tavro/ui/write/speaker_sheet.hpp"

#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/shared/sheet_entry.hpp"
#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/write/voice_texts.hpp"
#include "tavro/ui/write/widget_watch.hpp"

#include <tavro/editor/speaker_marks.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/markup.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <cmath>

namespace tavro::ui::write {

using platform::ui::keyed;

namespace {

// These two travel through the sheet's answer as if they were character ids and are told apart by
// comparing text, so no character may have either as its id.
constexpr const char* kNewCharacter = "__new";
constexpr const char* kRemoveSpeaker = "__remove";

// A character's row: its colour's dot, its name, and a tick for the speaker
// tagged at the caret.
Gtk::Button* characterRow(const format::CodexEntry& entry, bool tagged) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(), "speaker." + entry.id);
  button->get_style_context()->add_class("flat");
  platform::ui::setAccessibleName(*button, entry.name);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
  dot->set_size_request(12, 12);
  dot->set_valign(Gtk::ALIGN_CENTER);
  // Without a colour nothing is drawn, but the dot keeps its 12 by 12 space, so the names stay in
  // line.
  if (const auto color = entry.color) {
    // The colour is copied into the handler, which runs at each redraw, long after the entry
    // passed in may have gone. It is packed as alpha, red, green, blue from the top byte down:
    // 0x80FF0000 gives full red at about half strength.
    dot->signal_draw().connect([argb = *color](const Cairo::RefPtr<Cairo::Context>& cr) {
      cr->set_source_rgba(((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          ((argb >> 24) & 0xFF) / 255.0);
      cr->arc(6, 6, 6, 0, 2 * M_PI);
      cr->fill();
      return true;
    });
  }
  row->pack_start(*dot, Gtk::PACK_SHRINK);
  row->pack_start(*nameLabel(entry.name), Gtk::PACK_EXPAND_WIDGET);
  if (tagged)
    row->pack_end(*Gtk::make_managed<Gtk::Image>("object-select-symbolic", Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  button->add(*row);
  return button;
}

}  // namespace

platform::Task<void> showSpeakerSheet(Gtk::Widget& caller, bloc::EditorBloc& editor, bloc::PlanNotesCubit& planNotes) {
  WidgetWatch watch(caller);
  platform::Task<void> loading = planNotes.load();
  co_await loading;
  Gtk::Window* parent = watch.shownWindow();
  // Loading takes time, and the caller may no longer be on screen; there is then no window to open
  // the sheet over.
  if (!parent) co_return;
  // Read after the load, so the tag and the target describe the caret as it is when the sheet
  // opens.
  const auto& ops = editor.state().ops;
  std::optional<std::string> tagged;
  // The words a tag would cover, shown under the heading. It stays empty without ops or a target,
  // and the sheet then leaves that line out.
  std::string target;
  if (ops) {
    const editor::SpeakerOps speakers(*ops);
    if (const auto speaker = speakers.speakerAtCaret()) tagged = speaker->speakerId();
    if (const auto covered = speakers.speakerTarget()) target = speakerTargetShown(covered->text);
  }
  const std::vector<format::CodexEntry> characters = planNotes.state().codexOf("character");
  SheetOptions options;
  options.key = "speakerSheet";
  // Opened by the click itself, over the sheet as it closes, so that keys
  // typed straight after the click land in its field.
  std::optional<platform::Task<std::optional<std::string>>> naming;
  platform::Task<std::optional<std::string>> choosing =
      showModalSheet<std::string>(*parent, options, [&](SheetCloser<std::string> closer) {
        auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
        list->set_margin_bottom(12);
        auto* heading = Gtk::make_managed<Gtk::Label>(tagged ? "Change speaker" : "Speaker");
        heading->get_style_context()->add_class("sheet-title");
        heading->set_xalign(0);
        heading->set_margin_start(16);
        list->pack_start(*heading, Gtk::PACK_SHRINK);
        if (!target.empty()) {
          auto* shown = keyed(Gtk::make_managed<Gtk::Label>(), "speakerSheet.target");
          // The target is the writer's own text, so it is escaped: a bare & or < in it would make
          // the markup invalid.
          shown->set_markup("<i>" + Glib::Markup::escape_text(target) + "</i>");
          shown->set_lines(2);
          shown->set_line_wrap(true);
          shown->set_ellipsize(Pango::ELLIPSIZE_END);
          shown->set_xalign(0);
          shown->set_margin_start(16);
          shown->set_margin_end(16);
          list->pack_start(*shown, Gtk::PACK_SHRINK);
        }
        for (const auto& character : characters) {
          // With no speaker tagged, the comparison is false for each character and no row gets a
          // tick.
          auto* row = characterRow(character, tagged == character.id);
          row->signal_clicked().connect([closer, id = character.id] { closer.close(id); });
          list->pack_start(*row, Gtk::PACK_SHRINK);
        }
        auto* add = sheetEntry("contact-new-symbolic", "New character…", "speaker.new");
        // The reference to naming holds because this coroutine is still waiting for the sheet when
        // the click comes. A second click finds the prompt already open and does not start
        // another.
        add->signal_clicked().connect([closer, parent, &naming] {
          if (!naming) naming.emplace(promptText(*parent, "New character", "Name", "Add"));
          closer.close(kNewCharacter);
        });
        list->pack_start(*add, Gtk::PACK_SHRINK);
        if (tagged) {
          auto* remove = sheetEntry("window-close-symbolic", "Remove speaker tag", "speaker.remove");
          remove->signal_clicked().connect([closer] { closer.close(kRemoveSpeaker); });
          list->pack_start(*remove, Gtk::PACK_SHRINK);
        }
        list->show_all();
        return list;
      });
  const std::optional<std::string> chosen = co_await choosing;
  Gtk::Window* window = watch.shownWindow();
  // Stops when the sheet was dismissed, and also when the caller went away while it was open.
  if (!chosen || !window) co_return;
  if (*chosen == kRemoveSpeaker) {
    editor.add(bloc::EditorSpeakerTagged(std::nullopt));
    co_return;
  }
  if (*chosen != kNewCharacter) {
    editor.add(bloc::EditorSpeakerTagged(*chosen));
    co_return;
  }
  if (!naming) co_return;
  const std::optional<std::string> name = co_await *naming;
  // Cancelling the name prompt creates no character and leaves the tag as it was.
  if (!name) co_return;
  platform::Task<std::string> creating = planNotes.createCodexEntry("character", *name);
  // The tag needs the new entry's id, so the event has to wait until the character exists.
  const std::string id = co_await creating;
  editor.add(bloc::EditorSpeakerTagged(id));
}

}  // namespace tavro::ui::write
