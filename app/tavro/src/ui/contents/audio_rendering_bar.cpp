/*
 * Shows how the background rendering of audio is getting on, in a line of text with buttons to
 * start now, pause or resume, and render everything again. Clicks go to the rendering object, and
 * its state stream and the settings stream both lead to redraw, which reads the current state
 * afresh. Rendering again passes through a menu and a confirmation, each of which may outlive the
 * bar, so alive_ is checked after those waits.
 */
#include "tavro/ui/contents/audio_rendering_bar.hpp"

#include "tavro/ui/shared/confirm_dialog.hpp"
#include "tavro/ui/shared/keyed_menu.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/image.h>
#include <gtkmm/window.h>

#include <algorithm>

namespace tavro::ui::contents {

using platform::ui::keyed;

namespace {

constexpr const char* kAgainTitle = "Render everything again?";
constexpr const char* kAgainText =
    "All the rendered audio in this project is deleted and made again from the start, in the background. "
    "Performances you chose are lost. This can\u2019t be undone.";

// At most two lines, cut with an ellipsis.
void twoLines(Gtk::Label& label) {
  label.set_xalign(0);
  label.set_line_wrap(true);
  label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label.set_lines(2);
  label.set_ellipsize(Pango::ELLIPSIZE_END);
}

// The button shows only an icon, so its label serves both as the tooltip and as the name a screen
// reader speaks.
void iconButton(Gtk::Button& button, const std::string& key, const char* icon, const std::string& label) {
  keyed(&button, key);
  button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  button.set_tooltip_text(label);
  button.get_accessible()->set_name(label);
  button.set_relief(Gtk::RELIEF_NONE);
  button.set_valign(Gtk::ALIGN_CENTER);
}

}  // namespace

// Picks the first case that holds: paused, then waiting, then voicing a scene, then a count of
// scenes. Paused comes first because a scene may still be set while the current bit finishes, and
// it must then read as pausing, not voicing.
std::string renderingStatus(const bloc::PrerenderState& state) {
  const std::string prefix = "Audio rendering: ";
  if (state.paused) {
    if (!state.scene) return prefix + "paused.";
    return prefix + "pausing after this bit of \u201C" + *state.scene + "\u201D\u2026";
  }
  if (state.waiting) return prefix + "waiting while you listen.";
  if (state.scene) {
    return prefix + "voicing \u201C" + *state.scene + "\u201D, " + std::to_string(state.done) + " of " +
           std::to_string(state.total) + ".";
  }
  // Scenes with nothing to voice are left out of both counts. With done and total of 0/0, 4/4 and
  // 1/3, the text says 1 of 2 scenes ready.
  const auto withWork =
      std::count_if(state.scenes.begin(), state.scenes.end(), [](const auto& scene) { return scene.second.total > 0; });
  // Covers an empty list of scenes as well as one where no scene has work yet, so "0 of 0" is
  // never shown.
  if (withWork == 0) return prefix + "starts once you stop writing.";
  const auto ready = std::count_if(state.scenes.begin(), state.scenes.end(), [](const auto& scene) {
    return scene.second.total > 0 && scene.second.done == scene.second.total;
  });
  return prefix + std::to_string(ready) + " of " + std::to_string(withWork) + " scenes ready.";
}

AudioRenderingBar::AudioRenderingBar(bloc::BackgroundRendering& rendering, bloc::SettingsCubit& settings)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), rendering_(rendering), settings_(settings) {
  platform::ui::setKey(*this, "contents.audio");
  set_margin_start(12);
  set_margin_end(8);
  set_margin_top(4);
  set_margin_bottom(4);
  twoLines(*keyed(&status_, "contents.audio.status"));
  status_.get_style_context()->add_class("dim-label");
  twoLines(*keyed(&problem_, "contents.audio.problem"));
  problem_.get_style_context()->add_class("error");
  texts_.pack_start(status_, Gtk::PACK_SHRINK);
  texts_.pack_start(problem_, Gtk::PACK_SHRINK);
  texts_.set_valign(Gtk::ALIGN_CENTER);
  pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);

  iconButton(startNow_, "contents.audio.startNow", "media-seek-forward-symbolic", "Start voicing now");
  startNow_.signal_clicked().connect([this] { rendering_.startNow(); });
  iconButton(menu_, "contents.audio.menu", "view-more-symbolic", "More");
  menu_.signal_clicked().connect([this] { platform::detach(openMenu()); });
  iconButton(toggle_, "contents.audio.toggle", "media-playback-pause-symbolic", "Pause voicing");
  // The state is read at the moment of the click, so one handler serves both meanings of the
  // button.
  toggle_.signal_clicked().connect([this] {
    if (rendering_.renderState().paused) {
      rendering_.resume();
    } else {
      rendering_.pause();
    }
  });
  pack_start(startNow_, Gtk::PACK_SHRINK);
  pack_start(menu_, Gtk::PACK_SHRINK);
  pack_start(toggle_, Gtk::PACK_SHRINK);
  // The children are shown first, then the bar is shut off from show_all. The other way round this
  // call would do nothing; without the second line, a parent's show_all would bring back a bar
  // that redraw had hidden.
  show_all();
  set_no_show_all(true);

  subscriptions_.push_back(rendering_.renderStates().listen([this](const bloc::PrerenderState&) { redraw(); }));
  subscriptions_.push_back(settings_.stream().listen([this](const services::AppSettings&) { redraw(); }));
  // Sets the first contents and visibility, without waiting for either stream to send something.
  redraw();
}

AudioRenderingBar::~AudioRenderingBar() { *alive_ = false; }

// The bar is seen only when the setting is on and rendering is available. While hidden it skips
// the rest, so its texts may be old, but the redraw that shows it again also refreshes them.
void AudioRenderingBar::redraw() {
  const bool shown = settings_.state().prerenderAudio && !rendering_.unavailable();
  set_visible(shown);
  if (!shown) return;
  const bloc::PrerenderState& state = rendering_.renderState();
  status_.set_text(renderingStatus(state));
  problem_.set_visible(state.problem.has_value());
  problem_.set_text(state.problem ? "Some lines couldn\u2019t be made: " + *state.problem : "");
  startNow_.set_visible(rendering_.canStartNow());
  // The label and icon name what a click will do, not the present state: a paused rendering offers
  // "Resume voicing".
  const char* label = state.paused ? "Resume voicing" : "Pause voicing";
  toggle_.set_image_from_icon_name(state.paused ? "media-playback-start-symbolic" : "media-playback-pause-symbolic",
                                   Gtk::ICON_SIZE_BUTTON);
  toggle_.set_tooltip_text(label);
  toggle_.get_accessible()->set_name(label);
}

// Waits for a choice from the menu. The coroutine keeps its own copy of the flag, since the bar
// may be destroyed while the menu is open and its members could then not be read.
platform::Task<void> AudioRenderingBar::openMenu() {
  auto alive = alive_;
  platform::Task<std::optional<std::string>> choosing = showKeyedMenu(
      menu_, {MenuEntry{"contents.audio.again", "Render everything again\u2026", ""}}, MenuPlacement::atWidget());
  const std::optional<std::string> chosen = co_await choosing;
  // A menu closed without a choice gives an empty optional, which differs from the key and so ends
  // here too.
  if (!*alive || chosen != "contents.audio.again") co_return;
  platform::Task<void> again = renderAgain();
  co_await again;
}

// Asks before deleting, as the chosen performances cannot be brought back. Outside a window there
// is nothing to attach the question to, and nothing is deleted.
platform::Task<void> AudioRenderingBar::renderAgain() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) co_return;
  auto alive = alive_;
  platform::Task<bool> asking = confirmDialog(*window, ConfirmOptions{.key = "contents.audio.again.confirm",
                                                                      .title = kAgainTitle,
                                                                      .text = kAgainText,
                                                                      .confirmLabel = "Delete and render again",
                                                                      .confirmKey = "contents.audio.again.yes",
                                                                      .destructive = true});
  const bool yes = co_await asking;
  // rendering_ is reached through this bar, so even a yes is dropped if the bar went away while
  // the question was open.
  if (!yes || !*alive) co_return;
  platform::Task<void> clearing = rendering_.clearAll();
  co_await clearing;
}

}  // namespace tavro::ui::contents
