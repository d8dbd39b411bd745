/*
 * Records one short voice clip from the microphone and hands it on as audio, with a Record or Stop
 * button, the time kept, a level meter and a message line. start() gets permission, opens the
 * source and sets a timer; tick() moves each block of samples into chunks_; stop() joins the
 * blocks into one clip for onRecorded. The methods change the fields first and then call render(),
 * which shows or hides the widgets to match. Destroying the widget drops the recording without
 * calling onRecorded.
 */
#include "tavro/ui/speech/voice_recorder.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/markup.h>

#include <cstdio>

namespace tavro::ui::speech {

using platform::ui::keyed;

namespace recorder {

Gtk::Box* iconAndText(const char* iconName, Gtk::Label& text) {
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  line->pack_start(*Gtk::make_managed<Gtk::Image>(iconName, Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  line->pack_start(text, Gtk::PACK_SHRINK);
  return line;
}

// "12.3 s of 20": the time kept against the longest clip.
std::string elapsedText(std::size_t samples, platform::Duration maximum) {
  // The product comes before the division so that parts of a second survive: at a rate of 16000,
  // 196800 samples give 12300 ms and print as 12.3.
  const long long millis = static_cast<long long>(samples) * 1000 / VoiceRecorder::kSampleRate;
  char text[64];
  std::snprintf(text, sizeof text, "%.1f s of %lld", static_cast<double>(millis) / 1000.0,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(maximum).count()));
  return text;
}

}  // namespace recorder

VoiceRecorder::VoiceRecorder(VoiceRecorderLinks links, bool hasClip)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), links_(std::move(links)), hasClip_(hasClip) {
  keyed(this, "voice.recording");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);

  keyed(&record_, "voice.recording.record");
  record_.get_style_context()->add_class("outlined");
  record_.add(*recorder::iconAndText("audio-input-microphone-symbolic", recordText_));
  record_.signal_clicked().connect([this] { platform::detach(start()); });
  row->pack_start(record_, Gtk::PACK_SHRINK);

  keyed(&stop_, "voice.recording.stop");
  stop_.get_style_context()->add_class("filled");
  auto* stopText = Gtk::make_managed<Gtk::Label>("Stop");
  stop_.add(*recorder::iconAndText("media-playback-stop-symbolic", *stopText));
  stop_.get_accessible()->set_name("Stop");
  stop_.signal_clicked().connect([this] { stop(); });
  row->pack_start(stop_, Gtk::PACK_SHRINK);

  keyed(&elapsed_, "voice.recording.elapsed");
  elapsed_.set_xalign(0);
  row->pack_start(elapsed_, Gtk::PACK_SHRINK);
  keyed(&meter_, "voice.recording.level");
  row->pack_start(meter_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*row, Gtk::PACK_SHRINK);

  keyed(&messageText_, "voice.recording.micError");
  messageText_.set_xalign(0);
  messageText_.set_line_wrap(true);
  messageText_.get_style_context()->add_class("error");
  pack_start(messageText_, Gtk::PACK_SHRINK);

  // The parts that come and go are shown by render alone.
  show_all();
  // Setting the flag after show_all() matters: the icons and labels inside the buttons are shown
  // by then, and a later show_all() from the enclosing screen skips these parts, so it cannot
  // reveal one that render() has hidden.
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&record_, &stop_, &elapsed_, &meter_, &messageText_}) {
    part->set_no_show_all(true);
  }
  render();
}

VoiceRecorder::~VoiceRecorder() {
  *shown_ = false;
  // Leaving releases the microphone; what was recorded goes nowhere.
  timer_.reset();
  if (source_) source_->stop();
}

void VoiceRecorder::setHasClip(bool hasClip) {
  hasClip_ = hasClip;
  render();
}

bool VoiceRecorder::dictationListens() const {
  if (!links_.dictation) return false;
  const bloc::DictationStatus status = links_.dictation->dictationState().status;
  return status == bloc::DictationStatus::listening || status == bloc::DictationStatus::starting;
}

platform::Task<void> VoiceRecorder::start() {
  if (recording() || starting_) co_return;
  // Dictation listens at its own rate; a clip of its samples would play at
  // the wrong speed, so nothing is recorded while it holds the microphone.
  if (dictationListens()) {
    message_ = kDictating;
    render();
    co_return;
  }
  // The copy lives in the coroutine's frame, so it can still be read after a co_await when the
  // widget and its members are gone.
  const std::shared_ptr<bool> shown = shown_;
  // A second press while asking is the same start.
  starting_ = true;
  // Clears starting_ on each way out, early returns and exceptions included; otherwise Record
  // would do nothing after one refusal. It leaves the recorder alone once the flag says it is
  // destroyed.
  struct Asked {
    VoiceRecorder& recorder;
    std::shared_ptr<bool> shown;
    ~Asked() {
      if (*shown) recorder.starting_ = false;
    }
  } asked{*this, shown};
  platform::Task<bool> asking = links_.input.permit();
  const bool allowed = co_await asking;
  if (!*shown) co_return;
  if (!allowed) {
    message_ = kRefused;
    render();
    co_return;
  }
  if (links_.beforeStart) {
    platform::Task<void> before = links_.beforeStart();
    co_await before;
    if (!*shown) co_return;
  }
  const services::AppSettings settings = links_.settings.state();
  std::unique_ptr<dictation::PcmSource> source;
  try {
    source = links_.input.open(settings.micDevice);
    source->start(kSampleRate);
  } catch (const dictation::MicrophoneBusy&) {
    // Someone else captures at another rate; the source never started, so
    // it is dropped without stopping their capture.
    message_ = kDictating;
    render();
    co_return;
  } catch (const std::exception&) {
    message_ = kCannotOpen;
    render();
    co_return;
  }
  source_ = std::move(source);
  startSettings_ = settings;
  chunks_.clear();
  // stop() empties chunks_ but leaves count_ as it was, so without this a second clip would begin
  // at the first one's time and reach the limit early.
  count_ = 0;
  level_ = {};
  message_.reset();
  timer_ = std::make_unique<dictation::PeriodicTimer>(links_.clock, kTick, [this] { tick(); });
  render();
}

std::vector<float> VoiceRecorder::readBlock(double gain) { return dictation::applyGain(source_->read(), gain); }

void VoiceRecorder::tick() {
  if (!source_) return;
  std::vector<float> block = readBlock(links_.settings.state().micGain);
  if (block.empty()) return;
  level_ = dictation::AudioLevel::of(block);
  count_ += block.size();
  chunks_.push_back(std::move(block));
  // The limit is tested in whole milliseconds after the block is added: with a maximum of 20 s,
  // 19999 ms goes on and 20000 ms stops. A clip may therefore run a little past the limit.
  const auto kept = std::chrono::milliseconds(static_cast<long long>(count_) * 1000 / kSampleRate);
  if (kept >= links_.maximum) {
    stop();
    return;
  }
  render();
}

// Ends the clip, by hand or at the limit; a second call finds no source_ and does nothing. The
// timer goes first so that no tick follows, then one last block is read before the source is
// stopped, which keeps the samples that came after the last tick.
void VoiceRecorder::stop() {
  if (!source_) return;
  timer_.reset();
  std::vector<float> last = readBlock(startSettings_ ? startSettings_->micGain : 1.0);
  if (!last.empty()) {
    count_ += last.size();
    chunks_.push_back(std::move(last));
  }
  source_->stop();
  source_.reset();
  std::vector<float> clip;
  clip.reserve(count_);
  for (const auto& chunk : chunks_) clip.insert(clip.end(), chunk.begin(), chunk.end());
  chunks_.clear();
  const dictation::AudioLevel whole = dictation::AudioLevel::of(clip);
  // Silent means that samples came but their peak was exactly zero. An empty clip is not silent by
  // this test: it shows no message, yet it is not handed on either.
  const bool silent = whole.count > 0 && whole.peak == 0;
  if (silent) {
    message_ = kSilent;
  } else {
    message_.reset();
  }
  render();
  if (!silent && !clip.empty() && links_.onRecorded)
    links_.onRecorded(voices::VoiceAudio(std::move(clip), kSampleRate));
}

void VoiceRecorder::render() {
  const bool on = recording();
  recordText_.set_text(hasClip_ ? "Record again" : "Record");
  record_.get_accessible()->set_name(recordText_.get_text());
  record_.set_visible(!on);
  stop_.set_visible(on);
  elapsed_.set_visible(on);
  meter_.set_visible(on);
  if (on) {
    // Figures of equal width, so the time does not wobble as it counts.
    elapsed_.set_markup("<span font_features=\"tnum\">" +
                        Glib::Markup::escape_text(recorder::elapsedText(count_, links_.maximum)) + "</span>");
    meter_.setLevel(level_.meter());
  }
  messageText_.set_visible(message_.has_value());
  messageText_.set_text(message_.value_or(""));
}

}  // namespace tavro::ui::speech
