#pragma once

#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/read_aloud_holder.hpp>
#include <tavro/bloc/speech/speech_here.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/ui/write/widget_watch.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/revealer.h>
#include <gtkmm/scale.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>
#include <gtkmm/togglebutton.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The player under the write screen's header while the document is read
// aloud: stop, how far the reading has come, who speaks, and the speed;
// under them, where the voices are known, the better-voices line. The
// speed button opens the speed entry in a row of the bar under it (not a
// pop-over, whose coming and going re-lays the window out alone): the
// slider takes the keyboard; Escape or the button closes it and gives the
// keyboard back where it was; the keyboard going elsewhere or the bar hiding
// closes it too.
namespace tavro::ui::write {

// The speed as the bar shows it: one decimal and "×".
std::string speedText(double rate);

class ReadAloudBar : public Gtk::Box {
 public:
  ReadAloudBar(bloc::ReadAloudHolder& reading, bloc::SettingsCubit& settings, bloc::EditorBloc& editor,
               bloc::PlanNotesCubit& planNotes, std::optional<bloc::SpeechSources> speech = std::nullopt);
  ~ReadAloudBar() override;

 private:
  void onState(const bloc::ReadAloudState& state);
  Gtk::Widget* buildSpeedEntry();
  void openSpeed();
  void closeSpeed(bool keyboardBack);

  bloc::ReadAloudHolder& reading_;
  bloc::SettingsCubit& settings_;
  bloc::EditorBloc& editor_;
  bloc::PlanNotesCubit& planNotes_;
  Gtk::Stack indicator_;
  Gtk::Spinner waiting_;
  Gtk::Label progress_;
  Gtk::Button speaker_;
  Gtk::Label speakerName_;
  Gtk::ToggleButton speed_;
  Gtk::Label speedLabel_;
  Gtk::Revealer speedRow_;
  std::vector<sigc::connection> speedClosers_;
  std::unique_ptr<WidgetWatch> keyboardBefore_;  // where the keyboard was when the speed opened
  Gtk::Label speedValue_;
  Gtk::Scale slider_;
  bool syncing_ = false;
  platform::Subscription states_;
};

}  // namespace tavro::ui::write
