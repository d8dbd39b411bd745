/*
 * Drives the microphone section with a scripted input, a fake clock and a temporary settings
 * store, then checks how the sound server's socket is found and watched. A section test prepares
 * the input and the settings, calls show(), and moves a running microphone test on with ticks(),
 * as the section's clock stands still otherwise. The sound goes by reference from ScriptedInput
 * into the source it opens, so it can be changed in mid-run. The socket tests need no section: one
 * is a table of addresses, the other binds a real socket in a temporary folder.
 */
#include "../view_test_support.hpp"

#include "../../bloc/recording_holders.hpp"

#include <tavro/ui/settings/microphone_section.hpp>
#include <tavro/ui/settings/sound_server_watch.hpp>
#include <tavro/ui/tavro_theme.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/window.h>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tavro::ui::settings {
namespace {

using platform::testing::runUntilIdle;
using platform::testing::waitUntilDone;

// A microphone that hears what the test puts in front of it: each read
// gives the next 100 ms of it.
class HeardSource final : public dictation::PcmSource {
 public:
  // Keeps a reference, not a copy: a new sound assigned to the input is heard at the next read.
  // The input must outlive the source.
  explicit HeardSource(std::vector<float>& sound) : sound_(sound) {}
  void start(int sampleRate) override {
    if (sampleRate != dictation::kDictationSampleRate) throw std::runtime_error("wrong rate");
  }
  std::vector<float> read() override { return sound_; }
  void stop() override {}

 private:
  std::vector<float>& sound_;
};

class ScriptedInput final : public dictation::AudioInput {
 public:
  std::vector<std::string> devices() override {
    if (listFails) throw std::runtime_error("no capture library");
    return names;
  }
  std::unique_ptr<dictation::PcmSource> open(const std::optional<std::string>& device) override {
    // Noted before the failure is thrown, so a refused attempt is in the list too.
    opened.push_back(device.value_or("(default)"));
    if (openFails) throw std::runtime_error("device busy");
    return std::make_unique<HeardSource>(sound);
  }
  platform::Task<bool> permit() override { co_return allowed; }

  // In the menu these come after the system default at 0, so they are entries 1 and 2.
  std::vector<std::string> names{"USB Desk Microphone", "Headset Microphone of the Conference Room by the Window"};
  bool listFails = false;
  bool openFails = false;
  bool allowed = true;
  std::vector<std::string> opened;
  // Silence until a test puts a tone here: 1600 samples at 16000 Hz are 100 ms.
  std::vector<float> sound = std::vector<float>(1600, 0.0f);
};

// A spoken vowel's worth of tone at a fifth of full scale.
std::vector<float> tone(float amplitude) {
  // At 220 Hz, 100 ms hold 22 whole waves, so the same block read again and again joins up without
  // a jump. The amplitude is the peak value.
  std::vector<float> samples(1600);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = amplitude * std::sin(2 * M_PI * 220 * i / 16000.0);
  return samples;
}

class MicrophoneSectionTest : public ::testing::Test {
 protected:
  MicrophoneSectionTest() { testing::ensureGtk(); }
  ~MicrophoneSectionTest() override {
    // The section is not managed, so it is deleted by hand, and first, while the settings, input
    // and clock it was given are still there. If show() was never called it is null and nothing
    // happens.
    delete section;
    // Settings the section stored are written before their store goes.
    waitUntilDone(settings.close());
    // savePngs leaves the dark theme applied, which would otherwise carry over into the next test.
    applyTheme(buildTheme(TavroThemeKind::paper));
  }

  void show() {
    section = new MicrophoneSection(MicrophoneLinks{input, settings, &dictation, clock});
    window.add(*section);
    testing::settleAt(window, 560, 520);
  }
  Gtk::Widget& find(const std::string& key) { return testing::keyedIn(window, key); }
  bool shows(const std::string& key) {
    Gtk::Widget* widget = platform::ui::findKeyed(window, key);
    if (!widget || !widget->is_visible()) return false;
    // Visible is not yet on screen: once the layout has settled the widget must also be mapped and
    // taller than 1, the height GTK gives a widget before it is laid out.
    testing::settleAt(window, 560, 520);
    return widget->get_mapped() && widget->get_allocated_height() > 1;
  }
  std::string label(const std::string& key) { return dynamic_cast<Gtk::Label&>(find(key)).get_text(); }
  Gtk::Button& testButton() { return dynamic_cast<Gtk::Button&>(find("speech.mic.test")); }
  void pressTest() {
    testButton().clicked();
    runUntilIdle();
  }
  void ticks(int count) {
    // Advanced one tick at a time, so each reading has its own step of the clock.
    for (int i = 0; i < count; ++i) clock.advance(MicrophoneSection::kTick);
    runUntilIdle();
  }
  void set(std::optional<std::string> device, double gain) {
    waitUntilDone(settings.setMicDevice(std::move(device)));
    waitUntilDone(settings.setMicGain(gain));
    runUntilIdle();
  }
  void savePngs(const std::string& name) {
    for (TavroThemeKind kind : {TavroThemeKind::paper, TavroThemeKind::dark}) {
      applyTheme(buildTheme(kind));
      testing::settleAt(window, 560, 520);
      testing::savePng(window, name + (kind == TavroThemeKind::dark ? "-dark" : "-paper"));
    }
  }

  // The order of these members matters, as they are destroyed in reverse: the window goes before
  // the input and the settings, and the cubit before its repository, store and folder.
  platform::testing::FakeClock clock;
  platform::testing::TempFolder prefsFolder;
  std::unique_ptr<services::PreferencesStore> prefs =
      waitUntilDone(services::PreferencesStore::open(prefsFolder.path()));
  services::SettingsRepository settingsRepository{*prefs, true};
  bloc::SettingsCubit settings{settingsRepository};
  bloc::testing::RecordingDictation dictation;
  ScriptedInput input;
  Gtk::Window window;
  MicrophoneSection* section = nullptr;
};

TEST_F(MicrophoneSectionTest, ListsTheDevicesAndTellsWhenTheChosenOneIsMissing) {
  set("Old Studio Microphone", 1.0);
  show();
  auto& menu = dynamic_cast<Gtk::ComboBoxText&>(find("speech.mic.device.menu"));
  EXPECT_EQ(menu.get_active_text(), "System default");
  // Entry 2 is the headset; choosing entry 0 below clears the stored device instead of storing a
  // name.
  menu.set_active(2);
  runUntilIdle();
  EXPECT_EQ(settings.state().micDevice, "Headset Microphone of the Conference Room by the Window");
  menu.set_active(0);
  runUntilIdle();
  EXPECT_EQ(settings.state().micDevice, std::nullopt);
  set("Old Studio Microphone", 1.0);
  // The section was already open when the device was set this time, so the row must come from the
  // change of the settings alone.
  ASSERT_TRUE(shows("speech.mic.missing"));
  EXPECT_EQ(menu.get_active_text(), "System default");
  EXPECT_EQ(label("speech.mic.level.title"), "Input level");
  EXPECT_EQ(testButton().get_label(), "Test");
  savePngs("microphone-section-missing");
  set("USB Desk Microphone", 1.0);
  EXPECT_FALSE(shows("speech.mic.missing"));
  EXPECT_EQ(menu.get_active_text(), "USB Desk Microphone");
}

TEST_F(MicrophoneSectionTest, TenSilentReadingsWarnOfAMutedMicrophoneAndSoundEndsIt) {
  show();
  pressTest();
  ASSERT_TRUE(section->testing());
  EXPECT_EQ(label("speech.mic.level.title"), "Speak: the bar should move.");
  EXPECT_EQ(testButton().get_label(), "Stop");
  EXPECT_EQ(input.opened, std::vector<std::string>{"(default)"});
  // Nine silent readings are one short of the warning; the tenth brings it.
  ticks(9);
  EXPECT_FALSE(shows("speech.mic.muted"));
  ticks(1);
  EXPECT_TRUE(shows("speech.mic.muted"));
  savePngs("microphone-section-muted");
  // The running test hears this at its next reading, and one reading with sound is enough to end
  // the warning.
  input.sound = tone(0.05f);
  ticks(1);
  EXPECT_FALSE(shows("speech.mic.muted"));
  EXPECT_FALSE(shows("speech.mic.clipping"));
  pressTest();
  EXPECT_FALSE(section->testing());
  EXPECT_EQ(testButton().get_label(), "Test");
  // A stopped test must leave no timer behind, or it would go on reading.
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(MicrophoneSectionTest, ALoudSourceAtGainEightClipsAndTurnsTheBarRed) {
  set(std::nullopt, 8.0);
  show();
  pressTest();
  // A peak of 0.2 at gain 8 becomes 1.6, over the full scale of 1.0; at gain 0.5 it is only 0.1.
  input.sound = tone(0.2f);
  ticks(1);
  EXPECT_TRUE(section->clipping());
  EXPECT_TRUE(shows("speech.mic.clipping"));
  savePngs("microphone-section-clipping");
  // At the lowest gain the same sound no longer clips.
  set(std::nullopt, 0.5);
  ticks(1);
  EXPECT_FALSE(section->clipping());
  EXPECT_FALSE(shows("speech.mic.clipping"));
}

TEST_F(MicrophoneSectionTest, TheGainSliderShowsAndStoresTheSetting) {
  set(std::nullopt, 9.0);
  show();
  // The title tells the stored 9.0 as it is, while the slider stops at its upper end, 8.0.
  EXPECT_EQ(label("speech.mic.gain.title"), "Input gain \u00d79.0");
  auto& slider = dynamic_cast<Gtk::Scale&>(find("speech.mic.gain"));
  EXPECT_DOUBLE_EQ(slider.get_value(), 8.0);
  // Named for an assistive tool, as the level meter beside it is.
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(slider.gobj()))), "Microphone gain");
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(find("speech.mic.meter").gobj()))),
               "Microphone level");
  slider.set_value(2.5);
  runUntilIdle();
  EXPECT_DOUBLE_EQ(settings.state().micGain, 2.5);
  EXPECT_EQ(label("speech.mic.gain.title"), "Input gain \u00d72.5");
}

TEST_F(MicrophoneSectionTest, WhileDictationRunsTheTestWaits) {
  show();
  dictation.state.status = bloc::DictationStatus::listening;
  dictation.states.add(dictation.state);
  runUntilIdle();
  EXPECT_FALSE(testButton().get_sensitive());
  EXPECT_EQ(label("speech.mic.level.title"), "Stop dictating to test the microphone.");
  // Paused is enough to free the button; dictation need not have ended.
  dictation.state.status = bloc::DictationStatus::paused;
  dictation.states.add(dictation.state);
  runUntilIdle();
  EXPECT_TRUE(testButton().get_sensitive());
  EXPECT_EQ(label("speech.mic.level.title"), "Input level");
}

TEST_F(MicrophoneSectionTest, ChoosingADeviceRestartsARunningTestOnIt) {
  show();
  pressTest();
  dynamic_cast<Gtk::ComboBoxText&>(find("speech.mic.device.menu")).set_active(1);
  runUntilIdle();
  // Two openings in this order show that the running test was started anew on entry 1, beyond the
  // setting being changed.
  EXPECT_EQ(input.opened, (std::vector<std::string>{"(default)", "USB Desk Microphone"}));
  EXPECT_TRUE(section->testing());
}

// What goes wrong is said in the error row, and no test runs.
struct FailureCase {
  const char* name;
  bool listFails;
  bool allowed;
  bool openFails;
  const char* message;
};

class MicrophoneFailureTest : public MicrophoneSectionTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MicrophoneFailureTest, SaysWhatWentWrong) {
  const FailureCase& c = GetParam();
  input.listFails = c.listFails;
  input.allowed = c.allowed;
  input.openFails = c.openFails;
  show();
  // A failing list shows its error as soon as the section is shown; the other cases need a press
  // to ask for permission or open the device.
  if (!c.listFails) pressTest();
  ASSERT_TRUE(shows("speech.mic.error"));
  EXPECT_EQ(label("speech.mic.error.text"), c.message);
  EXPECT_FALSE(section->testing());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, MicrophoneFailureTest,
    ::testing::Values(
        FailureCase{"NoDeviceList", true, true, false, "Could not list the microphones (no capture library)."},
        FailureCase{
            "PermissionRefused", false, false, false,
            "Tavro isn\u2019t allowed to use the microphone. Allow it in your device\u2019s settings for Tavro."},
        FailureCase{"DeviceWillNotOpen", false, true, true,
                    "This microphone could not be opened. Pick another, or check it is plugged in."}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(SoundServerSocketTest, IsTheFirstLocalAddressElseTheRuntimeFoldersSocket) {
  struct Case {
    const char* server;
    const char* runtimePath;
    const char* runtimeFolder;
    std::optional<std::string> socket;
  };
  // A server address wins over the runtime paths, so a purely remote one gives no socket even with
  // a runtime folder there. With a null server, the runtime folder gets "/pulse/native" added, and
  // relative paths count for nothing.
  const Case cases[] = {
      {"unix:/tmp/snd/native", "/r", "/run/user/7", "/tmp/snd/native"},
      {"/tmp/snd/native", nullptr, nullptr, "/tmp/snd/native"},
      {"tcp:studio.example.org unix:/tmp/snd/native", nullptr, nullptr, "/tmp/snd/native"},
      {"tcp:studio.example.org", nullptr, "/run/user/7", std::nullopt},
      {"", "/var/pulse", "/run/user/7", "/var/pulse/native"},
      {nullptr, nullptr, "/run/user/7", "/run/user/7/pulse/native"},
      {nullptr, "relative", "also-relative", std::nullopt},
      {nullptr, nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto socket = soundServerSocket(c.server, c.runtimePath, c.runtimeFolder);
    EXPECT_EQ(socket ? std::optional(socket->string()) : std::nullopt, c.socket) << (c.server ? c.server : "(none)");
  }
}

// A socket of the server's, named (bound) in the folder, listening once
// told to.
class ServerSocket {
 public:
  // Binding makes the socket's file, but clients are refused until listen() is called, which lets
  // a test hold the two moments apart.
  explicit ServerSocket(const std::filesystem::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    named_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  // Closing leaves the file in the folder, so the test removes it itself.
  ~ServerSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool named() const { return named_; }
  bool listen() { return ::listen(fd_, 4) == 0; }

 private:
  int fd_;
  bool named_ = false;
};

// The server's folder may not be there yet: its making, then the socket's
// coming and going, are each told. The socket is named a little before the
// server takes clients on it; its coming is told only once it takes them,
// as a listing of the server's microphones before then would find none.
TEST(SoundServerWatchTest, TellsWhenTheSocketComesAndGoesEvenInAFolderMadeLater) {
  platform::testing::TempFolder folder;
  const std::filesystem::path socket = folder.path() / "pulse" / "native";
  const char* before = std::getenv("PULSE_SERVER");
  // Copied, because the pointer from getenv need not stay good after setenv.
  const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("PULSE_SERVER", ("unix:" + socket.string()).c_str(), 1);
  int told = 0;
  {
    // The inner scope ends the watch before the environment is put back.
    SoundServerWatch watch([&] { ++told; });
    std::filesystem::create_directory(socket.parent_path());
    runUntilIdle();
    {
      ServerSocket server(socket);
      ASSERT_TRUE(server.named());
      // Neither the new folder nor the bound file alone may be told. The wait runs its full 300 ms
      // when the test passes.
      EXPECT_FALSE(platform::testing::waitUntil([&] { return told > 0; }, std::chrono::milliseconds(300)))
          << "told of a socket that takes no client yet";
      ASSERT_TRUE(server.listen());
      EXPECT_TRUE(platform::testing::waitUntil([&] { return told == 1; }, std::chrono::seconds(30)));
    }
    std::filesystem::remove(socket);
    EXPECT_TRUE(platform::testing::waitUntil([&] { return told == 2; }, std::chrono::seconds(30)));
  }
  // A variable that was not set before is unset again, not left empty.
  if (kept) {
    setenv("PULSE_SERVER", kept->c_str(), 1);
  } else {
    unsetenv("PULSE_SERVER");
  }
}

}  // namespace
}  // namespace tavro::ui::settings
