// Pictures of the write screen and its menus, sheets and dialogs in the
// light and dark looks, saved to look at (build/release/view-pngs).
#include "write_tab_fixture.hpp"

#include <tavro/bloc/settings/settings_cubit.hpp>

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

namespace tavro::app {
namespace {

// Takes the running application through the write screen's states once for each look and saves a
// picture at every stop. All pictures go through save, which waits for the layout, writes the file
// and then compares one part of it with the colours of the theme. Both looks share one window and
// one document, so whatever a round opens it closes again, and the dialogs are cancelled to leave
// the text as it was. The look is part of each file name, which keeps the second round from
// overwriting the first.
class WritePngs : public WriteTab {
 protected:
  // The whole window or dialog around the keyed widget. The widget must already be there, so
  // callers wait for its key first.
  static Gtk::Widget& topOf(const std::string& key) { return *ui::testing::keyedInAnyWindow(key).get_toplevel(); }
  // Saves the picture and checks that where `part` lies it shows the look:
  // its ink, on its own ground unless the part is a menu's.
  static std::filesystem::path save(Gtk::Widget& widget, const std::string& name, Gtk::Widget& part,
                                    ui::TavroThemeKind look, bool ownGround = true) {
    // A window just shown gets its size once the window system has placed
    // it, which a loaded machine can delay: pictured before, it is blank.
    EXPECT_TRUE(platform::testing::waitUntil(
        [&] { return part.get_mapped() && part.get_allocated_width() > 1 && part.get_allocated_height() > 1; }, kLimit))
        << name << " is not laid out";
    ui::testing::layOutNow(widget);
    const auto path = ui::testing::savePng(widget, name);
    // An expectation and not an assertion: a wrong look is reported, but the file stays to be
    // looked at and the later pictures are still made.
    EXPECT_TRUE(ui::testing::showsLook(path, widget, part, ui::colorsFor(look), ownGround)) << name;
    // Handed back so that a caller can check a second part of the same picture.
    return path;
  }
  static void pressEscapeIn(Gtk::Widget& window) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // The widget must be realized, as it has no GDK window before that. The added reference is the
    // one gdk_event_free drops.
    event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    event->key.keyval = GDK_KEY_Escape;
    gtk_widget_event(window.gobj(), event);
    gdk_event_free(event);
    platform::testing::runUntilIdle();
  }
};

TEST_F(WritePngs, ProseAndScriptScreensMenusSheetsAndDialogsInBothLooks) {
  TavroApp& app = start(1000, 720);
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  // Committed in one piece, as an input method does. The selections below count on this exact
  // text.
  g_signal_emit_by_name(view.inputMethod(), "commit", "“Ahoy,” said Mara. The ferry was late again.");
  for (const auto& [theme, look] :
       {std::pair{ui::TavroThemeKind::light, "light"}, {ui::TavroThemeKind::dark, "dark"}}) {
    // The theme is stored and the screen redrawn before anything is pictured, or the first picture
    // could still show the previous look.
    services::testing::await(state.settings().setTheme(theme));
    platform::testing::runUntilIdle();
    const std::string suffix = std::string("-") + look;
    save(*window_, "write-prose" + suffix, view.textView(), theme);

    static_cast<Gtk::Button*>(findInAnyWindow("write.overflow"))->clicked();
    platform::testing::runUntilIdle();
    auto* info = findInAnyWindow("write.menu.inspector");
    ASSERT_NE(info, nullptr);
    auto* menu = static_cast<Gtk::Menu*>(info->get_parent());
    save(*menu, "write-overflow-menu" + suffix, *menu, theme, false);
    menu->select_item(*static_cast<Gtk::MenuItem*>(info));
    menu->activate_item(*static_cast<Gtk::MenuItem*>(info));
    waitFor("inspector.sheet");
    save(topOf("inspector.sheet"), "write-inspector" + suffix, topOf("inspector.sheet"), theme);
    pressEscapeIn(topOf("inspector.sheet"));
    // The sheet must be gone before the next steps work on the text beneath it.
    ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows("inspector.sheet"); }, kLimit));

    auto buffer = view.textView().get_buffer();
    // Offsets count characters, not bytes: 13 to 17 is “Mara”. Each of the two curly quotes before
    // it takes three bytes in UTF-8, so in bytes the word would start at 17.
    buffer->select_range(buffer->get_iter_at_offset(13), buffer->get_iter_at_offset(17));
    platform::testing::runUntilIdle();
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    // A text view has several GDK windows; the event names the one that holds the text.
    key->key.window = GDK_WINDOW(g_object_ref(view.textView().get_window(Gtk::TEXT_WINDOW_TEXT)->gobj()));
    key->key.keyval = GDK_KEY_Menu;
    gtk_widget_event(GTK_WIDGET(view.textView().gobj()), key);
    gdk_event_free(key);
    platform::testing::runUntilIdle();
    auto* pronounce = findInAnyWindow("write.ctx.pronounceAs");
    ASSERT_NE(pronounce, nullptr) << "the Menu key opens the paragraph menu";
    auto* paragraphMenu = static_cast<Gtk::Menu*>(pronounce->get_parent());
    save(*paragraphMenu, "write-paragraph-menu" + suffix, *paragraphMenu, theme, false);
    paragraphMenu->select_item(*static_cast<Gtk::MenuItem*>(pronounce));
    paragraphMenu->activate_item(*static_cast<Gtk::MenuItem*>(pronounce));
    waitFor("pronounceAs.field");
    save(topOf("pronounceAs.field"), "write-pronounce-as" + suffix, topOf("pronounceAs.field"), theme);
    click("pronounceAs.cancel");

    // Selects “Mara” once more, so the More menu opens on the word whatever the dialog did to the
    // selection.
    buffer->select_range(buffer->get_iter_at_offset(13), buffer->get_iter_at_offset(17));
    platform::testing::runUntilIdle();
    static_cast<Gtk::Button*>(findInAnyWindow("write.overflow"))->clicked();
    platform::testing::runUntilIdle();
    auto* item = findInAnyWindow("write.menu.sayAs");
    ASSERT_NE(item, nullptr);
    // The menu is looked up again from its entry, as the one opened earlier in this round has been
    // closed.
    auto* again = static_cast<Gtk::Menu*>(item->get_parent());
    again->select_item(*static_cast<Gtk::MenuItem*>(item));
    again->activate_item(*static_cast<Gtk::MenuItem*>(item));
    waitFor("sayAs.field");
    save(topOf("sayAs.field"), "write-say-it-as" + suffix, topOf("sayAs.field"), theme);
    click("sayAs.cancel");
    platform::testing::runUntilIdle();
  }
}

TEST_F(WritePngs, AScriptWithItsBarInBothLooks) {
  TavroApp& app = start(1000, 720);
  TavroAppState& state = app.state();
  // A project of the screenplay type, since the script bar awaited below belongs to scripts. It is
  // made through the shell and the route is then set by hand.
  services::testing::await(state.shell().createProject("Night Ferry", format::ProjectType::screenplay));
  state.router().go("/write");
  waitFor("write.scriptBar");
  waitFor("write.editor");
  auto* view = dynamic_cast<editor_kit::view::DocumentView*>(findInAnyWindow("write.editor"));
  g_signal_emit_by_name(view->inputMethod(), "commit", "INT. FERRY DECK - NIGHT");
  for (const auto& [theme, look] :
       {std::pair{ui::TavroThemeKind::light, "light"}, {ui::TavroThemeKind::dark, "dark"}}) {
    services::testing::await(state.settings().setTheme(theme));
    const auto path = save(*window_, std::string("write-script-") + look, view->textView(), theme);
    // save has checked the text in this picture; the bar is checked in the same file, without
    // drawing it again.
    EXPECT_TRUE(ui::testing::showsLook(path, *window_, *findInAnyWindow("write.scriptBar"), ui::colorsFor(theme)));
  }
}

}  // namespace
}  // namespace tavro::app
