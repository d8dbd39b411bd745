#include "scrivener_sheet_parts.hpp"

#include <tavro/ui/shared/modal_sheet.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/image.h>

namespace tavro::ui::library {

namespace {

Gtk::Button* sourceRow(const char* icon, const std::string& title, const std::string& detail, const char* key) {
  auto* button = platform::ui::keyed(Gtk::make_managed<Gtk::Button>(), key);
  button->get_style_context()->add_class("flat");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row->pack_start(*Gtk::make_managed<Gtk::Image>(icon, Gtk::ICON_SIZE_LARGE_TOOLBAR), Gtk::PACK_SHRINK);
  auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  words->pack_start(*sheetText(title, "card-title"), Gtk::PACK_SHRINK);
  if (!detail.empty()) words->pack_start(*sheetText(detail, "muted"), Gtk::PACK_SHRINK);
  row->pack_start(*words, Gtk::PACK_EXPAND_WIDGET);
  button->add(*row);
  return button;
}

}  // namespace

platform::Task<std::optional<ScrivSourceKind>> showScrivenerSourceSheet(Gtk::Window& parent) {
  SheetOptions options;
  options.key = "scriv.source";
  return showModalSheet<ScrivSourceKind>(parent, options, [](SheetCloser<ScrivSourceKind> closer) -> Gtk::Widget* {
    auto* column = sheetColumn();
    column->pack_start(*sheetText(kCopyPromise, "muted"), Gtk::PACK_SHRINK);
    auto* folder = sourceRow("folder-open-symbolic", "Choose the .scriv folder", "", "scriv.source.folder");
    folder->signal_clicked().connect([closer] { closer.close(ScrivSourceKind::folder); });
    auto* zip = sourceRow("package-x-generic-symbolic", "Choose a zipped project (.zip)", "Such as a Scrivener backup",
                          "scriv.source.zip");
    zip->signal_clicked().connect([closer] { closer.close(ScrivSourceKind::zip); });
    column->pack_start(*folder, Gtk::PACK_SHRINK);
    column->pack_start(*zip, Gtk::PACK_SHRINK);
    column->show_all();
    return column;
  });
}

}  // namespace tavro::ui::library
