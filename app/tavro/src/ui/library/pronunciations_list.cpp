/*
 * Lists the project's pronunciations and lets the user add, change, hear and remove them, within a
 * modal sheet or any other container. Every change follows one path: write to the repository,
 * wait, then reload, where fill redraws all rows from what was read. Coroutines copy alive_ before
 * they wait and leave the widgets alone once the list is gone.
 */
#include "tavro/ui/library/pronunciations_list.hpp"

#include "tavro/ui/library/library_rows.hpp"
#include "tavro/ui/shared/confirm_dialog.hpp"
#include "tavro/ui/shared/hear_it_button.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/shared/wrapped_tooltip.hpp"

#include <tavro/bloc/read_aloud/pronunciation_entries.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

namespace tavro::ui::library {

using platform::Task;
using platform::ui::keyed;

namespace {

constexpr const char* kPronunciationsHint =
    "Words read aloud wrongly, and how to say them: “Julio” as “Hoolio”. In Write, select a word and choose "
    "Pronounce as… to add it here, or to change it in that one place.";

// The name serves as tooltip and as accessible name. Callers in a row replace the second with one
// that includes the word, and the tooltip stays short.
Gtk::Button* iconButton(const std::string& key, const char* icon, const std::string& name) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(), key);
  button->set_image(*Gtk::make_managed<Gtk::Image>(icon, Gtk::ICON_SIZE_BUTTON));
  setWrappedTooltip(*button, name);
  platform::ui::setAccessibleName(*button, name);
  button->get_style_context()->add_class("flat");
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

// With a reader, the field has its "Hear it" button, which speaks what it holds.
Gtk::Entry* labelledField(Gtk::Box& into, const std::string& label, const std::string& key, const std::string& hint,
                          const std::string& text, bloc::ReadAloudHolder* reader = nullptr) {
  auto* caption = Gtk::make_managed<Gtk::Label>(label);
  caption->set_xalign(0);
  into.pack_start(*caption, Gtk::PACK_SHRINK);
  auto* field = keyed(Gtk::make_managed<Gtk::Entry>(), key);
  field->set_placeholder_text(hint);
  field->set_text(text);
  field->get_accessible()->set_name(label);
  if (reader) {
    into.pack_start(*fieldWithHearIt(
                        *field, [field] { return field->get_text().raw(); }, key + ".hear", *reader),
                    Gtk::PACK_SHRINK);
  } else {
    into.pack_start(*field, Gtk::PACK_SHRINK);
  }
  return field;
}

// What the dialog's fields hold; kept apart from the widgets, which go with
// the dialog.
struct PronunciationFields {
  std::string word;
  std::string say;
};

}  // namespace

// The reader may be null; then neither the rows nor the dialog offer to speak. The button to add
// stands outside rows_, so fill can clear the rows without losing it.
PronunciationsList::PronunciationsList(data::ProjectSession& session, bloc::ReadAloudHolder* reader)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), session_(session), reader_(reader) {
  keyed(this, "pron.list");
  pack_start(rows_, Gtk::PACK_SHRINK);
  auto* add = actionRow("pron.add", "list-add-symbolic", "Add a pronunciation", "",
                        [this] { platform::detach(edit(std::nullopt)); });
  pack_start(*add, Gtk::PACK_SHRINK);
  show_all();
  platform::detach(reload());
}

PronunciationsList::~PronunciationsList() { *alive_ = false; }

// Made on first use and kept for the life of the list, so loading, saving and removing all share
// one repository.
data::PronunciationRepository& PronunciationsList::repository() {
  if (!repository_) repository_ = std::make_unique<data::PronunciationRepository>(session_);
  return *repository_;
}

Task<void> PronunciationsList::reload() {
  auto alive = alive_;
  Task<std::vector<data::Pronunciation>> loading = repository().load();
  const std::vector<data::Pronunciation> loaded = co_await loading;
  // The rows are touched only if the list outlived the read; until then the former ones stay in
  // view.
  if (*alive) fill(loaded);
}

void PronunciationsList::fill(const std::vector<data::Pronunciation>& entries) {
  for (Gtk::Widget* child : rows_.get_children()) rows_.remove(*child);
  // The hint stands in for the rows and goes with the next fill that has an entry.
  if (entries.empty()) {
    rows_.pack_start(*keyed(textLabel(kPronunciationsHint, "muted"), "pron.hint"), Gtk::PACK_SHRINK);
  }
  for (const auto& entry : entries) rows_.pack_start(*row(entry), Gtk::PACK_SHRINK);
  rows_.show_all();
}

Gtk::Widget* PronunciationsList::row(const data::Pronunciation& entry) {
  // Keyed by the word's start: a word of thousands of letters is no key.
  const std::string key = "pron." + platform::shownInSentence(entry.word);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  // The handler holds its own copy of the entry, since the loaded list ends soon after the rows
  // are made.
  auto* open = actionRow(key, "audio-speakers-symbolic", entry.word, "read as “" + entry.say + "”",
                         [this, entry] { platform::detach(edit(entry)); });
  line->pack_start(*open, Gtk::PACK_EXPAND_WIDGET);
  if (reader_) {
    auto* hear = iconButton(key + ".hear", "audio-volume-high-symbolic", "Hear it");
    // Each row's buttons say whose word they act on, to assistive tools.
    platform::ui::setAccessibleName(*hear, "Hear " + entry.word);
    // Copies the reader and the words instead of using the list, so it needs nothing of this
    // object. It speaks the replacement, not the written word.
    hear->signal_clicked().connect([reader = reader_, say = entry.say] { reader->say(say); });
    line->pack_start(*hear, Gtk::PACK_SHRINK);
  }
  auto* remove = iconButton(key + ".remove", "window-close-symbolic", "Remove");
  platform::ui::setAccessibleName(*remove, "Remove " + entry.word);
  // Written with this-> because the local button of the same name hides the method.
  remove->signal_clicked().connect([this, word = entry.word] { platform::detach(this->remove(word)); });
  line->pack_start(*remove, Gtk::PACK_SHRINK);
  return line;
}

// The word is taken by value: the reload at the end removes the row whose handler passed it.
Task<void> PronunciationsList::remove(std::string word) {
  auto alive = alive_;
  Task<void> removing = repository().remove(std::move(word));
  co_await removing;
  if (!*alive) co_return;
  Task<void> reloading = reload();
  co_await reloading;
}

// Without an entry the dialog adds one; with an entry it starts from that word and its reading.
// Nothing happens while the list is outside a window.
Task<void> PronunciationsList::edit(std::optional<data::Pronunciation> existing) {
  auto* parent = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (parent == nullptr) co_return;
  auto alive = alive_;
  // Shared by this coroutine and the two field handlers, so the last text typed can still be read
  // once the dialog and its entries have been destroyed.
  auto fields = std::make_shared<PronunciationFields>();
  if (existing) *fields = {existing->word, existing->say};

  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  Gtk::Entry* word = labelledField(*content, "Written", "pron.word", "Julio", fields->word);
  Gtk::Entry* say = labelledField(*content, "Read aloud as", "pron.say", "Hoolio", fields->say, reader_);
  word->signal_changed().connect([word, fields] { fields->word = word->get_text(); });
  say->signal_changed().connect([say, fields] { fields->say = say->get_text(); });
  // The field is not yet on screen here, so it takes the keyboard when it is mapped. This is done
  // only for a new entry.
  if (!existing) word->signal_map().connect([word] { word->grab_focus(); });

  ConfirmOptions options;
  options.key = "pron.dialog";
  options.title = existing ? "Pronunciation" : "Add a pronunciation";
  options.confirmLabel = "Save";
  options.confirmKey = "pron.save";
  options.content = content;
  Task<bool> asking = confirmDialog(*parent, options);
  const bool saved = co_await asking;
  if (!saved || !*alive) co_return;
  // The former word goes along with the new one, because the Written field may have been changed;
  // a new entry has none.
  Task<bool> storing = bloc::storePronunciation(repository(), existing ? std::optional(existing->word) : std::nullopt,
                                                fields->word, fields->say);
  const bool stored = co_await storing;
  // When nothing was stored the rows are still right, so no reload is made.
  if (!stored || !*alive) co_return;
  Task<void> reloading = reload();
  co_await reloading;
}

// The session is captured by reference, so it must last until the sheet closes, which this
// coroutine waits for. No flag is cleared here: the list's own destructor does that.
Task<void> showPronunciations(Gtk::Window& parent, data::ProjectSession& session, bloc::ReadAloudHolder* reader) {
  SheetOptions options;
  options.key = "pron.sheet";
  Task<std::optional<bool>> showing =
      showModalSheet<bool>(parent, options, [&session, reader](SheetCloser<bool>) -> Gtk::Widget* {
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
        column->set_margin_start(24);
        column->set_margin_end(24);
        column->set_margin_bottom(24);
        column->pack_start(*keyed(textLabel("Pronunciations", "write-title"), "pron.heading"), Gtk::PACK_SHRINK);
        column->pack_start(*Gtk::make_managed<PronunciationsList>(session, reader), Gtk::PACK_SHRINK);
        column->show_all();
        return column;
      });
  co_await showing;
}

}  // namespace tavro::ui::library
