/*
 * Keeps a row for the character whose entry is open, which names the character's voice, plays it
 * and opens its voice screen. showFor() picks the entry, and follow() makes, updates or drops the
 * row from the plan notes, again at each change of those notes. The row has a cubit of its own,
 * which it first loads when asked to play; the cubit, the session and the voice list all lead to
 * redraw(). Loading and closing can outlast the row, so those coroutines hold what they need
 * themselves.
 */
#include "tavro/ui/write/character_voice_section.hpp"

#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/shared/wrapped_tooltip.hpp"

#include <tavro/bloc/write/overflow_entries.hpp>

#include <tavro/audio/voices/voice_libraries.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/image.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::ui::write {

using platform::ui::keyed;

CharacterVoiceSection::CharacterVoiceSection(CharacterVoiceLinks links)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)) {
  set_no_show_all(true);
  notes_ = links_.planNotes.stream().listen([this](const bloc::PlanNotesState&) { follow(); });
}

CharacterVoiceSection::~CharacterVoiceSection() = default;

void CharacterVoiceSection::showFor(const std::optional<std::string>& docId) {
  std::optional<std::string> entryId = bloc::codexEntryOf(docId);
  // Calls for the entry already shown stop here, so they neither rebuild the row nor cut off a
  // voice that is playing.
  if (entryId == entryId_) return;
  entryId_ = std::move(entryId);
  // The old row goes even if the new entry is also a character, because its cubit is bound to the
  // old id. follow() would otherwise only hand it the new entry.
  if (row_) remove(*row_);
  row_.reset();
  follow();
}

// The entry counts as a character only if its id is found among the "character" notes, so other
// kinds of entry, or one since deleted, leave no row. An existing row is updated in place, which
// keeps its cubit and any playback through edits to the notes.
void CharacterVoiceSection::follow() {
  std::optional<format::CodexEntry> entry;
  if (entryId_ && links_.ports.voiceScreen) {
    for (const auto& character : links_.planNotes.state().codexOf("character")) {
      if (character.id == *entryId_) entry = character;
    }
  }
  if (!entry) {
    if (row_) remove(*row_);
    row_.reset();
  } else if (row_) {
    row_->setEntry(std::move(*entry));
  } else {
    row_ = std::make_unique<CharacterVoiceRow>(links_, std::move(*entry));
    pack_start(*row_, Gtk::PACK_SHRINK);
    row_->show();
  }
  if (entryId_) platform::ui::setKey(*this, "character.voice." + *entryId_);
  set_visible(row_ != nullptr);
}

// The cubit is made from entry_.id, not from the parameter, which has been moved from by then;
// entry_ must therefore be initialised before cubit_.
CharacterVoiceRow::CharacterVoiceRow(CharacterVoiceLinks& links, format::CodexEntry entry)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      links_(links),
      entry_(std::move(entry)),
      cubit_(links_.ports.voiceScreen(audio::CharacterVoice{entry_.id})) {
  auto* row = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4), "character.voice");
  row->get_style_context()->add_class("write-band");
  keyed(&hear_, "character.voice.hear");
  hear_.get_style_context()->add_class("flat");
  hear_.set_valign(Gtk::ALIGN_CENTER);
  // Hearing the voice leaves the keyboard in the entry's text.
  hear_.set_focus_on_click(false);
  hear_.signal_clicked().connect([this] {
    switch (cubit_->state().hear) {
      // A voice being made can be neither stopped nor asked for a second time, so the click is
      // ignored.
      case bloc::HearPhase::making: break;
      case bloc::HearPhase::playing: platform::detach(cubit_->stop()); break;
      case bloc::HearPhase::idle: hear(); break;
    }
  });
  row->pack_start(hear_, Gtk::PACK_SHRINK);

  keyed(&open_, "character.voice.open");
  open_.get_style_context()->add_class("flat");
  auto* inside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  keyed(&name_, "character.voice.name");
  name_.set_xalign(0);
  keyed(&error_, "character.voice.error");
  error_.get_style_context()->add_class("error");
  error_.set_xalign(0);
  error_.set_line_wrap(true);
  error_.set_no_show_all(true);
  keyed(&narrator_, "character.voice.narrator");
  narrator_.set_text("Narrator of this book");
  narrator_.get_style_context()->add_class("muted");
  narrator_.set_xalign(0);
  narrator_.set_no_show_all(true);
  texts->pack_start(name_, Gtk::PACK_SHRINK);
  texts->pack_start(error_, Gtk::PACK_SHRINK);
  texts->pack_start(narrator_, Gtk::PACK_SHRINK);
  inside->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  inside->pack_end(*Gtk::make_managed<Gtk::Image>("go-next-symbolic", Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  open_.add(*inside);
  open_.signal_clicked().connect([this] {
    if (links_.ports.openVoice) links_.ports.openVoice(audio::CharacterVoice{entry_.id});
  });
  row->pack_start(open_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*row, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  // Reveals the whole row except the error and narrator lines, which are marked no-show-all and
  // are left to redraw().
  show_all();

  watching_.push_back(links_.session.changes().listen([this](const auto&) { redraw(); }));
  watching_.push_back(links_.voices.watch([this] { redraw(); }));
  watching_.push_back(cubit_->stream().listen([this](const bloc::VoiceScreenState&) { redraw(); }));
  redraw();
}

// The holder goes in the background: an audition still sounding stops first.
CharacterVoiceRow::~CharacterVoiceRow() {
  *alive_ = false;
  // Listening ends before the cubit is stopped and closed, so the changes of state this causes
  // cannot call redraw() on a row being destroyed.
  watching_.clear();
  // The cubit is passed as a parameter because parameters live in the coroutine's own frame. A
  // capture would live in the lambda object, which is gone after this statement, while the
  // coroutine may still be waiting.
  platform::detach([](std::shared_ptr<bloc::VoiceScreenCubit> cubit) -> platform::Task<void> {
    if (cubit->state().hear == bloc::HearPhase::playing) {
      platform::Task<void> stopping = cubit->stop();
      co_await stopping;
    }
    platform::Task<void> closing = cubit->close();
    co_await closing;
  }(std::move(cubit_)));
}

void CharacterVoiceRow::setEntry(format::CodexEntry entry) {
  // Compared before the new entry is moved in, as the old voice is lost after that.
  const bool voiceChanged = entry.voice != entry_.voice || entry.voiceEngine != entry_.voiceEngine;
  entry_ = std::move(entry);
  // A cubit not yet loaded is left alone, since hear() loads it when it is needed.
  if (voiceChanged && cubit_->state().loaded) platform::detach(load());
  redraw();
}

// A voice with a known name wins. Without one, the narrator shows the built-in voice's name, or
// "No voice yet" where there is none, and any other character reads "Same as the narrator".
void CharacterVoiceRow::redraw() {
  const auto& project = links_.session.current();
  const bool narrates = project && project->meta.narratedBy == entry_.id;
  const bool builtIn = links_.prerenderer && links_.prerenderer->builtinVoicesHere();
  std::string voice;
  if (const auto named = links_.voices.nameOf(entry_.voice)) {
    voice = *named;
  } else if (narrates) {
    voice = builtIn ? audio::BuiltinVoices::nameOf(audio::BuiltinVoices::male) : "No voice yet";
  } else {
    voice = "Same as the narrator";
  }
  showName(name_, "Voice: " + voice);
  platform::ui::setAccessibleName(open_, "Voice: " + voice);
  const bloc::VoiceScreenState& state = cubit_->state();
  error_.set_text(state.error.value_or(""));
  error_.set_visible(state.error.has_value());
  // The error takes the place of the narrator line, so the two never show together.
  narrator_.set_visible(!state.error && narrates);
  redrawHear(state);
}

void CharacterVoiceRow::redrawHear(const bloc::VoiceScreenState& state) {
  // A button holds a single child, so the old icon or spinner has to leave before the next is
  // added.
  if (hear_.get_child()) hear_.remove();
  std::string tooltip;
  switch (state.hear) {
    case bloc::HearPhase::making: {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      hear_.add(*spinner);
      break;
    }
    case bloc::HearPhase::playing:
      hear_.add(*Gtk::make_managed<Gtk::Image>("media-playback-stop-symbolic", Gtk::ICON_SIZE_BUTTON));
      tooltip = "Stop";
      break;
    case bloc::HearPhase::idle:
      hear_.add(*Gtk::make_managed<Gtk::Image>("media-playback-start-symbolic", Gtk::ICON_SIZE_BUTTON));
      tooltip = "Hear " + entry_.name;
      break;
  }
  // Widgets start hidden in GTK 3, and the constructor's show_all() ran before this child existed.
  hear_.get_child()->show();
  setWrappedTooltip(hear_, tooltip);
  platform::ui::setAccessibleName(hear_, tooltip.empty() ? "Making the voice" : tooltip);
}

// Plays at once only when the state is loaded and no load is running. Otherwise the wish is noted
// for load() to fulfil, and a load is started unless one is under way, so repeated presses lead to
// one load and one playback.
void CharacterVoiceRow::hear() {
  if (loading_ == 0 && cubit_->state().loaded) {
    platform::detach(cubit_->hear());
    return;
  }
  hearWhenLoaded_ = true;
  if (loading_ == 0) platform::detach(load());
}

// A Hear pressed while the state loads hears the voice it loaded.
platform::Task<void> CharacterVoiceRow::load() {
  // Local copies, because the row may be destroyed while the load is awaited.
  auto alive = alive_;
  std::shared_ptr<bloc::VoiceScreenCubit> cubit = cubit_;
  ++loading_;
  platform::Task<void> loading = cubit->load();
  co_await loading;
  // The order matters: the flag is tested before loading_ is touched, as the row may be gone. When
  // two loads overlap, the first to finish brings the count from 2 to 1 and leaves, and the last
  // brings it to 0 and plays.
  if (!*alive || --loading_ > 0 || !hearWhenLoaded_) co_return;
  // Cleared before playing, so that a later reload after a change of voice does not play unasked.
  hearWhenLoaded_ = false;
  platform::Task<void> hearing = cubit->hear();
  co_await hearing;
}

}  // namespace tavro::ui::write
