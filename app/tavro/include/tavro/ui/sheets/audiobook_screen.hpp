#pragma once

#include <tavro/bloc/audiobook/audiobook_holder.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/services/file_service.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/radiobutton.h>

#include <map>
#include <memory>

// "/audiobook": the whole open book read into audio files. The author picks
// a format and a layout, then a folder; the run's progress, and then its
// outcome, show above the choices. The run belongs to the holder, so it
// goes on when the screen is left.
//
// Keys: "audiobook.screen", "audiobook.format.<mp3|opus|flac>",
// "audiobook.layout.<perChapter|single>", "audiobook.why", "audiobook.start",
// "audiobook.progress", "audiobook.detail", "audiobook.stop",
// "audiobook.outcome", "audiobook.error", "audiobook.clear".
namespace tavro::ui::sheets {

struct AudiobookScreenLinks {
  bloc::AudiobookHolder& audiobook;
  bloc::SettingsCubit& settings;
  services::FileService& files;
  platform::ui::Router& router;
  platform::Clock& clock;
};

class AudiobookScreen : public Gtk::Box {
 public:
  static constexpr const char* kIntroduction =
      "The whole book read aloud: its title and author, the front matter, every chapter, the back matter. The "
      "narrator reads, and each character with a voice of their own reads their lines.";

  explicit AudiobookScreen(AudiobookScreenLinks links);
  ~AudiobookScreen() override;

 private:
  void redraw();
  void redrawProgress(const bloc::AudiobookState& state);
  void redrawOutcome(const bloc::AudiobookState& state);
  void followRun(bool running);
  platform::Task<void> chooseAndStart();

  AudiobookScreenLinks links_;
  audio::AudiobookFormat format_ = audio::AudiobookFormat::mp3;
  audio::AudiobookLayout layout_ = audio::AudiobookLayout::perChapter;

  Gtk::Box progress_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::ProgressBar bar_;
  Gtk::Label step_;
  Gtk::Label detail_;
  Gtk::Button stop_{"Stop"};
  Gtk::Box outcome_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Label outcomeText_;
  Gtk::Label outcomeFolder_;
  Gtk::Label error_;
  Gtk::Button clear_{"Clear"};
  std::map<audio::AudiobookFormat, Gtk::RadioButton*> formats_;
  std::map<audio::AudiobookLayout, Gtk::RadioButton*> layouts_;
  Gtk::Label speed_;
  Gtk::Label why_;
  Gtk::Button start_{"Choose a folder and make it"};
  Gtk::Button engines_;  // to the voice engines, while none reads

  std::unique_ptr<platform::Timer> ticker_;
  std::vector<platform::Subscription> subscriptions_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::ui::sheets
