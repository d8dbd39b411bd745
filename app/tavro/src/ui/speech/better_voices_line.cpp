/*
 * Offers a better reading engine on one line with a button, then follows its download and names
 * the engine now reading. Each redraw empties the box and fills it from the current speech state,
 * or leaves it empty when there is nothing to offer. asked_, set when the offer is taken, ties a
 * later download, success or error to this line.
 */
#include "tavro/ui/speech/better_voices_line.hpp"

#include "tavro/ui/speech/voice_screen_parts.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <cmath>

namespace tavro::ui::speech {

using platform::ui::keyed;

BetterVoicesLine::BetterVoicesLine(bloc::SpeechSources sources)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), sources_(sources) {
  platform::ui::setKey(*this, "readAloud.better");
  watching_ = bloc::watchSpeech(sources_, [this] { redrawSoon_(); });
  redraw();
}

BetterVoicesLine::~BetterVoicesLine() = default;

void BetterVoicesLine::redraw() {
  clearBox(*this);
  const bloc::SpeechHere here = bloc::speechHere(sources_);
  const bloc::VoicesState& voices = sources_.voices.state();
  const std::string inUse = here.readChosen.value_or(here.readAutomatic);
  auto line = [this](const std::string& text, const std::string& key) {
    auto* label = keyed(voiceNote(text), key);
    label->get_style_context()->remove_class("caption");
    pack_start(*label, Gtk::PACK_SHRINK);
  };
  auto button = [this](const std::string& label, const std::string& key) {
    auto* made = keyed(Gtk::make_managed<Gtk::Button>(label), key);
    made->set_relief(Gtk::RELIEF_NONE);
    pack_start(*made, Gtk::PACK_SHRINK);
    return made;
  };
  if (const std::optional<audio::EngineInfo> asked = here.engine(asked_)) {
    // The first test is needed: with no download going on and an engine that has no pack, two
    // empty values would compare equal.
    if (voices.downloading && voices.downloading == asked->pack) {
      // Rounded down, so 0.996 shows as 99% and 100% waits for the full download.
      const int percent = static_cast<int>(std::floor(voices.progress * 100));
      line("Getting better voices: " + std::to_string(percent) + "%. Reading carries on.", "readAloud.better.progress");
      button("Cancel", "readAloud.better.cancel")->signal_clicked().connect([this] {
        sources_.voices.cancelDownload();
      });
      show_all();
      return;
    }
    // An asked engine that is not ready, as after a cancelled download, falls through to the offer
    // below.
    const bool ready = asked->state == audio::EngineState::builtIn || asked->state == audio::EngineState::installed ||
                       asked->state == audio::EngineState::keyAdded;
    if (ready) {
      const std::optional<audio::EngineInfo> reading = here.engine(inUse);
      line("Now reading with " + (reading ? reading->oneLine() : asked->oneLine()), "readAloud.better.now");
      show_all();
      return;
    }
  }
  // A reader who has chosen an engine gets no offer, nor does anyone while another pack is
  // downloading.
  if (here.readChosen || voices.downloading) return;
  const std::optional<audio::EngineInfo> better = audio::betterReadEngine(here.engines, inUse, sources_.studio);
  if (!better || !better->pack) return;
  // An error changes the wording only if the engine on offer is the one last asked for here.
  const bool failedHere = voices.error && asked_ == better->id;
  line(failedHere ? "The download didn\u2019t finish. Check your connection." : "Better voices for this computer:",
       "readAloud.better.offer");
  button("Get (" + audio::engineSize(better->downloadBytes.value_or(0)) + ")", "readAloud.better.get")
      ->signal_clicked()
      .connect([this, id = better->id, pack = *better->pack] {
        // Set before the download starts, so that the first redraw it causes already finds the
        // engine asked for.
        asked_ = id;
        platform::detach(sources_.voices.download(pack));
      });
  show_all();
}

}  // namespace tavro::ui::speech
