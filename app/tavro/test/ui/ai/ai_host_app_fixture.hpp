#pragma once

// The application started with the AI on against the fake relay on
// 127.0.0.1, a relay identity kept in memory, and the helpers the AI host's
// and the request sheet's tests share.
#include "../../app/app_start_fixture.hpp"
#include "../../bloc/ai_request_fixture.hpp"
#include "../pointer_input.hpp"

#include <tavro/services/tesseline_live.hpp>

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <map>
#include <mutex>
#include <string>

namespace tavro::app {
namespace {

using ai::testing::chatReply;
using ai::testing::FakeRelay;

std::string requestField() {
  auto* entry = dynamic_cast<Gtk::Entry*>(findInAnyWindow("ai.request"));
  return entry ? std::string(entry->get_text()) : "<no request field>";
}

// Types the request into the empty request field as the author does: a
// click into it, then the keys through the display.
void typeRequest(const bloc::AiRequestCubit& requests, const std::string& text) {
  waitFor("ai.request");
  ASSERT_EQ(requestField(), "");
  ui::testing::clickWithPointer("ai.request");
  ASSERT_EQ(ui::testing::xdotool("type --delay 15 '" + text + "'"), 0);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return requests.state().text == text; }, kLimit))
      << "the request holds \"" << requests.state().text << "\"";
  EXPECT_EQ(requestField(), text);
}

Gtk::Window* windowOf(const std::string& key) {
  Gtk::Widget* widget = findInAnyWindow(key);
  return widget ? dynamic_cast<Gtk::Window*>(widget->get_toplevel()) : nullptr;
}

// A picture of the window that shows the keyed widget.
void savePngOf(const std::string& key, const std::string& name) {
  platform::testing::runUntilIdle();
  Gtk::Window* window = windowOf(key);
  ASSERT_NE(window, nullptr) << key;
  // Two frames, so the layout that showing the part asked for is done.
  int frames = 0;
  window->add_tick_callback([&frames](const Glib::RefPtr<Gdk::FrameClock>&) { return ++frames < 2; });
  ASSERT_TRUE(platform::testing::waitUntil([&] { return frames >= 2; }, kLimit));
  ui::testing::savePng(*window, name);
}

class AiHostApp : public AppStart {
 protected:
  void SetUp() override {
    AppStart::SetUp();
    keepSecretsInMemory();
    writePreferencesWithRelay({}, relay.base());
    relay.server().reply("/api/tesseline/getUser", 200, R"({"balance":9,"google_balance":500000000})");
  }

  // A project with a paragraph at the caret, in the AI mode given.
  TavroAppState& startWithAi(services::AiMode mode) {
    TavroApp& app = start();
    TavroAppState& state = app.state();
    typeIntoNewProject(state, "Ferry", u"Mara waited by the water.");
    services::AppSettings settings = state.settings().state();
    settings.aiMode = mode;
    services::testing::await(state.settings().update(settings));
    state.router().go("/write");
    return state;
  }

  // Pictures of the keyed widget's window in the light and the dark look,
  // chosen as the author does, in the settings; the look before comes back.
  void savePngsInEachLook(TavroAppState& state, const std::string& key, const std::string& name) {
    const services::AppSettings before = state.settings().state();
    for (const auto& [kind, look] :
         {std::pair{ui::TavroThemeKind::light, "light"}, {ui::TavroThemeKind::dark, "dark"}}) {
      services::AppSettings settings = before;
      settings.theme = kind;
      services::testing::await(state.settings().update(settings));
      savePngOf(key, name + "-" + look);
    }
    services::testing::await(state.settings().update(before));
  }

  bool phaseIs(TavroAppState& state, bloc::AiPhase phase) {
    return platform::testing::waitUntil([&] { return state.aiRequests().state().phase == phase; }, kLimit);
  }

  FakeRelay relay;
};

}  // namespace
}  // namespace tavro::app
