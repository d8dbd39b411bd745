/*
 * Draws the switch row for pre-rendering and keeps its subtitle and switch in step with the
 * settings and the renderer. A tap writes the setting, and a report from either stream makes
 * render() read both states afresh. The pointers to the subtitle and the switch must be set before
 * the first render().
 */
#include "tavro/ui/speech/prerender_tile.hpp"

#include "tavro/ui/settings/settings_rows.hpp"

#include <tavro_platform/async/task.hpp>

#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>

namespace tavro::ui::speech {

PrerenderTile::PrerenderTile(PrerenderTileLinks links) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)) {
  auto row = settings::switchRow("speech.prerender", "Pre-render audio", kOffText,
                                 [this](bool on) { platform::detach(links_.settings.setPrerenderAudio(on)); });
  auto* icon = Gtk::make_managed<Gtk::Image>("audio-x-generic-symbolic", Gtk::ICON_SIZE_BUTTON);
  row.box->pack_start(*icon, Gtk::PACK_SHRINK);
  // The row comes with its contents already packed, so the icon is added last and then moved to
  // the front.
  row.box->reorder_child(*icon, 0);
  subtitle_ = row.subtitle;
  control_ = row.control;
  pack_start(*row.box, Gtk::PACK_SHRINK);
  show_all();
  render();
  subscriptions_.push_back(links_.settings.stream().listen([this](const services::AppSettings&) { render(); }));
  subscriptions_.push_back(links_.renderer.stream().listen([this](const bloc::PrerenderState&) { render(); }));
}

// The first case that holds wins: a reason hides everything else, off hides the renderer's
// progress, and waiting hides the scene. With the scene "Harbour", 3 done and 12 in total, the
// line reads: Voicing “Harbour”: 3 of 12.
void PrerenderTile::render() {
  const std::optional<std::string> reason = links_.unavailable ? links_.unavailable() : std::nullopt;
  const bool on = links_.settings.state().prerenderAudio;
  const bloc::PrerenderState& state = links_.renderer.state();
  std::string text;
  if (reason) {
    text = *reason;
  } else if (!on) {
    text = kOffText;
  } else if (state.waiting) {
    text = kWaitingText;
  } else if (state.scene) {
    text = "Voicing \u201c" + *state.scene + "\u201d: " + std::to_string(state.done) + " of " +
           std::to_string(state.total) + ".";
  } else {
    text = kOnText;
  }
  subtitle_->set_text(text);
  // A reason shows the switch off and greyed out even while the stored setting is on.
  settings::setQuietly(*control_, on && !reason);
  control_->set_sensitive(!reason);
}

}  // namespace tavro::ui::speech
