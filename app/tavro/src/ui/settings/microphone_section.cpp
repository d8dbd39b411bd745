/*
 * Lets the user pick a microphone, test it with a live level meter and set its gain. Choices go
 * out through the settings, and the settings and dictation streams come back into render, which
 * copies settings, device list, test state and last error into the widgets. The filling_ flag
 * marks changes made by the code itself, so the menu and gain handlers don't take them for the
 * user's. A test runs from startTest, which opens the source and starts a timer, through tick,
 * which measures each read, to stopTest.
 */
#include "tavro/ui/settings/microphone_section.hpp"

#include "tavro/ui/settings/sound_server_watch.hpp"
#include "tavro/ui/shared/wheel_passes_by.hpp"

#include <tavro_platform/async/task.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/cellrenderertext.h>
#include <gtkmm/image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavro::ui::settings {

using platform::ui::keyed;

namespace microphone {

// Row 0 of the menu. It stands for an empty micDevice setting, so the listed devices start at row
// 1.
constexpr const char* kDefaultEntry = "System default";
constexpr const char* kRefused =
    "Tavro isn\u2019t allowed to use the microphone. Allow it in your device\u2019s settings for Tavro.";
constexpr const char* kCannotOpen = "This microphone could not be opened. Pick another, or check it is plugged in.";
constexpr double kMinGain = 0.5;
constexpr double kMaxGain = 8.0;

Gtk::Image* icon(const char* name, const char* styleClass = nullptr) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  image->set_valign(Gtk::ALIGN_START);
  if (styleClass) image->get_style_context()->add_class(styleClass);
  return image;
}

// Returns the label it was given, so a member label can be styled and packed in one expression
// while render goes on changing its text.
Gtk::Label* wrapped(Gtk::Label& label) {
  label.set_xalign(0);
  label.set_line_wrap(true);
  label.set_hexpand(true);
  return &label;
}

Gtk::Label* wrapped(const std::string& text) { return wrapped(*Gtk::make_managed<Gtk::Label>(text)); }

// The lead widget is dereferenced unchecked, so it must not be null. It keeps its own width and
// the body takes the rest.
void formRow(Gtk::Box& row, Gtk::Widget* lead, Gtk::Widget& body) {
  row.set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  row.set_spacing(12);
  row.set_margin_top(6);
  row.set_margin_bottom(6);
  row.pack_start(*lead, Gtk::PACK_SHRINK);
  row.pack_start(body, Gtk::PACK_EXPAND_WIDGET);
}

// A gain of 2.5 reads "Input gain ×2.5". snprintf cuts off anything beyond the 32 bytes instead of
// overrunning them.
std::string gainText(double gain) {
  char text[32];
  std::snprintf(text, sizeof text, "Input gain \u00d7%.1f", gain);
  return text;
}

}  // namespace microphone

MicrophoneSection::MicrophoneSection(MicrophoneLinks links)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)) {
  keyed(this, "speech.mic");
  // The microphone and its drop-down list.
  auto* deviceRow = keyed(Gtk::make_managed<Gtk::Box>(), "speech.mic.device");
  auto* deviceBody = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  deviceBody->pack_start(*keyed(microphone::wrapped("Microphone"), "speech.mic.device.title"), Gtk::PACK_SHRINK);
  keyed(&devicesMenu_, "speech.mic.device.menu");
  devicesMenu_.set_hexpand(true);
  // Device names come from the system and can be long. Ellipsizing keeps one from widening the
  // page, and single paragraph mode keeps a name with a line break on one line.
  for (Gtk::CellRenderer* cell : devicesMenu_.get_cells()) {
    if (auto* text = dynamic_cast<Gtk::CellRendererText*>(cell)) {
      text->property_ellipsize() = Pango::ELLIPSIZE_END;
      text->property_single_paragraph_mode() = true;
    }
  }
  devicesMenu_.signal_changed().connect([this] { onDeviceChosen(); });
  deviceBody->pack_start(devicesMenu_, Gtk::PACK_SHRINK);
  microphone::formRow(*deviceRow, microphone::icon("audio-input-microphone-symbolic"), *deviceBody);
  pack_start(*deviceRow, Gtk::PACK_SHRINK);

  keyed(&missingRow_, "speech.mic.missing");
  microphone::formRow(missingRow_, microphone::icon("dialog-information-symbolic", "attention"),
                      *microphone::wrapped(missingText_));
  pack_start(missingRow_, Gtk::PACK_SHRINK);

  // The level, its bar and the test button.
  auto* levelRow = keyed(Gtk::make_managed<Gtk::Box>(), "speech.mic.level");
  auto* levelBody = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  levelBody->pack_start(*keyed(microphone::wrapped(levelTitle_), "speech.mic.level.title"), Gtk::PACK_SHRINK);
  keyed(&meter_, "speech.mic.meter");
  meter_.get_accessible()->set_name("Microphone level");
  auto* meterLine = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  meterLine->pack_start(meter_, Gtk::PACK_EXPAND_WIDGET);
  keyed(&testButton_, "speech.mic.test");
  testButton_.get_style_context()->add_class("tonal");
  testButton_.signal_clicked().connect([this] {
    if (testing()) {
      // stopTest leaves the widgets alone, so the click has to render. startTest renders by itself
      // once it knows how the opening went.
      stopTest();
      render();
    } else {
      platform::detach(startTest());
    }
  });
  meterLine->pack_start(testButton_, Gtk::PACK_SHRINK);
  levelBody->pack_start(*meterLine, Gtk::PACK_SHRINK);
  microphone::formRow(*levelRow, microphone::icon("microphone-sensitivity-medium-symbolic"), *levelBody);
  pack_start(*levelRow, Gtk::PACK_SHRINK);

  // The warnings and the error.
  keyed(&mutedRow_, "speech.mic.muted");
  auto* mutedBody = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  mutedBody->pack_start(*microphone::wrapped("No sound at all is coming from this microphone."), Gtk::PACK_SHRINK);
  auto* mutedLine = microphone::wrapped(
      "It is probably muted in your system sound settings, or this is the wrong input. A working microphone always "
      "picks up a little room noise.");
  mutedLine->get_style_context()->add_class("muted");
  mutedBody->pack_start(*mutedLine, Gtk::PACK_SHRINK);
  microphone::formRow(mutedRow_, microphone::icon("microphone-disabled-symbolic", "attention"), *mutedBody);
  pack_start(mutedRow_, Gtk::PACK_SHRINK);

  keyed(&clippingRow_, "speech.mic.clipping");
  microphone::formRow(clippingRow_, microphone::icon("dialog-warning-symbolic", "attention"),
                      *microphone::wrapped("Too loud: the sound is clipping. Turn the gain down."));
  pack_start(clippingRow_, Gtk::PACK_SHRINK);

  keyed(&errorRow_, "speech.mic.error");
  keyed(&errorText_, "speech.mic.error.text");
  microphone::formRow(errorRow_, microphone::icon("dialog-error-symbolic", "error"), *microphone::wrapped(errorText_));
  pack_start(errorRow_, Gtk::PACK_SHRINK);

  // The gain.
  auto* gainRow = keyed(Gtk::make_managed<Gtk::Box>(), "speech.mic.gain.row");
  auto* gainBody = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  gainBody->pack_start(*keyed(microphone::wrapped(gainTitle_), "speech.mic.gain.title"), Gtk::PACK_SHRINK);
  keyed(&gain_, "speech.mic.gain");
  gain_.get_accessible()->set_name("Microphone gain");
  gain_.set_range(microphone::kMinGain, microphone::kMaxGain);
  gain_.set_increments(0.5, 0.5);
  gain_.set_digits(1);
  gain_.set_round_digits(1);
  gain_.set_draw_value(false);
  wheelPassesByUnlessFocused(gain_);
  // Connected after set_range, because setting the range moves the slider from 0 up to 0.5, and a
  // handler already in place would take that for the user's choice.
  gain_.signal_value_changed().connect([this] { onGainMoved(); });
  gainBody->pack_start(gain_, Gtk::PACK_SHRINK);
  microphone::formRow(*gainRow, microphone::icon("preferences-system-symbolic"), *gainBody);
  pack_start(*gainRow, Gtk::PACK_SHRINK);

  // The rows that come and go show their insides once; render shows the rows.
  for (Gtk::Box* row : {&missingRow_, &mutedRow_, &clippingRow_, &errorRow_}) {
    // show_all passes over a widget with this flag, so the loop below leaves the row hidden. It
    // also means the row's children need the show_all calls made here.
    row->set_no_show_all(true);
    for (Gtk::Widget* inside : row->get_children()) inside->show_all();
  }
  for (Gtk::Widget* child : get_children()) child->show_all();

  // Watched before the first listing, so a server that comes between the two
  // is listed too. A running test keeps the list it opened on.
  soundServer_ = std::make_unique<SoundServerWatch>([this] {
    if (testing()) return;
    // Refilling the menu leaves no row selected. The render that follows picks the row again from
    // the settings.
    listDevices();
    render();
  });
  listDevices();
  settingsChanges_ = links_.settings.stream().listen([this](const services::AppSettings&) { render(); });
  // Dictation is optional here. Without it dictationRuns answers false and there is no stream to
  // follow.
  if (links_.dictation) {
    dictationChanges_ = links_.dictation->dictationStates().listen([this](const bloc::DictationState&) { render(); });
  }
  render();
}

// A startTest still waiting for permission holds its own copy of the shown_ pointer. Clearing the
// flag tells it, when it resumes, that this object is gone. stopTest then drops the timer, whose
// callback also uses this object.
MicrophoneSection::~MicrophoneSection() {
  *shown_ = false;
  stopTest();
}

void MicrophoneSection::listDevices() {
  try {
    devices_ = links_.input.devices();
  } catch (const std::exception& failure) {
    // A failed listing leaves the menu with just the default entry, and render shows the message.
    devices_.clear();
    error_ = std::string("Could not list the microphones (") + failure.what() + ").";
  }
  fillDevices();
}

// Keeps the menu in the same order as devices_, which onDeviceChosen and render rely on: row n is
// devices_[n - 1]. The flag covers the changed signal that emptying the menu can send.
void MicrophoneSection::fillDevices() {
  filling_ = true;
  devicesMenu_.remove_all();
  devicesMenu_.append(microphone::kDefaultEntry);
  for (const auto& device : devices_) devicesMenu_.append(device);
  filling_ = false;
}

bool MicrophoneSection::dictationRuns() const {
  if (!links_.dictation) return false;
  const bloc::DictationStatus status = links_.dictation->dictationState().status;
  // Starting counts too, so the Test button is already disabled while dictation is getting under
  // way.
  return status == bloc::DictationStatus::listening || status == bloc::DictationStatus::starting;
}

void MicrophoneSection::onDeviceChosen() {
  if (filling_) return;
  const int row = devicesMenu_.get_active_row_number();
  // A negative row means nothing is selected, as after the menu is emptied.
  if (row < 0) return;
  std::optional<std::string> device;
  // Row 2 is devices_[1]. Row 0 leaves device empty, which asks for the system default.
  if (row > 0) device = devices_[static_cast<std::size_t>(row - 1)];
  if (device == links_.settings.state().micDevice) return;
  platform::detach(links_.settings.setMicDevice(device));
  // A running test goes on with the new microphone.
  if (testing()) {
    stopTest();
    platform::detach(startTest());
  }
}

void MicrophoneSection::onGainMoved() {
  if (filling_) return;
  const double value = gain_.get_value();
  // Compared with the clamped setting, since that is what render puts on the slider. A stored gain
  // of 10 shows as 8, and 8 against clamp(10) = 8 is no change, so showing the value doesn't
  // overwrite it.
  if (std::abs(value - std::clamp(links_.settings.state().micGain, microphone::kMinGain, microphone::kMaxGain)) <
      1e-9) {
    return;
  }
  platform::detach(links_.settings.setMicGain(value));
}

// Asks for permission, then opens the device named in the settings at that moment. A refusal or a
// failure to open ends in error_ and a render, with source_ left as it was.
platform::Task<void> MicrophoneSection::startTest() {
  const std::shared_ptr<bool> shown = shown_;
  platform::Task<bool> asking = links_.input.permit();
  const bool allowed = co_await asking;
  // Must come before any member is touched: the section may have been destroyed during the wait.
  // The flag is read through the local copy, which lives in the coroutine.
  if (!*shown) co_return;
  if (!allowed) {
    error_ = microphone::kRefused;
    render();
    co_return;
  }
  // Held locally until start has succeeded. If open or start throws, the half-opened source is
  // released here and source_ doesn't take it.
  std::unique_ptr<dictation::PcmSource> source;
  try {
    source = links_.input.open(links_.settings.state().micDevice);
    source->start(dictation::kDictationSampleRate);
  } catch (const std::exception&) {
    error_ = microphone::kCannotOpen;
    render();
    co_return;
  }
  source_ = std::move(source);
  // Silence counted in an earlier test must not bring up the muted warning in this one.
  silentReads_ = 0;
  error_.reset();
  // Started last, since tick needs source_ in place.
  timer_ = std::make_unique<dictation::PeriodicTimer>(links_.clock, kTick, [this] { tick(); });
  render();
}

// Ends the timer first, so no tick reads a source that has stopped. With no test running it does
// nothing, which lets the destructor call it freely.
void MicrophoneSection::stopTest() {
  timer_.reset();
  if (source_) source_->stop();
  source_.reset();
}

void MicrophoneSection::tick() {
  if (!source_) return;
  // The gain is applied before measuring, so the meter and the clipping warning answer to the
  // slider during a test.
  const std::vector<float> samples = dictation::applyGain(source_->read(), links_.settings.state().micGain);
  const dictation::AudioLevel level = dictation::AudioLevel::of(samples);
  // A read that brought no samples is not silence: it leaves the last level and the silence count
  // as they are.
  if (level.count == 0) return;
  lastLevel_ = level;
  // Counts reads in a row whose peak is exactly 0. Three silent reads and then faint noise give 1,
  // 2, 3, 0.
  silentReads_ = level.peak == 0 ? silentReads_ + 1 : 0;
  render();
}

void MicrophoneSection::render() {
  const services::AppSettings& settings = links_.settings.state();
  const std::optional<std::string>& device = settings.micDevice;
  const bool connected = device && std::find(devices_.begin(), devices_.end(), *device) != devices_.end();
  filling_ = true;
  // Row 0 serves both for no chosen device and for a chosen one that isn't in the list; the
  // missing row tells the second case apart.
  int row = 0;
  // With devices A and B and B chosen, find gives position 1 and the row is 2.
  if (connected) row = static_cast<int>(std::find(devices_.begin(), devices_.end(), *device) - devices_.begin()) + 1;
  if (devicesMenu_.get_active_row_number() != row) devicesMenu_.set_active(row);
  gain_.set_value(std::clamp(settings.micGain, microphone::kMinGain, microphone::kMaxGain));
  filling_ = false;
  missingRow_.set_visible(device && !connected);
  if (device && !connected) {
    missingText_.set_text("\"" + *device + "\" is not connected, so dictation uses the system default.");
  }
  const bool dictating = dictationRuns();
  levelTitle_.set_text(dictating   ? "Stop dictating to test the microphone."
                       : testing() ? "Speak: the bar should move."
                                   : "Input level");
  testButton_.set_label(testing() ? "Stop" : "Test");
  testButton_.set_sensitive(!dictating);
  // The count outlives a test, so testing() is needed to hide the warning after Stop.
  const bool muted = testing() && silentReads_ > kMutedAfter;
  mutedRow_.set_visible(muted);
  clippingRow_.set_visible(!muted && clipping());
  errorRow_.set_visible(error_.has_value());
  if (error_) errorText_.set_text(*error_);
  gainTitle_.set_text(microphone::gainText(settings.micGain));
  // lastLevel_ also outlives a test, so the bar is set to 0 when none is running.
  meter_.setLevel(testing() ? lastLevel_.meter() : 0.0, clipping());
}

}  // namespace tavro::ui::settings
