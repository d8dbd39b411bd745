// The audiobook screen in the running application: the shell's holder
// behind "/audiobook", reached as the export sheet's entry reaches it.
#include "../../app/app_start_fixture.hpp"

#include <gtkmm/label.h>

namespace tavro::app {
namespace {

class AudiobookApp : public AppStart {};

TEST_F(AudiobookApp, TheScreenTellsWhyNoBookCanBeMadeYet) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  enterShell(state, "Harbour Lights");
  platform::detach(state.router().push("/audiobook"));
  waitFor("audiobook.screen");
  // A new project has no narrator's voice, whatever engines this machine has.
  waitFor("audiobook.why");
  const std::string why = dynamic_cast<Gtk::Label*>(findInAnyWindow("audiobook.why"))->get_text();
  EXPECT_TRUE(why == "Choose the narrator\u2019s voice first." ||
              why == "Download a voice engine first, in Settings \u25B8 Speech \u25B8 Voice engines." ||
              why == "Audiobooks need an engine that reads in a voice of your own, which this version of Tavro lacks.")
      << why;
  EXPECT_FALSE(findInAnyWindow("audiobook.start")->get_sensitive());
  EXPECT_FALSE(shows("audiobook.progress"));
}

}  // namespace
}  // namespace tavro::app
