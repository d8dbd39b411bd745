/*
 * Styles the find review screen with one CSS provider on the GDK screen, written from the theme's
 * colours. useFindReviewStyles adds the class that scopes the rules, installs the sheet at once
 * and asks again on each style update; installFor drops a request whose colours are already in
 * place. The provider and its colours are static, so the widgets that use these styles share them.
 */
#include "tavro/ui/find_review_styles.hpp"

#include "tavro/ui/tavro_theme.hpp"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/widget.h>

#include <optional>

namespace tavro::ui {

namespace {

// The provider reaches every window on the GDK screen, so each selector starts with .find-review
// to keep the rules off other widgets.
std::string styleSheet(const TavroColors& c) {
  auto colour = [](Rgb rgb, double opacity = 1.0) { return cssColor(rgb, opacity); };
  return ".find-review .reading-request { font-family: \"Literata\"; font-size: 18px; }\n"
         ".find-review .banner { border-radius: 12px; padding: 12px 16px; }\n"
         ".find-review .banner.amber { background-color: " +
         colour(c.amber, 0.15) +
         "; }\n"
         ".find-review .banner.red { background-color: " +
         colour(c.red, 0.10) +
         "; }\n"
         ".find-review .banner.red label { color: " +
         colour(c.red) +
         "; }\n"
         ".find-review .banner.green { background-color: " +
         colour(c.green, 0.12) +
         "; }\n"
         ".find-review .banner.green label { color: " +
         colour(c.green) +
         "; }\n"
         ".find-review .group-heading { font-size: 12px; font-weight: 600; letter-spacing: 1.5px; color: " +
         colour(c.inkMuted) +
         "; }\n"
         ".find-review .item-title { font-weight: 600; }\n"
         ".find-review .small-muted { font-size: 13px; color: " +
         colour(c.inkMuted) +
         "; }\n"
         ".find-review .summary { font-size: 15px; }\n"
         ".find-review .outcome { color: " +
         colour(c.inkMuted) +
         "; }\n"
         ".find-review .outcome.done { color: " +
         colour(c.green) +
         "; }\n"
         ".find-review .bottom-actions { border-top: 1px solid " +
         colour(c.rule) +
         "; padding: 12px 16px; }\n"
         ".find-review button.chip { border-radius: 8px; padding: 4px 12px; background-color: " +
         colour(c.raised) +
         "; }\n"
         ".find-review button.chip:checked { background-color: " +
         colour(c.blue, 0.15) + "; border-color: " + colour(c.blue) +
         "; }\n"
         ".find-review .doc-header { font-weight: 600; }\n"
         ".find-review .hit-row { padding: 6px 8px 6px 24px; background: none; border: none; }\n"
         ".find-review .hit-row:hover { background-color: " +
         colour(c.rule, 0.5) + "; }\n";
}

// One style sheet for the whole screen, remade only when the colours change.
void installFor(const TavroColors& colours) {
  static Glib::RefPtr<Gtk::CssProvider> provider;
  // Empty until the first install; an empty optional never equals a set of colours, so the first
  // call goes through.
  static std::optional<TavroColors> installed;
  if (installed == colours) return;
  auto screen = Gdk::Screen::get_default();
  // The old sheet must leave before its pointer is overwritten, or one more provider would stay on
  // the screen with each change of colours.
  if (provider) Gtk::StyleContext::remove_provider_for_screen(screen, provider);
  provider = Gtk::CssProvider::create();
  provider->load_from_data(styleSheet(colours));
  // Adding the provider makes GTK restyle its widgets, which emits the style signal again. With
  // the colours on record that call ends at the comparison above instead of installing once more.
  installed = colours;
  // Above the look's own sheet: GTK takes each property from the first
  // provider that sets it, whatever the selectors' specificity.
  Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace

void useFindReviewStyles(Gtk::Widget& screen) {
  screen.get_style_context()->add_class("find-review");
  installFor(colors(screen));
  // The signal is the widget's own, so the reference in the lambda is not used after the widget is
  // gone.
  screen.signal_style_updated().connect([&screen] { installFor(colors(screen)); });
}

}  // namespace tavro::ui
