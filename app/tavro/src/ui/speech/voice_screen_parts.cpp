/*
 * Builds the small GTK widgets that the voice screen is put together from: notes, numbered steps,
 * framed text fields and candidate rows. The functions that return a widget return a managed one,
 * so the caller packs it into a container and does not delete it. Nothing is remembered between
 * calls: a row shows the look it was given, and a changed look needs a new row. clearBox empties a
 * box so that it can be filled again.
 */
#include "tavro/ui/speech/voice_screen_parts.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/markup.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/frame.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

namespace tavro::ui::speech {

using platform::ui::keyed;

Gtk::Label* voiceNote(const std::string& text, const std::string& key) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  // An empty key leaves the label unkeyed, while errorNote below passes its key on whatever it is.
  if (!key.empty()) keyed(label, key);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->get_style_context()->add_class("muted");
  label->get_style_context()->add_class("caption");
  return label;
}

Gtk::Label* errorNote(const std::string& text, const std::string& key) {
  auto* label = keyed(Gtk::make_managed<Gtk::Label>(text), key);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->get_style_context()->add_class("error");
  return label;
}

Gtk::Widget* voiceStep(int number, const std::string& text) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* badge = Gtk::make_managed<Gtk::Label>(std::to_string(number));
  badge->get_style_context()->add_class("step-badge");
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->get_style_context()->add_class("card-title");
  row->pack_start(*badge, Gtk::PACK_SHRINK);
  row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// The caller keeps field, which must not sit in another container yet, since a GTK widget has one
// parent at a time. An empty help string leaves out the note under the frame.
void makeFieldBlock(Gtk::Box& block, Gtk::TextView& field, const std::string& label, const std::string& help,
                    int lines) {
  block.pack_start(*voiceNote(label), Gtk::PACK_SHRINK);
  auto* frame = Gtk::make_managed<Gtk::Frame>();
  // A minimum height of 22 pixels a line, so 5 lines ask for 110; -1 sets no minimum width.
  field.set_size_request(-1, lines * 22);
  // Tab moves on to the next control; a voice's words hold no tabs.
  field.set_accepts_tab(false);
  field.set_left_margin(6);
  field.set_right_margin(6);
  field.set_top_margin(4);
  field.set_bottom_margin(4);
  frame->add(field);
  block.pack_start(*frame, Gtk::PACK_SHRINK);
  if (!help.empty()) block.pack_start(*voiceNote(help), Gtk::PACK_SHRINK);
}

void clearBox(Gtk::Box& box) {
  // get_children returns a separate list, so removing from the box does not upset the loop.
  for (Gtk::Widget* child : box.get_children()) box.remove(*child);
}

// look.key goes to the main button, and the other parts add a suffix to it: voice.take.2 also
// gives voice.take.2.row, voice.take.2.play and voice.take.2.title.
Gtk::Widget* voiceCandidateRow(CandidateRowLook look) {
  auto* row = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8), look.key + ".row");
  if (look.onStage) row->get_style_context()->add_class("selected");
  // An icon takes the place of the play button, so onPlay and playing have no effect on such a
  // row.
  if (!look.icon.empty()) {
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name(look.icon, Gtk::ICON_SIZE_BUTTON);
    icon->set_margin_start(8);
    icon->set_margin_end(8);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
  } else {
    auto* play = keyed(Gtk::make_managed<Gtk::Button>(), look.key + ".play");
    const char* tip = look.playing ? "Stop" : "Play its sample";
    play->set_image_from_icon_name(look.playing ? "media-playback-stop-symbolic" : "media-playback-start-symbolic",
                                   Gtk::ICON_SIZE_BUTTON);
    play->set_relief(Gtk::RELIEF_NONE);
    play->set_tooltip_text(tip);
    play->get_accessible()->set_name(tip);
    play->set_valign(Gtk::ALIGN_CENTER);
    // An empty callback is left unconnected; the button is drawn all the same.
    if (look.onPlay) play->signal_clicked().connect(look.onPlay);
    row->pack_start(*play, Gtk::PACK_SHRINK);
  }
  auto* tap = keyed(Gtk::make_managed<Gtk::Button>(), look.key);
  tap->set_relief(Gtk::RELIEF_NONE);
  platform::ui::setAccessibleName(*tap, look.title);
  auto* inside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* title = keyed(Gtk::make_managed<Gtk::Label>(), look.key + ".title");
  // The title is set as markup to allow the bold form, so a name such as Salt & Rust has to be
  // escaped first, or Pango could not parse it.
  const std::string escaped = Glib::Markup::escape_text(look.title);
  title->set_markup(look.onStage ? "<b>" + escaped + "</b>" : escaped);
  title->set_xalign(0);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  lines->pack_start(*title, Gtk::PACK_SHRINK);
  if (!look.subtitle.empty()) {
    auto* subtitle = voiceNote(look.subtitle, look.key + ".subtitle");
    subtitle->set_lines(2);
    subtitle->set_ellipsize(Pango::ELLIPSIZE_END);
    lines->pack_start(*subtitle, Gtk::PACK_SHRINK);
  }
  inside->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
  if (look.onStage) inside->pack_start(*voiceNote("On stage", look.key + ".onStage"), Gtk::PACK_SHRINK);
  tap->add(*inside);
  if (look.onTap) tap->signal_clicked().connect(look.onTap);
  row->pack_start(*tap, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

}  // namespace tavro::ui::speech
