#pragma once

// The write tab of the running application with a new project's first
// document open, and the helpers its tests share.
#include "app_start_fixture.hpp"
#include "../ui/keyboard_walk.hpp"

#include <tavro/data/binder_repository.hpp>
#include <tavro/ui/write/write_screen.hpp>

#include <gtkmm/label.h>

namespace tavro::app {
namespace {

class WriteTab : public AppStart {
 protected:
  // A new project on the write tab, its first document ready in the view.
  editor_kit::view::DocumentView& openNewProject(TavroAppState& state) {
    enterShell(state, "Harbour Lights");
    EXPECT_TRUE(platform::testing::waitUntil(
        [&] { return state.editor().state().status == bloc::EditorStatus::ready; }, kLimit));
    waitFor("write.editor");
    return *dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
  }

  static void type(editor_kit::view::DocumentView& view, const std::string& text) {
    for (char c : text) g_signal_emit_by_name(view.inputMethod(), "commit", std::string(1, c).c_str());
    platform::testing::runUntilIdle();
  }

  // A second write screen over the running application's state holders,
  // given the doubles, in a window of its own.
  std::unique_ptr<ui::write::WriteScreen> screenWith(TavroAppState& state, bloc::LaterHolders later) {
    auto& provider = state.provider();
    return std::make_unique<ui::write::WriteScreen>(ui::write::WriteScreenLinks{
        state.editor(), *state.services().session, state.settings(), state.planNotes(), state.messenger(), nullptr,
        ui::write::ProjectTitleLinks{state.shell(), nullptr, nullptr, [](const std::string&) {}},
        provider.read<data::BinderRepository>(), provider.read<bloc::AiStarters>(), later});
  }

  static bool showsIn(Gtk::Window& window, const std::string& key) {
    Gtk::Widget* widget = platform::ui::findKeyed(window, key);
    return widget && widget->get_mapped();
  }

  static std::string labelText(const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(findInAnyWindow(key));
    return label ? std::string(label->get_text()) : "(no label " + key + ")";
  }

  // A key press with Control held, as the window gets it from the display.
  void pressControl(guint keyval) { ui::testing::pressKeyIn(*window_, keyval, GDK_CONTROL_MASK); }

  // The opened document's text takes the focus once it shows.
  static void waitForTextFocus() {
    ASSERT_TRUE(platform::testing::waitUntil([&] {
      auto* view = dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
      return view && view->textView().is_focus();
    }, kLimit));
  }

  static bool opened(TavroAppState& state, const std::string& id) {
    const auto& editor = state.editor().state();
    return editor.docId == id && editor.status == bloc::EditorStatus::ready;
  }

  // The .md files of the one project.
  std::vector<fs::path> documentFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(home() + "/Tavro")) {
      if (entry.is_regular_file() && entry.path().extension() == ".md") files.push_back(entry.path());
    }
    return files;
  }
};

}  // namespace
}  // namespace tavro::app
