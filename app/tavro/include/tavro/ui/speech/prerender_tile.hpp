#pragma once

#include <tavro/bloc/audio/audio_prerenderer.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/state/state_holder.hpp>

#include <gtkmm/box.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Label;
class Switch;
}  // namespace Gtk

// The background pre-rendering switch of the read-aloud settings: what the
// renderer is doing now, or why it cannot run here, in which case the
// switch is off and cannot be turned on.
namespace tavro::ui::speech {

struct PrerenderTileLinks {
  bloc::SettingsCubit& settings;
  const platform::StateHolder<bloc::PrerenderState>& renderer;
  // Why pre-rendering cannot run here, or none.
  std::function<std::optional<std::string>()> unavailable;
};

class PrerenderTile final : public Gtk::Box {
 public:
  static constexpr const char* kOffText =
      "Voice each scene in the background once you stop changing it, so it plays at once, gapless, with whole "
      "paragraphs read together. Kept in the project (about 15 MB an hour).";
  static constexpr const char* kWaitingText = "Waiting while you listen.";
  static constexpr const char* kOnText = "On. Scenes are voiced a few minutes after you stop changing them.";

  explicit PrerenderTile(PrerenderTileLinks links);

 private:
  void render();

  PrerenderTileLinks links_;
  Gtk::Label* subtitle_ = nullptr;
  Gtk::Switch* control_ = nullptr;
  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace tavro::ui::speech
