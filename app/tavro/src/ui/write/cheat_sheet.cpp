#include "tavro/ui/write/cheat_sheet.hpp"

#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/shared/sparkle.hpp"
#include "tavro/ui/write/voice_texts.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/box.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

namespace tavro::ui::write {

using platform::ui::keyed;

namespace {

const char* cardName(voice::CheatCard kind) {
  switch (kind) {
    case voice::CheatCard::write: return "write";
    case voice::CheatCard::fix: return "fix";
    case voice::CheatCard::change: return "change";
    case voice::CheatCard::control: return "control";
    case voice::CheatCard::ai: return "ai";
  }
  return "card";
}

Gtk::Widget* cardOf(const voice::CheatSheetEntry& entry) {
  auto* card = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6),
                     std::string("cheatSheet.") + cardName(entry.kind));
  card->get_style_context()->add_class("card");
  const bool ai = entry.kind == voice::CheatCard::ai;
  auto* title = Gtk::make_managed<Gtk::Label>(platform::toUtf8(entry.title));
  title->set_xalign(0);
  title->get_style_context()->add_class(ai ? "cheat-title-ai" : "cheat-title");
  if (ai) {
    card->pack_start(*sparkleRow(*title, platform::toUtf8(entry.title)), Gtk::PACK_SHRINK);
  } else {
    card->pack_start(*title, Gtk::PACK_SHRINK);
  }
  auto* lines = Gtk::make_managed<Gtk::Grid>();
  lines->set_column_homogeneous(false);
  lines->set_column_spacing(12);
  lines->set_row_spacing(4);
  // A grid lists its children to assistive tools last attached first: the
  // lines go in from the bottom, each meaning before its phrase, so that they
  // are read as the screen shows them.
  for (int row = static_cast<int>(entry.lines.size()); row-- > 0;) {
    const voice::CheatLine& line = entry.lines[static_cast<std::size_t>(row)];
    auto* say = Gtk::make_managed<Gtk::Label>(platform::toUtf8(line.say));
    say->get_style_context()->add_class("cheat-say");
    auto* does = Gtk::make_managed<Gtk::Label>(platform::toUtf8(line.description));
    does->get_style_context()->add_class("muted");
    does->get_style_context()->add_class("cheat-does");
    for (Gtk::Label* label : {say, does}) {
      label->set_xalign(0);
      label->set_line_wrap(true);
      label->set_hexpand(true);
    }
    // What to say takes five ninths of the width, what it does four.
    say->set_width_chars(25);
    does->set_width_chars(20);
    lines->attach(*does, 1, row);
    lines->attach(*say, 0, row);
  }
  card->pack_start(*lines, Gtk::PACK_SHRINK);
  return card;
}

}  // namespace

platform::Task<void> showCheatSheet(Gtk::Widget& caller, bloc::SettingsCubit& settings, bool script) {
  auto* parent = dynamic_cast<Gtk::Window*>(caller.get_toplevel());
  if (!parent) co_return;
  const std::vector<voice::CheatSheetEntry> cards = cheatSheetCards(settings.state(), script);
  SheetOptions options;
  options.key = "cheatSheet";
  options.tall = true;
  options.openFraction = 0.6;
  options.maxFraction = 0.95;
  platform::Task<std::optional<bool>> showing = showModalSheet<bool>(*parent, options, [&](SheetCloser<bool>) {
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    content->set_margin_start(16);
    content->set_margin_end(16);
    content->set_margin_bottom(16);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_markup("<span font_family='Literata' size='22pt' weight='bold'>What you can say</span>");
    title->set_xalign(0);
    content->pack_start(*title, Gtk::PACK_SHRINK);
    auto* punctuation = Gtk::make_managed<Gtk::Label>(
        "Spoken punctuation works anywhere: comma, period, question mark, quote, unquote, dash…");
    punctuation->set_xalign(0);
    punctuation->set_line_wrap(true);
    content->pack_start(*punctuation, Gtk::PACK_SHRINK);
    for (const auto& card : cards) content->pack_start(*cardOf(card), Gtk::PACK_SHRINK);
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->set_vexpand(true);
    scroll->add(*content);
    scroll->show_all();
    return scroll;
  });
  co_await showing;
}

}  // namespace tavro::ui::write
