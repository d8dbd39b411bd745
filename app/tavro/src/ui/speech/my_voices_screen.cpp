/*
 * Shows the kept voices as a scrolling list under a floating New voice button, and lets each one
 * be played, opened, renamed or deleted. The voices cubit holds the state: actions go to it, its
 * stream asks for a redraw, and redraw() makes the rows anew from what it then finds. The actions
 * are coroutines that may still be waiting when the screen is destroyed, so what they use after a
 * wait is either copied to a local first or guarded by alive_.
 */
#include "tavro/ui/speech/my_voices_screen.hpp"

#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/confirm_dialog.hpp"
#include "tavro/ui/shared/keyed_menu.hpp"
#include "tavro/ui/speech/voice_screen_parts.hpp"

#include <tavro/audio/voices/voice_subject.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/router.hpp>

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

namespace tavro::ui::speech {

using platform::ui::keyed;

MyVoicesScreen::MyVoicesScreen(MyVoicesLinks links) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(links) {
  platform::ui::setKey(*this, "myVoices.screen");
  get_style_context()->add_class("tavro-page");
  pack_start(*pageTitleBar("My voices", links_.router), Gtk::PACK_SHRINK);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  rows_.set_margin_start(16);
  rows_.set_margin_end(16);
  rows_.set_margin_top(8);
  // Room at the end for the floating button.
  rows_.set_margin_bottom(88);
  scroller->add(rows_);
  overlay->add(*scroller);
  auto* add = keyed(Gtk::make_managed<Gtk::Button>("New voice"), "myVoices.new");
  add->set_image_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  add->set_always_show_image(true);
  add->get_style_context()->add_class("filled");
  add->set_halign(Gtk::ALIGN_END);
  add->set_valign(Gtk::ALIGN_END);
  add->set_margin_end(16);
  add->set_margin_bottom(16);
  // No id asks for a new voice; a tap on a row passes the id of its voice instead.
  add->signal_clicked().connect([this] { platform::detach(openVoice(std::nullopt)); });
  overlay->add_overlay(*add);
  // The voices, or on an empty shelf its New voice.
  platform::ui::setKeyboardPlace(*overlay);
  pack_start(*overlay, Gtk::PACK_EXPAND_WIDGET);
  // Listening begins before load(), so no state that the load emits is missed; redraw() then shows
  // what the cubit already has.
  watching_.push_back(links_.voices.stream().listen([this](const bloc::VoicesState&) { redrawSoon_(); }));
  platform::detach(links_.voices.load());
  redraw();
  show_all();
}

// Waiting coroutines hold their own copy of this pointer, so they can still read the flag once the
// members are gone.
MyVoicesScreen::~MyVoicesScreen() { *alive_ = false; }

// Outside a window get_toplevel() gives a widget that is no window, the cast yields null, and the
// callers then stop before opening a dialog.
Gtk::Window* MyVoicesScreen::window() { return dynamic_cast<Gtk::Window*>(get_toplevel()); }

void MyVoicesScreen::redraw() {
  const bloc::VoicesState& state = links_.voices.state();
  clearBox(rows_);
  if (state.shelf.empty()) {
    auto* empty = voiceNote(
        "Voices you keep here can be given to any speaker, in any book. Each speaker gets a copy "
        "of their own, so changing or deleting a voice here never changes a book.",
        "myVoices.empty");
    rows_.pack_start(*empty, Gtk::PACK_SHRINK);
  }
  // An error stands above the voices, or under the empty note, and replaces neither.
  if (state.error) rows_.pack_start(*errorNote(*state.error, "myVoices.error"), Gtk::PACK_SHRINK);
  for (const auto& voice : state.shelf) {
    rows_.pack_start(*voiceRow(voice, state.busyVoice == voice.id), Gtk::PACK_SHRINK);
  }
  rows_.show_all();
}

// The keys grow from the voice's id: for the id "7" the row is "myVoices.7" and its menu button
// "myVoices.7.menu". The handlers copy the voice, because the state it was read from may change
// while the row is still on the screen.
Gtk::Widget* MyVoicesScreen::voiceRow(const audio::SavedVoice& voice, bool playing) {
  const std::string key = "myVoices." + voice.id;
  CandidateRowLook look;
  look.key = key;
  look.title = voice.name;
  look.subtitle = voice.description;
  look.playing = playing;
  // The flag is the one the row was drawn with. The same button plays or stops only because a
  // change of busyVoice makes the row anew with the other value.
  look.onPlay = [this, voice, playing] {
    platform::detach(playing ? links_.voices.stop() : links_.voices.play(voice));
  };
  look.onTap = [this, id = voice.id] { platform::detach(openVoice(id)); };
  // The shared row has to be a Gtk::Box, since the menu button is packed onto its end below.
  auto* row = dynamic_cast<Gtk::Box*>(voiceCandidateRow(std::move(look)));
  // One line of description here.
  if (auto* subtitle = platform::ui::findKeyed(*row, key + ".subtitle")) {
    static_cast<Gtk::Label*>(subtitle)->set_lines(1);
  }
  auto* menu = keyed(Gtk::make_managed<Gtk::Button>(), key + ".menu");
  menu->set_image_from_icon_name("view-more-symbolic", Gtk::ICON_SIZE_BUTTON);
  menu->set_relief(Gtk::RELIEF_NONE);
  menu->set_tooltip_text("More");
  // The button shows only an icon, so screen readers get its name from here.
  menu->get_accessible()->set_name("More");
  menu->set_valign(Gtk::ALIGN_CENTER);
  menu->signal_clicked().connect([this, menu, voice] { platform::detach(showMenu(*menu, voice)); });
  row->pack_start(*menu, Gtk::PACK_SHRINK);
  return row;
}

// The voice screen for a new voice or a kept one; the shelf is read again
// when the author comes back.
platform::Task<void> MyVoicesScreen::openVoice(std::optional<std::string> id) {
  if (!links_.router) co_return;
  auto alive = alive_;
  // Taken before the wait, since this screen may be gone when the pushed page closes. The load
  // then needs only the cubit, which has to outlive the screen.
  bloc::VoicesCubit& voices = links_.voices;
  platform::Task<std::any> showing = links_.router->push("/voice", audio::VoiceSubject{audio::ShelfVoice{id}});
  co_await showing;
  platform::Task<void> loading = voices.load();
  co_await loading;
}

// The voice is taken by value, so the coroutine keeps it while the menu is open, even if a redraw
// has meanwhile destroyed the row and the handler that held it.
platform::Task<void> MyVoicesScreen::showMenu(Gtk::Widget& anchor, audio::SavedVoice voice) {
  auto alive = alive_;
  const std::string key = "myVoices." + voice.id;
  platform::Task<std::optional<std::string>> choosing = showKeyedMenu(
      anchor,
      {{key + ".rename", "Rename", "document-edit-symbolic"}, {key + ".delete", "Delete", "edit-delete-symbolic"}},
      MenuPlacement::atWidget());
  std::optional<std::string> chosen = co_await choosing;
  // A dismissed menu gives no choice. The screen must be checked as well, because rename() and
  // remove() start by reading its members.
  if (!*alive || !chosen) co_return;
  if (*chosen == key + ".rename") {
    platform::Task<void> renaming = rename(voice);
    co_await renaming;
  } else if (*chosen == key + ".delete") {
    platform::Task<void> removing = remove(voice);
    co_await removing;
  }
}

platform::Task<void> MyVoicesScreen::rename(audio::SavedVoice voice) {
  Gtk::Window* parent = window();
  if (!parent) co_return;
  auto alive = alive_;
  bloc::VoicesCubit& voices = links_.voices;
  // The prompt keeps its button disabled while the name is blank.
  platform::Task<std::optional<std::string>> asking =
      promptText(*parent, "Rename", "Name", "Rename", PromptOptions{.initial = voice.name});
  std::optional<std::string> name = co_await asking;
  // The answer is trimmed here, so " Anna " is stored as "Anna". One that is blank after trimming
  // changes nothing, just like a cancelled prompt.
  if (!name || trimText(*name).empty()) co_return;
  platform::Task<void> renaming = voices.rename(std::move(voice), trimText(*name));
  co_await renaming;
}

platform::Task<void> MyVoicesScreen::remove(audio::SavedVoice voice) {
  Gtk::Window* parent = window();
  if (!parent) co_return;
  // Held as a local because after the dialog's answer the screen's own members may be gone.
  bloc::VoicesCubit& voices = links_.voices;
  platform::Task<bool> asking = confirmDialog(
      *parent, ConfirmOptions{.key = "myVoices.delete.dialog",
                              .title = "Delete \u201C" + platform::shownInSentence(voice.name) + "\u201D?",
                              .text = "It goes from My voices. Speakers who were given this voice keep their own copy.",
                              .confirmLabel = "Delete",
                              .confirmKey = "myVoices.delete.confirm",
                              .destructive = true});
  const bool confirmed = co_await asking;
  if (!confirmed) co_return;
  platform::Task<void> removing = voices.remove(std::move(voice));
  co_await removing;
}

}  // namespace tavro::ui::speech
