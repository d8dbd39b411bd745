/*
 * Runs the whole application, adds an ElevenLabs key through the engines screen and follows it to
 * the in-memory secret store, the preferences file and the voices state. The screen is reached
 * through the app's own router, and widgets are found by key in any open window because the key is
 * typed in a dialog.
 */
#include "../../app/app_start_fixture.hpp"

#include <gtkmm/entry.h>
#include <gtkmm/label.h>

namespace tavro::app {
namespace {

// The application with the desktop's secret store kept in memory.
class VoiceEnginesApp : public AppStart {
 protected:
  // The store is replaced after the base set-up and before the test calls start(), so the
  // application starts with it in place.
  void SetUp() override {
    AppStart::SetUp();
    keepSecretsInMemory();
  }

  // Gives an empty string when the key is missing or is no label.
  std::string labelText(const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(findInAnyWindow(key));
    return label ? label->get_text().raw() : "";
  }
};

TEST_F(VoiceEnginesApp, TheEnginesScreenKeepsAnElevenLabsKeyInTheSecretStoreAlone) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  enterShell(state);
  ASSERT_NE(state.voices(), nullptr);
  platform::detach(state.router().push("/settings/speech/engines"));
  waitFor("speech.engines.screen");
  EXPECT_EQ(labelText("engine.elevenlabs.subtitle"), "ElevenLabs \u00B7 your own key");

  click("speech.engine.elevenlabs.addKey");
  waitFor("speech.key.field");
  auto* field = dynamic_cast<Gtk::Entry*>(findInAnyWindow("speech.key.field"));
  ASSERT_NE(field, nullptr);
  field->set_text("sk-app-5678");
  click("speech.key.save");
  waitFor("speech.engine.elevenlabs.removeKey");
  EXPECT_EQ(labelText("engine.elevenlabs.subtitle"), "ElevenLabs \u00B7 your key is added");
  EXPECT_EQ(services::testing::MemorySecretStore::copy()["tavro.apikey.elevenlabs"], "sk-app-5678");
  // Nothing of the key in the preferences file, once it is written.
  services::testing::await(state.lifecycleChanged(AppLifecycle::paused));
  const std::string preferences = services::testing::readFile(support() + "/preferences.json");
  // Searches for the start of the key, so a shortened copy would be found too.
  EXPECT_EQ(preferences.find("sk-app"), std::string::npos);
  EXPECT_TRUE(state.voices()->state().elevenLabs);
}

}  // namespace
}  // namespace tavro::app
