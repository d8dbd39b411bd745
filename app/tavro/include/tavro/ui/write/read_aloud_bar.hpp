#pragma once

#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/read_aloud_holder.hpp>
#include <tavro/bloc/speech/speech_here.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/scale.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <optional>
#include <string>

// The player under the write screen's header while the document is read
// aloud: stop, how far the reading has come, who speaks, and the speed;
// under them, where the voices are known, the better-voices line.
namespace tavro::ui::write {

// The speed as the bar shows it: one decimal and "×".
std::string speedText(double rate);

class ReadAloudBar : public Gtk::Box {
 public:
  ReadAloudBar(bloc::ReadAloudHolder& reading, bloc::SettingsCubit& settings, bloc::EditorBloc& editor,
               bloc::PlanNotesCubit& planNotes, std::optional<bloc::SpeechSources> speech = std::nullopt);

 private:
  void onState(const bloc::ReadAloudState& state);
  Gtk::Widget* buildSpeedEntry();

  bloc::ReadAloudHolder& reading_;
  bloc::SettingsCubit& settings_;
  bloc::EditorBloc& editor_;
  bloc::PlanNotesCubit& planNotes_;
  Gtk::Stack indicator_;
  Gtk::Spinner waiting_;
  Gtk::Label progress_;
  Gtk::Button speaker_;
  Gtk::MenuButton speed_;
  Gtk::Label speedLabel_;
  Gtk::Popover speedMenu_;
  Gtk::Label speedValue_;
  Gtk::Scale slider_;
  bool syncing_ = false;
  platform::Subscription states_;
};

}  // namespace tavro::ui::write
