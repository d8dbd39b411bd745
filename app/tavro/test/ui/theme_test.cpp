#include "tavro/ui/tavro_theme.hpp"

#include "view_test_support.hpp"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include <string>
#include <utility>

namespace tavro::ui {
namespace {

TEST(ThemeTest, KindsByNameWithPaperForAnythingElse) {
  struct Case {
    const char* name;
    TavroThemeKind kind;
  };
  const Case cases[] = {{"paper", TavroThemeKind::paper}, {"light", TavroThemeKind::light},
                        {"dark", TavroThemeKind::dark},   {"sepia", TavroThemeKind::sepia},
                        {"Dark", TavroThemeKind::paper},  {"", TavroThemeKind::paper},
                        {"night", TavroThemeKind::paper}};
  for (const auto& c : cases) EXPECT_EQ(themeKindFromName(c.name), c.kind) << c.name;
  for (auto kind : kAllThemeKinds) EXPECT_EQ(themeKindFromName(themeKindName(kind)), kind);
  EXPECT_EQ(themeKindLabel(TavroThemeKind::sepia), "Sepia");
}

TEST(ThemeTest, OnlyDarkIsADarkSchemeAndSharedRolesAgree) {
  for (auto kind : kAllThemeKinds) {
    TavroTheme theme = buildTheme(kind);
    EXPECT_EQ(theme.dark, kind == TavroThemeKind::dark) << themeKindName(kind);
    EXPECT_EQ(theme.colors.muted, theme.colors.inkMuted);
    EXPECT_EQ(theme.colors.inverseSurface, theme.colors.ink);
    EXPECT_EQ(theme.colors.onInverseSurface, theme.colors.page);
  }
  EXPECT_EQ(colorsFor(TavroThemeKind::sepia).page, Rgb::hex(0xF1E7D0));
  EXPECT_EQ(colorsFor(TavroThemeKind::dark).blue, Rgb::hex(0x9AB4DD));
  EXPECT_EQ(colorsFor(TavroThemeKind::light).amber, Rgb::hex(0x9A6412));
}

TEST(ThemeTest, StyleSheetCarriesTheKindsColoursAndParses) {
  testing::ensureGtk();
  for (auto kind : kAllThemeKinds) {
    TavroTheme theme = buildTheme(kind);
    EXPECT_EQ(theme.css.find('@'), std::string::npos) << "every colour role was filled in";
    EXPECT_NE(theme.css.find(cssColor(theme.colors.page)), std::string::npos);
    EXPECT_NE(theme.css.find(cssColor(theme.colors.rule, 0.40)), std::string::npos);
    auto provider = Gtk::CssProvider::create();
    EXPECT_NO_THROW(provider->load_from_data(theme.css)) << themeKindName(kind);
  }
  EXPECT_EQ(cssColor(Rgb::hex(0x2B4C7E)), "#2b4c7e");
  EXPECT_EQ(cssColor(Rgb::hex(0x1E1B18), 0.35), "rgba(30,27,24,0.35)");
}

TEST(ThemeTest, ViewsReadTheAppliedColours) {
  testing::ensureGtk();
  Gtk::Box widget;
  applyTheme(buildTheme(TavroThemeKind::dark));
  EXPECT_EQ(colors(widget), kDarkColors);
  applyTheme(buildTheme(TavroThemeKind::sepia));
  EXPECT_EQ(colors(widget), kSepiaColors);
  applyTheme(buildTheme(TavroThemeKind::paper));
}

// A new look given a time to change over moves a shown label's words from
// the old ink to the new one over that time, not at once; without one it
// changes at once, and a later change at once is not held up.
TEST(ThemeTest, ALookChangesOverItsTimeAndAtOnceWithoutOne) {
  testing::ensureGtk();
  applyTheme(buildTheme(TavroThemeKind::paper));
  Gtk::Window window;
  Gtk::Label words("The harbour");
  window.add(words);
  window.show_all();
  platform::testing::runUntilIdle();
  const auto ink = [&] {
    GdkRGBA colour;
    gtk_style_context_get_color(words.get_style_context()->gobj(), GTK_STATE_FLAG_NORMAL, &colour);
    auto channel = [](double value) { return static_cast<std::uint8_t>(value * 255.0 + 0.5); };
    return Rgb{channel(colour.red), channel(colour.green), channel(colour.blue)};
  };
  ASSERT_EQ(ink(), kPaperColors.ink);
  applyTheme(buildTheme(TavroThemeKind::dark), std::chrono::milliseconds(200));
  EXPECT_NE(ink(), kDarkColors.ink) << "the words changed at once";
  EXPECT_TRUE(platform::testing::waitUntil([&] { return ink() == kDarkColors.ink; }, std::chrono::seconds(5)))
      << "the words never reached the new ink";
  applyTheme(buildTheme(TavroThemeKind::paper));
  EXPECT_EQ(ink(), kPaperColors.ink);
}

// GTK parses its own theme again whenever its dark preference is set, even
// to the value it has: a look sets it only when its darkness differs, and
// the preference follows the look.
TEST(ThemeTest, ALookSetsGtksDarkPreferenceOnlyWhenItsDarknessChanges) {
  testing::ensureGtk();
  applyTheme(buildTheme(TavroThemeKind::paper));
  auto settings = Gtk::Settings::get_default();
  int changes = 0;
  sigc::connection counting =
      settings->property_gtk_application_prefer_dark_theme().signal_changed().connect([&] { ++changes; });
  struct Step {
    TavroThemeKind kind;
    int changesAfter;
  };
  const Step steps[] = {{TavroThemeKind::paper, 0}, {TavroThemeKind::sepia, 0}, {TavroThemeKind::light, 0},
                        {TavroThemeKind::dark, 1},  {TavroThemeKind::dark, 1},  {TavroThemeKind::paper, 2}};
  for (const Step& step : steps) {
    applyTheme(buildTheme(step.kind));
    EXPECT_EQ(changes, step.changesAfter) << themeKindName(step.kind);
    EXPECT_EQ(settings->property_gtk_application_prefer_dark_theme().get_value(), step.kind == TavroThemeKind::dark)
        << themeKindName(step.kind);
  }
  counting.disconnect();
}

// The colour text gets in a node path, as the style sheet cascades to it.
Rgb textColourAt(GtkWidgetPath* path) {
  GtkStyleContext* context = gtk_style_context_new();
  gtk_style_context_set_path(context, path);
  GdkRGBA colour;
  gtk_style_context_get_color(context, GTK_STATE_FLAG_NORMAL, &colour);
  g_object_unref(context);
  auto channel = [](double value) { return static_cast<std::uint8_t>(value * 255.0 + 0.5); };
  return Rgb{channel(colour.red), channel(colour.green), channel(colour.blue)};
}

// A tooltip's words are in the colour meant for inverted surfaces, on
// them, not the page's ink on the tooltip's dark ground.
TEST(ThemeTest, TooltipsUseTheInvertedColours) {
  testing::ensureGtk();
  for (auto kind : kAllThemeKinds) {
    applyTheme(buildTheme(kind));
    GtkWidgetPath* path = gtk_widget_path_new();
    gtk_widget_path_append_type(path, GTK_TYPE_WINDOW);
    gtk_widget_path_iter_set_object_name(path, 0, "tooltip");
    gtk_widget_path_append_type(path, GTK_TYPE_LABEL);
    gtk_widget_path_iter_set_object_name(path, 1, "label");
    EXPECT_EQ(textColourAt(path), colorsFor(kind).onInverseSurface) << themeKindName(kind);
    gtk_widget_path_unref(path);
  }
  applyTheme(buildTheme(TavroThemeKind::paper));
}

// The colour of a label or icon inside a button of that style class, as the
// style sheet cascades to it in that state.
GdkRGBA buttonContentColour(const char* styleClass, GtkStateFlags state, GType content, const char* name) {
  GtkWidgetPath* path = gtk_widget_path_new();
  gtk_widget_path_append_type(path, GTK_TYPE_WINDOW);
  gtk_widget_path_iter_set_object_name(path, 0, "window");
  gtk_widget_path_append_type(path, GTK_TYPE_BUTTON);
  gtk_widget_path_iter_set_object_name(path, 1, "button");
  if (*styleClass) gtk_widget_path_iter_add_class(path, 1, styleClass);
  gtk_widget_path_iter_set_state(path, 1, state);
  gtk_widget_path_append_type(path, content);
  gtk_widget_path_iter_set_object_name(path, 2, name);
  gtk_widget_path_iter_set_state(path, 2, state);
  GtkStyleContext* context = gtk_style_context_new();
  gtk_style_context_set_path(context, path);
  gtk_style_context_set_state(context, state);
  GdkRGBA colour;
  gtk_style_context_get_color(context, state, &colour);
  g_object_unref(context);
  gtk_widget_path_unref(path);
  return colour;
}

// A disabled button's words and icon are drawn apart from an enabled one's,
// in every look and style: muted ink at 40 % opacity, or muted ink on a
// filled button's grey.
TEST(ThemeTest, DisabledButtonsDrawTheirWordsAndIconsMuted) {
  testing::ensureGtk();
  auto rgb = [](const GdkRGBA& colour) {
    auto channel = [](double value) { return static_cast<std::uint8_t>(value * 255.0 + 0.5); };
    return Rgb{channel(colour.red), channel(colour.green), channel(colour.blue)};
  };
  for (auto kind : kAllThemeKinds) {
    applyTheme(buildTheme(kind));
    const TavroColors colours = colorsFor(kind);
    for (const char* styleClass : {"", "flat", "outlined", "filled", "tonal"}) {
      for (const auto& [type, name] : {std::pair{GTK_TYPE_LABEL, "label"}, std::pair{GTK_TYPE_IMAGE, "image"}}) {
        SCOPED_TRACE(std::string(themeKindName(kind)) + " ." + styleClass + " " + name);
        const GdkRGBA enabled = buttonContentColour(styleClass, GTK_STATE_FLAG_NORMAL, type, name);
        const GdkRGBA disabled = buttonContentColour(styleClass, GTK_STATE_FLAG_INSENSITIVE, type, name);
        EXPECT_FALSE(gdk_rgba_equal(&enabled, &disabled));
        EXPECT_EQ(rgb(disabled), colours.inkMuted);
        if (std::string(styleClass) == "filled" || std::string(styleClass) == "tonal") continue;
        EXPECT_NEAR(disabled.alpha, 0.40, 0.01);
      }
    }
  }
  applyTheme(buildTheme(TavroThemeKind::paper));
}

// A button that removes something ("Remove" in a provider's key sheet) says
// so in the red accent colour while it can be pressed.
TEST(ThemeTest, DestructiveButtonsSpeakInRed) {
  testing::ensureGtk();
  for (auto kind : kAllThemeKinds) {
    SCOPED_TRACE(themeKindName(kind));
    applyTheme(buildTheme(kind));
    const GdkRGBA enabled = buttonContentColour("destructive-action", GTK_STATE_FLAG_NORMAL, GTK_TYPE_LABEL, "label");
    EXPECT_EQ(
        Rgb({static_cast<std::uint8_t>(enabled.red * 255 + 0.5), static_cast<std::uint8_t>(enabled.green * 255 + 0.5),
             static_cast<std::uint8_t>(enabled.blue * 255 + 0.5)}),
        colorsFor(kind).red);
    const GdkRGBA disabled =
        buttonContentColour("destructive-action", GTK_STATE_FLAG_INSENSITIVE, GTK_TYPE_LABEL, "label");
    EXPECT_NEAR(disabled.alpha, 0.40, 0.01);
  }
  applyTheme(buildTheme(TavroThemeKind::paper));
}

}  // namespace
}  // namespace tavro::ui
