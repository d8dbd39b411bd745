/*
 * Shows who narrates the book and, for an outside narrator, in which voice, as two button rows.
 * refresh works out both rows from the session, the plan notes and the voices, and runs again when
 * any of them reports a change. A click on the first row runs change, which shows the picker and
 * writes the choice to the project's meta; it leaves the labels alone, so their text comes from
 * refresh.
 */
#include "tavro/ui/inspector/narrated_by.hpp"

#include "tavro/ui/inspector/narrator_picker.hpp"
#include "tavro/ui/shared/shown_name.hpp"

#include <tavro/bloc/write/narrator_row.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/image.h>
#include <gtkmm/window.h>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::ui::inspector {

using platform::ui::keyed;

namespace {

constexpr const char* kVoiceTitle = "Narrator\u2019s voice";

// The character named by the book's setting, when it is one of them.
const format::CodexEntry* narratorAmong(const std::vector<format::CodexEntry>& characters,
                                        const std::optional<std::string>& narratedBy) {
  // The result points into the given vector, which must outlive it. It is null without a setting
  // and also when the id matches none of the characters, so both cases read as an outside
  // narrator.
  for (const auto& character : characters) {
    if (narratedBy && character.id == *narratedBy) return &character;
  }
  return nullptr;
}

// A null icon leaves out the leading image, as in the voice row; the end image is required.
void fillRow(Gtk::Button& row, const char* icon, Gtk::Widget& texts, const char* end) {
  row.get_style_context()->add_class("flat");
  auto* inside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  if (icon) inside->pack_start(*Gtk::make_managed<Gtk::Image>(icon, Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  inside->pack_start(texts, Gtk::PACK_EXPAND_WIDGET);
  inside->pack_end(*Gtk::make_managed<Gtk::Image>(end, Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  row.add(*inside);
}

}  // namespace

NarratedBy::NarratedBy(NarratedByLinks links) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)) {
  keyed(&narrator_, "plan.narratedBy");
  narratorText_.set_xalign(0);
  narratorText_.set_ellipsize(Pango::ELLIPSIZE_END);
  fillRow(narrator_, "avatar-default-symbolic", narratorText_, "pan-down-symbolic");
  narrator_.signal_clicked().connect([this] { platform::detach(change()); });
  pack_start(narrator_, Gtk::PACK_SHRINK);

  keyed(&voice_, "plan.narratorVoice");
  auto* voiceTexts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* voiceTitle = Gtk::make_managed<Gtk::Label>(kVoiceTitle);
  voiceTitle->set_xalign(0);
  voiceName_.set_xalign(0);
  voiceName_.get_style_context()->add_class("muted");
  voiceTexts->pack_start(*voiceTitle, Gtk::PACK_SHRINK);
  voiceTexts->pack_start(voiceName_, Gtk::PACK_SHRINK);
  fillRow(voice_, nullptr, *voiceTexts, "go-next-symbolic");
  voice_.signal_clicked().connect([this] {
    if (links_.openNarratorVoice) links_.openNarratorVoice();
  });
  pack_start(voice_, Gtk::PACK_SHRINK);
  show_all();
  // From now on refresh alone decides what is visible, and a parent's show_all cannot bring back a
  // hidden row. The order matters: once marked, the box would ignore its own show_all above.
  set_no_show_all(true);
  voice_.set_no_show_all(true);
  projects_ = links_.session.changes().listen([this](const auto&) { refresh(); });
  notes_ = links_.planNotes.stream().listen([this](const auto&) { refresh(); });
  if (links_.voices) voices_ = links_.voices->watch([this] { refresh(); });
  refresh();
}

// Tells a change still waiting on the picker that its widget is gone.
NarratedBy::~NarratedBy() { *alive_ = false; }

void NarratedBy::refresh() {
  const auto& project = links_.session.current();
  set_visible(project.has_value());
  if (!project) return;
  // Kept in a local because narrator points into it for the rest of the method.
  const auto characters = links_.planNotes.state().codexOf("character");
  const format::CodexEntry* narrator = narratorAmong(characters, project->meta.narratedBy);
  showName(narratorText_, "Narrated by: " + (narrator ? narrator->name : std::string(bloc::kOutsideNarrator)));
  // The voice of an outside narrator is chosen on the voice screen.
  voice_.set_visible(!narrator && links_.voices);
  // Without a voices service the row was hidden just above, so there is no name to work out.
  if (!links_.voices) return;
  const bool builtIn = links_.prerenderer && links_.prerenderer->builtinVoicesHere();
  const std::optional<std::string> named = links_.voices->nameOf(project->meta.narratorVoice);
  // A name that is not known yet falls back to the default voice's, so a saved voice can show
  // under that name until the voices are read.
  const std::string voice = named.value_or(builtIn ? "Vuzirivovu male" : "The system voice");
  showName(voiceName_, voice);
  // A screen reader hears the voice beside its title, as the eye sees them.
  platform::ui::setAccessibleName(voice_, std::string(kVoiceTitle) + ": " + voice);
  // A saved voice is named once the voices are read, which only the voice
  // screens did: they are read if they were not, and its name shows when
  // they come.
  if (project->meta.narratorVoice && !named) platform::detach(links_.voices->loadOnce());
}

platform::Task<void> NarratedBy::change() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  const auto& project = links_.session.current();
  if (!window || !project) co_return;
  auto alive = alive_;
  // Taken out of links_ now, so that the update after the picker does not go through this widget.
  auto& session = links_.session;
  const auto characters = links_.planNotes.state().codexOf("character");
  const format::CodexEntry* narrator = narratorAmong(characters, project->meta.narratedBy);
  // A saved id that matches no character starts the picker on the outside narrator.
  const std::string current = narrator ? narrator->id : bloc::kOutsideChoice;
  platform::Task<std::optional<std::string>> picking = showNarratorPicker(*window, characters, current);
  const std::optional<std::string> choice = co_await picking;
  // Closing the picker or choosing the same narrator again writes nothing. The first two tests use
  // locals only, so they hold even when the widget is gone.
  if (!choice || *choice == current || !*alive) co_return;
  // An outside narrator is stored as no id at all; kOutsideChoice is a value for the picker and
  // never reaches the project.
  const std::optional<std::string> narratedBy =
      *choice == bloc::kOutsideChoice ? std::nullopt : std::optional<std::string>(*choice);
  platform::Task<format::ProjectMeta> updating = session.updateMeta(
      [narratedBy](const format::ProjectMeta& meta) {
        format::ProjectMeta changed = meta;
        changed.narratedBy = narratedBy;
        return changed;
      },
      "Narrated by");
  co_await updating;
}

}  // namespace tavro::ui::inspector
