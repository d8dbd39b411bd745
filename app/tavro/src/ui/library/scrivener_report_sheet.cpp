#include "scrivener_sheet_parts.hpp"

#include <tavro/ui/library/scrivener_import.hpp>
#include <tavro/ui/library/scrivener_report_lines.hpp>
#include <tavro/ui/shared/modal_sheet.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/expander.h>
#include <gtkmm/image.h>

namespace tavro::ui::library {

namespace {

Gtk::Box* lineRow(const ScrivReportLine& line) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* icon = Gtk::make_managed<Gtk::Image>(line.icon, Gtk::ICON_SIZE_BUTTON);
  icon->set_valign(Gtk::ALIGN_START);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->pack_start(*sheetText(line.text), Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// One entry per note, the first ones only, then how many more there are.
Gtk::Box* noteEntries(const std::vector<scriv::ImportNote>& notes) {
  auto* entries = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  entries->set_margin_start(28);
  for (std::size_t i = 0; i < notes.size() && i < kShownNotes; ++i) {
    auto* entry = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    entry->pack_start(*sheetText(notes[i].title), Gtk::PACK_SHRINK);
    entry->pack_start(*sheetText(noteDetail(notes[i]), "muted"), Gtk::PACK_SHRINK);
    entries->pack_start(*entry, Gtk::PACK_SHRINK);
  }
  if (auto more = moreNotes(notes.size())) entries->pack_start(*sheetText(*more, "muted"), Gtk::PACK_SHRINK);
  return entries;
}

Gtk::Widget* reportLine(const ScrivReportLine& line) {
  if (line.notes.empty()) return platform::ui::keyed(lineRow(line), line.key);
  auto* expander = platform::ui::keyed(Gtk::make_managed<Gtk::Expander>(), line.key);
  expander->set_label_widget(*lineRow(line));
  expander->add(*noteEntries(line.notes));
  return expander;
}

}  // namespace

platform::Task<void> showScrivenerReportSheet(Gtk::Window& parent, scriv::ScrivImportReport report) {
  SheetOptions options;
  options.key = "scriv.report";
  options.tall = true;
  options.openFraction = 0.6;
  options.maxFraction = 0.85;
  platform::Task<std::optional<bool>> showing =
      showModalSheet<bool>(parent, options, [report = std::move(report)](SheetCloser<bool> closer) -> Gtk::Widget* {
        auto* column = sheetColumn();
        column->pack_start(
            *sheetText("Imported “" + platform::shownInSentence(report.projectTitle) + "”", "app-bar-title"),
            Gtk::PACK_SHRINK);
        column->pack_start(*sheetText("A copy: your Scrivener project wasn’t changed.", "muted"), Gtk::PACK_SHRINK);
        for (const ScrivReportLine& line : scrivenerReportLines(report)) {
          column->pack_start(*reportLine(line), Gtk::PACK_SHRINK);
        }
        auto* done = platform::ui::keyed(Gtk::make_managed<Gtk::Button>("Done"), "scriv.report.done");
        done->get_style_context()->add_class("filled");
        done->set_halign(Gtk::ALIGN_END);
        done->signal_clicked().connect([closer] { closer.close(true); });
        column->pack_start(*done, Gtk::PACK_SHRINK);
        column->show_all();
        return column;
      });
  co_await showing;
}

}  // namespace tavro::ui::library
