#include "../../generated_project.hpp"
#include "../key_events.hpp"
#include "../view_test_support.hpp"

#include <tavro/data/names_repository.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro/ui/library/project_settings.hpp>

#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace tavro::ui::library {
namespace {

using platform::testing::waitUntil;

constexpr std::chrono::seconds kLimit{30};

// The names the sheet shows as chips, in their order.
std::vector<std::string> chipNames() {
  std::vector<std::string> names;
  Gtk::Widget* sheet = testing::findInAnyWindow("names.sheet");
  if (!sheet) return names;
  std::vector<Gtk::FlowBox*> boxes;
  testing::collect(*sheet, boxes);
  for (Gtk::FlowBox* box : boxes) {
    std::vector<Gtk::Label*> labels;
    testing::collect(*box, labels);
    for (Gtk::Label* label : labels) names.push_back(label->get_text());
  }
  return names;
}

// The names dictionary's sheet over a generated project with a plan, whose
// codex reads the test can hold back.
class NamesSheetTest : public ::testing::Test, private testing::GtkStarted {
 protected:
  NamesSheetTest() {
    library.create("Names", format::ProjectType::novel);
    tavro::testing::generatePlan(*library.session);
    window.set_default_size(800, 600);
    window.show();
  }
  ~NamesSheetTest() override {
    for (Gtk::Window* open : Gtk::Window::list_toplevels()) {
      if (open != &window) open->hide();
    }
    platform::testing::runUntilIdle();
  }

  void closeSheet() {
    Gtk::Window* sheet = testing::windowHolding("names.sheet");
    ASSERT_NE(sheet, nullptr);
    testing::sendKey(*sheet, GDK_KEY_Escape);
    ASSERT_TRUE(waitUntil([] { return !testing::windowHolding("names.sheet"); }, kLimit));
  }

  tavro::testing::GeneratedLibrary library;
  data::PlanRepository plans{*library.session};
  data::NamesRepository names{*library.database, *library.session, plans};
  Gtk::Window window;
};

// The sheet is gone with its task: a read of the names that ends after it
// must not go on through it.
TEST_F(NamesSheetTest, ANamesReadThatEndsAfterTheSheetClosedTouchesNothingOfIt) {
  library.gate->holdPrefix = "codex/";
  platform::detach(showNamesDictionary(window, names));
  ASSERT_TRUE(waitUntil([&] { return library.gate->held.size() == 1; }, kLimit));
  EXPECT_THAT(chipNames(), ::testing::IsEmpty());
  GWeakRef sheet;
  g_weak_ref_init(&sheet, testing::findInAnyWindow("names.sheet")->gobj());
  closeSheet();
  // The closed sheet's task ends, and the sheet with it.
  platform::testing::runUntilIdle();
  GObject* left = static_cast<GObject*>(g_weak_ref_get(&sheet));
  EXPECT_EQ(left, nullptr) << "the closed sheet is still there when its read ends";
  if (left) g_object_unref(left);
  g_weak_ref_clear(&sheet);

  // The read ends with nothing to fill: no sheet comes back, no chip shows.
  library.gate->release();
  platform::testing::runUntilIdle();
  EXPECT_EQ(testing::windowHolding("names.sheet"), nullptr);
  EXPECT_THAT(chipNames(), ::testing::IsEmpty());
  // Opened again, it reads the names afresh; the earlier read ends first.
  platform::detach(showNamesDictionary(window, names));
  ASSERT_TRUE(waitUntil([] { return chipNames().size() == 3; }, kLimit));
  EXPECT_THAT(chipNames(), ::testing::ElementsAre("Mara", "The river", "Tomas"));
  closeSheet();
  EXPECT_THAT(tavro::testing::awaitTask(names.manual()), ::testing::IsEmpty());
}

}  // namespace
}  // namespace tavro::ui::library
