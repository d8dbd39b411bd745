// The write tab in the running application: the first document of a new
// project in the editor view, typed into through the view's input method and
// saved, and the screen's states around it.
#include "app_start_fixture.hpp"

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

  static std::string labelText(const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(findInAnyWindow(key));
    return label ? std::string(label->get_text()) : "(no label " + key + ")";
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

TEST_F(WriteTab, TextTypedIntoTheViewIsShownInLiterataCountedAndSavedWhenTheWindowCloses) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  EXPECT_EQ(labelText("write.title"), state.editor().state().title);
  EXPECT_FALSE(state.editor().state().title.empty());
  EXPECT_EQ(labelText("write.wordCount"), "0 words");
  EXPECT_TRUE(shows("write.emptyHint"));
  EXPECT_TRUE(view.textView().has_focus()) << "the opened document takes the focus";

  type(view, "Rain on the glass.");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().wordCount == 4; }, kLimit));
  EXPECT_EQ(labelText("write.wordCount"), "4 words");
  EXPECT_FALSE(shows("write.emptyHint"));
  EXPECT_EQ(view.textView().get_buffer()->get_text(), "Rain on the glass.");
  std::vector<std::string> families;
  for (const auto& tag : view.textView().get_buffer()->begin().get_tags()) {
    families.push_back(tag->property_family().get_value());
  }
  EXPECT_NE(std::find(families.begin(), families.end(), "Literata"), families.end());

  closeWindow();
  EXPECT_TRUE(savedOnDisk("Rain on the glass."));
}

TEST_F(WriteTab, ADocumentThatIsGoneSaysSoAndLeadsToTheContents) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  state.editor().add(bloc::EditorOpenRequested("n9999999"));
  waitFor("write.missing");
  EXPECT_EQ(labelText("write.missing"), "This document isn't here any more.");
  EXPECT_FALSE(shows("write.editor"));
  EXPECT_FALSE(shows("write.wordCount"));
  click("write.openContents");
  EXPECT_EQ(state.router().location(), "/contents");
}

// The document's file cannot be replaced while a folder stands in its
// place: the banner says so, and Retry saves once the way is clear.
TEST_F(WriteTab, AFailedSaveShowsTheBannerUntilRetrySucceeds) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  const auto files = documentFiles();
  ASSERT_EQ(files.size(), 1u);
  const fs::path file = files.front();
  fs::remove(file);
  fs::create_directories(file / "blocker");
  EXPECT_FALSE(shows("write.saveFailed"));

  type(view, "Gulls.");
  services::testing::await(state.editor().flushNow());
  waitFor("write.saveFailed");
  EXPECT_EQ(state.editor().state().saveStatus, bloc::SaveStatus::failed);

  fs::remove_all(file);
  click("write.saveFailed.retry");
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return state.editor().state().saveStatus == bloc::SaveStatus::saved; }, kLimit));
  EXPECT_FALSE(shows("write.saveFailed"));
  EXPECT_NE(services::testing::readFile(file).find("Gulls."), std::string::npos);
}

}  // namespace
}  // namespace tavro::app
