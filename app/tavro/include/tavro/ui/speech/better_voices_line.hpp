#pragma once

#include <tavro/bloc/speech/speech_here.hpp>
#include <tavro/ui/shared/redraw_soon.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One line in the read-aloud bar: when a better reading engine could be
// downloaded for this computer it offers it with its size, shows the
// download's progress with a way to cancel it, and afterwards says which
// engine now reads.
namespace tavro::ui::speech {

class BetterVoicesLine : public Gtk::Box {
 public:
  explicit BetterVoicesLine(bloc::SpeechSources sources);
  ~BetterVoicesLine() override;

 private:
  void redraw();

  bloc::SpeechSources sources_;
  // The engine asked for from this line, for as long as the line lives.
  std::optional<std::string> asked_;
  std::vector<platform::Subscription> watching_;
  RedrawSoon redrawSoon_{[this] { redraw(); }};
};

}  // namespace tavro::ui::speech
