#include "gtk_test_init.hpp"
#include "tavro_platform/ui/keyed.hpp"
#include "tavro_platform/ui/motion.hpp"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/settings.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>
#include <gtkmm/window.h>

#include <string>

namespace tavro::platform::ui {
namespace {

using namespace std::chrono_literals;

TEST(KeyedTest, KeyIsNameAndAccessibleIdAndFindable) {
  ensureGtk();
  Gtk::Box root;
  auto* inner = Gtk::make_managed<Gtk::Box>();
  auto* ok = keyed(Gtk::make_managed<Gtk::Button>("OK"), "prompt.ok");
  inner->pack_start(*ok);
  root.pack_start(*inner);
  root.pack_start(*Gtk::make_managed<Gtk::Button>("Other"));

  EXPECT_EQ(keyOf(*ok), "prompt.ok");
  EXPECT_EQ(ok->get_name(), "prompt.ok");
  EXPECT_STREQ(atk_object_get_accessible_id(gtk_widget_get_accessible(GTK_WIDGET(ok->gobj()))), "prompt.ok");
  EXPECT_EQ(findKeyed(root, "prompt.ok"), ok);
  EXPECT_EQ(findKeyed(root, "prompt.cancel"), nullptr);
  EXPECT_EQ(keyOf(root), "");
  // A widget's type name is its default name, never a key.
  EXPECT_EQ(findKeyed(root, "GtkButton"), nullptr);

  // A key given without the name is found and read all the same.
  auto* row = Gtk::make_managed<Gtk::Button>("Row");
  root.pack_start(*row);
  row->set_name("list-row");
  setKeyKeepingName(*row, "row.a1");
  setKeyKeepingName(*row, "row.b2");
  EXPECT_EQ(keyOf(*row), "row.b2");
  EXPECT_EQ(row->get_name(), "list-row");
  EXPECT_STREQ(atk_object_get_accessible_id(gtk_widget_get_accessible(GTK_WIDGET(row->gobj()))), "row.b2");
  EXPECT_EQ(findKeyed(root, "row.b2"), row);
  EXPECT_EQ(findKeyed(root, "row.a1"), nullptr);
}

// An assistive tool hears of a new name, but not of the name a widget has
// being given again, as a list's rows are whenever they show their nodes.
TEST(KeyedTest, AnAccessibleNameChangesOnlyWhenItDiffers) {
  ensureGtk();
  Gtk::Button button("Label");
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(button.gobj()));
  int told = 0;
  const gulong listening =
      g_signal_connect_swapped(accessible, "notify::accessible-name", G_CALLBACK(+[](int* count) { ++*count; }), &told);
  struct Step {
    const char* name;
    int toldAfter;
  };
  for (const Step& step : {Step{"Chapter 1", 0}, Step{"Chapter 1", 0}, Step{"Chapter 2", 1}, Step{"Chapter 2", 1},
                           Step{"Label", 2}, Step{"", 3}}) {
    setAccessibleName(button, step.name);
    EXPECT_STREQ(atk_object_get_name(accessible), step.name);
    EXPECT_EQ(told, step.toldAfter) << step.name;
  }
  g_signal_handler_disconnect(accessible, listening);
}

// A name from a file of 39,000 letters is given to a screen reader cut,
// once, however often it is set again.
TEST(KeyedTest, AnAccessibleNameOfThousandsOfLettersIsCut) {
  ensureGtk();
  Gtk::Button button;
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(button.gobj()));
  int told = 0;
  const gulong listening =
      g_signal_connect_swapped(accessible, "notify::accessible-name", G_CALLBACK(+[](int* count) { ++*count; }), &told);
  const std::string name = "Hear " + std::string(39'000, 'm');
  setAccessibleName(button, name);
  const int toldOnce = told;
  setAccessibleName(button, name);
  const std::string spoken = atk_object_get_name(accessible);
  EXPECT_TRUE(spoken.starts_with("Hear mmm")) << spoken.substr(0, 20);
  EXPECT_TRUE(spoken.ends_with("m\u2026")) << spoken.substr(spoken.size() - 20);
  EXPECT_LT(spoken.size(), 200u);
  EXPECT_EQ(told, toldOnce) << "told again of the same name";
  g_signal_handler_disconnect(accessible, listening);
}

// Two pages of a stack hold a control of the same key: the search among
// the mapped widgets finds the one of the page that shows, and none while
// the window is hidden; the plain search the first one, shown or not.
TEST(KeyedTest, TheMappedSearchFindsTheControlOfThePageThatShows) {
  ensureGtk();
  Gtk::Window window;
  Gtk::Stack pages;
  window.add(pages);
  Gtk::Button* controls[2];
  for (Gtk::Button*& control : controls) {
    auto* page = Gtk::make_managed<Gtk::Box>();
    control = keyed(Gtk::make_managed<Gtk::Button>("Title"), "shell.projectTitle");
    page->pack_start(*control);
    pages.add(*page);
  }
  EXPECT_EQ(findKeyedMapped(window, "shell.projectTitle"), nullptr);
  window.show_all();
  for (Gtk::Button* shown : {controls[1], controls[0]}) {
    pages.set_visible_child(*shown->get_parent());
    EXPECT_EQ(findKeyedMapped(window, "shell.projectTitle"), shown);
    EXPECT_EQ(findKeyed(window, "shell.projectTitle"), controls[0]);
  }
  EXPECT_EQ(findKeyedMapped(window, "prompt.ok"), nullptr);
}

TEST(MotionTest, DurationsFollowTheDesktopAnimationSetting) {
  ensureGtk();
  Gtk::Box widget;
  auto settings = Gtk::Settings::get_default();
  settings->property_gtk_enable_animations() = true;
  EXPECT_TRUE(Motion::on(widget));
  EXPECT_EQ(Motion::of(widget, 220ms), 220ms);
  settings->property_gtk_enable_animations() = false;
  EXPECT_FALSE(Motion::on(widget));
  EXPECT_EQ(Motion::of(widget, 220ms), 0ms);
  settings->property_gtk_enable_animations() = true;
}

// A spinner left spinning on a page not shown would keep the window's frame
// clock ticking every frame.
TEST(MotionTest, ASpinnerSpinsOnlyWhileItsPageShows) {
  ensureGtk();
  Gtk::Window window;
  Gtk::Stack pages;
  Gtk::Spinner spinner;
  Gtk::Box other;
  spinWhileShown(spinner);
  pages.add(spinner, "loading");
  pages.add(other, "loaded");
  window.add(pages);
  EXPECT_FALSE(spinner.property_active().get_value()) << "spinning before it ever shows";
  window.show_all();
  EXPECT_TRUE(spinner.property_active().get_value());
  pages.set_visible_child("loaded");
  EXPECT_FALSE(spinner.property_active().get_value());
  pages.set_visible_child("loading");
  EXPECT_TRUE(spinner.property_active().get_value());
  window.hide();
  EXPECT_FALSE(spinner.property_active().get_value());
}

}  // namespace
}  // namespace tavro::platform::ui
