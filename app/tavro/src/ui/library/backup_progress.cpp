#include "tavro/ui/library/backup_progress.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>

namespace tavro::ui::library {

BackupProgress::BackupProgress(bloc::BackupCubit& backup) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
  platform::ui::setKey(*this, "backup.progress");
  get_style_context()->add_class("write-band");
  bar_.set_valign(Gtk::ALIGN_CENTER);
  bar_.set_show_text(true);
  pack_start(bar_, Gtk::PACK_EXPAND_WIDGET);
  auto* stop = platform::ui::keyed(Gtk::make_managed<Gtk::Button>("Stop"), "backup.stop");
  stop->get_style_context()->add_class("outlined");
  stop->signal_clicked().connect([&backup] { backup.cancel(); });
  pack_start(*stop, Gtk::PACK_SHRINK);
  show_all_children();
  set_no_show_all(true);
  show(backup.state());
  states_ = backup.stream().listen([this](const bloc::BackupState& state) { show(state); });
}

void BackupProgress::show(const bloc::BackupState& state) {
  const bool working = state.status == bloc::BackupStatus::working;
  set_visible(working);
  if (!working) return;
  bar_.set_fraction(state.progress);
  bar_.set_text(state.progress > 0 ? std::to_string(static_cast<int>(state.progress * 100)) + " %" : "Working…");
}

ImportProgress::ImportProgress(bloc::ImportCubit& imports) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
  platform::ui::setKey(*this, "import.progress");
  get_style_context()->add_class("write-band");
  bar_.set_valign(Gtk::ALIGN_CENTER);
  bar_.set_show_text(true);
  platform::ui::setKey(bar_, "import.bar");
  pack_start(bar_, Gtk::PACK_EXPAND_WIDGET);
  auto* cancel = platform::ui::keyed(Gtk::make_managed<Gtk::Button>("Cancel"), "import.cancel");
  cancel->get_style_context()->add_class("outlined");
  cancel->signal_clicked().connect([&imports] { imports.cancel(); });
  pack_start(*cancel, Gtk::PACK_SHRINK);
  show_all_children();
  set_no_show_all(true);
  show(imports.state());
  states_ = imports.stream().listen([this](const bloc::ImportState& state) { show(state); });
}

void ImportProgress::show(const bloc::ImportState& state) {
  set_visible(state.importing);
  if (!state.importing) return;
  bar_.set_fraction(state.progress);
  bar_.set_text("Importing… " + std::to_string(static_cast<int>(state.progress * 100)) + " %");
}

}  // namespace tavro::ui::library
