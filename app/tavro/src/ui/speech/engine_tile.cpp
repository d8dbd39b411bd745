/*
 * Builds one row for a speech engine: an optional radio mark, a semibold title over a muted
 * subtitle, and an optional widget at the trailing end. The constructor does nearly all the work
 * and keeps only the subtitle label, which subtitle() reads back. Whether the engine can run is
 * settled once from its state, and that one answer decides both the muted look and whether a tap
 * is taken.
 */
#include "tavro/ui/speech/engine_tile.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

namespace tavro::ui::speech {

using platform::ui::keyed;

// A note is joined on with a middle dot: "Ready" with the note "in use elsewhere" gives "Ready ·
// in use elsewhere".
std::string engineTileSubtitle(const audio::EngineInfo& engine, bool inUse, const std::optional<std::string>& note) {
  std::string text = engine.subtitle(inUse);
  if (note) text += " \u00B7 " + *note;
  return text;
}

EngineTile::EngineTile(EngineTileOptions options)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), enabled_(options.engine.state != audio::EngineState::cantRun) {
  const std::string key = "engine." + options.engine.id;
  platform::ui::setKey(*this, key);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // An unset choice leaves the mark out; false still draws one, as an empty circle.
  if (options.selected) {
    auto* mark = keyed(Gtk::make_managed<Gtk::Image>(), key + ".mark");
    mark->set_from_icon_name(*options.selected ? "radio-checked-symbolic" : "radio-symbolic", Gtk::ICON_SIZE_BUTTON);
    mark->get_accessible()->set_description(*options.selected ? "chosen" : "not chosen");
    if (!enabled_) mark->get_style_context()->add_class("muted");
    content->pack_start(*mark, Gtk::PACK_SHRINK);
  }
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* title = keyed(Gtk::make_managed<Gtk::Label>(options.engine.label), key + ".title");
  title->set_xalign(0);
  title->set_line_wrap(true);
  makeSemiBold(*title);
  if (!enabled_) title->get_style_context()->add_class("muted");
  subtitle_ = keyed(Gtk::make_managed<Gtk::Label>(engineTileSubtitle(options.engine, options.inUse, options.note)),
                    key + ".subtitle");
  subtitle_->set_xalign(0);
  subtitle_->set_line_wrap(true);
  subtitle_->get_style_context()->add_class("muted");
  lines->pack_start(*title, Gtk::PACK_SHRINK);
  lines->pack_start(*subtitle_, Gtk::PACK_SHRINK);
  content->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);

  if (options.onTap) {
    // A flat button, so the keyboard reaches and chooses the row.
    auto* tap = keyed(Gtk::make_managed<Gtk::Button>(), key + ".tap");
    tap->set_relief(Gtk::RELIEF_NONE);
    tap->add(*content);
    // The button holds a box instead of a text of its own, so it needs a name for screen readers.
    tap->get_accessible()->set_name(options.engine.oneLine());
    tap->set_sensitive(enabled_);
    // The handler is moved out here, so nothing below may test or call it.
    if (enabled_) tap->signal_clicked().connect(std::move(options.onTap));
    pack_start(*tap, Gtk::PACK_EXPAND_WIDGET);
  } else {
    content->set_margin_start(8);
    pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  }
  if (options.trailing) {
    options.trailing->set_valign(Gtk::ALIGN_CENTER);
    pack_end(*options.trailing, Gtk::PACK_SHRINK);
  }
  show_all();
}

std::string EngineTile::subtitle() const { return subtitle_->get_text(); }

// Replaces any attributes the label had. No start or end index is set, so the weight covers the
// whole text, also after it changes.
void makeSemiBold(Gtk::Label& label) {
  Pango::AttrList attributes;
  auto weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_SEMIBOLD);
  attributes.insert(weight);
  label.set_attributes(attributes);
}

}  // namespace tavro::ui::speech
