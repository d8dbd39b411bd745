/*
 * Shows the progress of a running backup or import as a band with a bar and a stop button. The
 * shared band does the layout and hides itself while nothing runs; the two kinds translate their
 * cubit's state into a fraction and a text. Both draw the current state first and then follow the
 * stream.
 */
#include "tavro/ui/library/backup_progress.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>

namespace tavro::ui::library {

ProgressBand::ProgressBand(const std::string& key, const std::string& stopLabel, const std::string& stopKey,
                           std::function<void()> stop)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
  platform::ui::setKey(*this, key);
  get_style_context()->add_class("write-band");
  bar_.set_valign(Gtk::ALIGN_CENTER);
  bar_.set_show_text(true);
  pack_start(bar_, Gtk::PACK_EXPAND_WIDGET);
  auto* button = platform::ui::keyed(Gtk::make_managed<Gtk::Button>(stopLabel), stopKey);
  button->get_style_context()->add_class("outlined");
  button->signal_clicked().connect(std::move(stop));
  pack_start(*button, Gtk::PACK_SHRINK);
  show_all_children();
  // Keeps a parent's show_all() from revealing an idle band; showProgress decides its visibility.
  set_no_show_all(true);
}

void ProgressBand::showProgress(bool working, double fraction, const std::string& text) {
  set_visible(working);
  // The bar keeps its last fraction and text while the band is hidden.
  if (!working) return;
  bar_.set_fraction(fraction);
  bar_.set_text(text);
}

BackupProgress::BackupProgress(bloc::BackupCubit& backup)
    : ProgressBand("backup.progress", "Stop", "backup.stop", [&backup] { backup.cancel(); }) {
  show(backup.state());
  states_ = backup.stream().listen([this](const bloc::BackupState& state) { show(state); });
}

void BackupProgress::show(const bloc::BackupState& state) {
  // The cast drops decimals: 0.426 reads "42 %". At exactly 0 the text is "Working…" instead.
  showProgress(state.status == bloc::BackupStatus::working, state.progress,
               state.progress > 0 ? std::to_string(static_cast<int>(state.progress * 100)) + " %" : "Working…");
}

ImportProgress::ImportProgress(bloc::ImportCubit& imports)
    : ProgressBand("import.progress", "Cancel", "import.cancel", [&imports] { imports.cancel(); }) {
  platform::ui::setKey(bar_, "import.bar");
  show(imports.state());
  states_ = imports.stream().listen([this](const bloc::ImportState& state) { show(state); });
}

void ImportProgress::show(const bloc::ImportState& state) {
  // Unlike the backup, an import at 0 already shows its number, "Importing… 0 %".
  showProgress(state.importing, state.progress,
               "Importing… " + std::to_string(static_cast<int>(state.progress * 100)) + " %");
}

}  // namespace tavro::ui::library
