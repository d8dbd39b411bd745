#pragma once

// A project with "cat" in three scenes, opened through the application's own
// library and session, and a window whose router shows the find screen at
// "/find" (the first page), the change set review at "/changeset" and a
// label at "/write"; snack bars show in the window's overlay.

#include "../session_scene_project.hpp"
#include "tavro/bloc/changeset_review/changeset_review_cubit.hpp"
#include "tavro/data/app_database.hpp"
#include "tavro/data/project_repository.hpp"
#include "tavro/data/project_session.hpp"
#include "tavro/editor/changeset_applier.hpp"
#include "tavro/editor/changeset_session_port.hpp"
#include "tavro/ui/changeset_review/changeset_screen.hpp"
#include "tavro/ui/diff_text.hpp"
#include "tavro/ui/find_replace/find_screen.hpp"
#include "view_test_support.hpp"

#include <tavro_format/sha256.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/togglebutton.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tavro::ui::testing {

namespace fs = std::filesystem;
using platform::testing::waitUntilDone;

// The editor as the review sees it: it saves at once and has nothing open.
class QuietEditor : public bloc::EditorDocumentPort {
 public:
  platform::Task<void> flush() override {
    ++flushes;
    co_return;
  }
  std::optional<std::string> openDocId() const override { return std::nullopt; }
  void reload(const std::string&) override {}
  int flushes = 0;
};

class FindReviewFixture : public ::testing::Test, protected tavro::testing::SessionSceneProject {
 protected:
  static constexpr const char* kOne = "one00001";
  static constexpr const char* kTwo = "two00002";
  static constexpr const char* kThree = "three003";

  FindReviewFixture() {
    addScene(kOne, "One", {u"The cat sat.", u"Nothing here."});
    addScene(kTwo, "Two", {u"Cat naps in the sun."});
    addScene(kThree, "Three", {u"A black cat. Two cats play."});
    waitUntilDone(session->reload());
    changesetProject = std::make_unique<editor::SessionChangesetProject>(*session);
    applier = std::make_unique<editor::ChangesetApplier>(*database, *changesetProject);
  }

  ~FindReviewFixture() override {
    messenger.detach();
    router.reset();
    platform::testing::runUntilIdle();
  }

  // Opens the window with the router at location (extra for its page).
  void openAt(const std::string& location, std::any extra = {}) {
    std::vector<platform::ui::Route> branches{{"/write", [](const platform::ui::RouteState&) -> Gtk::Widget* {
                                                 return platform::ui::keyed(Gtk::make_managed<Gtk::Label>("Write"),
                                                                            "write.page");
                                               }}};
    platform::ui::ShellRoute shell{
        branches, [](platform::ui::NavigationShell& navigation) -> Gtk::Widget* { return &navigation.branches(); }};
    std::vector<platform::ui::Route> routes{
        {"/find",
         [this](const platform::ui::RouteState& route) {
           return buildFindScreen(
               route,
               FindScreenServices{.session = *session,
                                  .flush = [this] { return editor.flush(); },
                                  .currentDocId = currentDocId,
                                  .openDocument = [this](const std::string& docId) { opened.push_back(docId); }});
         }},
        {"/changeset", [this](platform::ui::RouteState& route) {
           return buildChangesetScreen(route, ChangesetReviewServices{.applier = *applier,
                                                                      .editor = editor,
                                                                      .onReload = [this] { ++binderReloads; },
                                                                      .messenger = &messenger,
                                                                      .describeContext = describeContextOf(*session)});
         }}};
    router = std::make_unique<platform::ui::Router>(shell, routes, "/write");
    host.add(router->widget());
    window.add(host);
    messenger.attach(host);
    if (location != "/write") router->go(location, std::move(extra));
    settle();
  }

  // Until the layout has settled and a review shows what each item changes
  // (compared on a thread of its own).
  void settle() {
    settleAt(window, 760, 900);
    // Looked up again each time: the loop may close the review meanwhile.
    const auto compared = [&] {
      auto* review = dynamic_cast<ChangesetScreen*>(platform::ui::findKeyed(window, "changeset.screen"));
      return !review || review->allCompared();
    };
    if (compared()) return;
    platform::testing::waitUntil(compared, std::chrono::seconds(10));
    settleAt(window, 760, 900);
  }

  // Runs the loop (the database and the files work on threads) until done.
  void settleUntil(const std::function<bool()>& done) {
    platform::testing::waitUntil(done, std::chrono::seconds(10));
    settle();
  }

  template <typename W>
  W& find(const std::string& key) {
    auto* typed = dynamic_cast<W*>(&keyedIn(window, key));
    if (!typed) throw std::runtime_error("the widget " + key + " is of another type");
    return *typed;
  }
  bool shows(const std::string& key) {
    Gtk::Widget* widget = platform::ui::findKeyed(window, key);
    return widget && widget->get_mapped();
  }
  std::string textOf(const std::string& key) { return find<Gtk::Label>(key).get_text(); }
  void press(const std::string& key) { find<Gtk::Button>(key).clicked(); }
  void type(const std::string& key, const std::string& text) { find<Gtk::Entry>(key).set_text(text); }
  void submit(const std::string& key) { find<Gtk::Entry>(key).activate(); }

  fs::path scenePath(const std::string& id) const { return fs::path(projectFolder) / "text" / (id + ".md"); }
  std::string scene(const std::string& id) const {
    std::ifstream in(scenePath(id), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The SHA-256 of every scene file.
  std::map<std::string, std::string> sceneHashes() const {
    std::map<std::string, std::string> hashes;
    for (const char* id : {kOne, kTwo, kThree}) {
      const std::string bytes = scene(id);
      hashes[id] = format::sha256Hex(format::Bytes(bytes.begin(), bytes.end()));
    }
    return hashes;
  }

  bool gtkReady = (ensureGtk(), true);  // before any widget is made
  std::unique_ptr<editor::SessionChangesetProject> changesetProject;
  std::unique_ptr<editor::ChangesetApplier> applier;
  QuietEditor editor;
  std::optional<std::string> currentDocId;
  std::vector<std::string> opened;
  int binderReloads = 0;
  platform::testing::FakeClock clock;
  Gtk::Window window;
  Gtk::Overlay host;
  platform::ui::Messenger messenger{clock};
  std::unique_ptr<platform::ui::Router> router;
};

}  // namespace tavro::ui::testing
