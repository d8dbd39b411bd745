/*
 * Turns a set of colours into a GTK style sheet and puts it on the screen. buildTheme fills the
 * placeholders of one fixed sheet with the colours of the wanted kind, and applyTheme swaps the
 * result in for the sheet before it, with an optional timed transition. applyTheme also leaves a
 * copy of the theme on the screen object, where colors() finds it for code that needs the colours
 * themselves. The providers and the change counter are static, so they are shared by all calls to
 * applyTheme.
 */
#include "tavro/ui/tavro_theme.hpp"

#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/settings.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/widget.h>

#include <cstdio>
#include <regex>

namespace tavro::ui {

// Full opacity gives the short hex form, anything less the rgba form with two decimals: 255, 0, 16
// becomes #ff0010, and at 0.4 it becomes rgba(255,0,16,0.40).
std::string cssColor(Rgb colour, double opacity) {
  char text[48];
  if (opacity >= 1.0) {
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  } else {
    std::snprintf(text, sizeof text, "rgba(%d,%d,%d,%.2f)", colour.red, colour.green, colour.blue, opacity);
  }
  return text;
}

namespace {

// The style sheet, with @role@ and @role/percent@ standing for the colours.
constexpr const char* kStyleSheet = R"css(
* { font-family: "Inter"; }
window, .tavro-page, stack, viewport { background-color: @page@; color: @ink@; }
label { color: @ink@; }
.muted, .muted label { color: @inkMuted@; }
.error, label.error { color: @red@; }
.attention { color: @amber@; }
.reading { font-family: "Literata"; }
.ornament { color: @red@; font-family: "Literata"; }

.app-bar { background-color: @page@; color: @ink@; box-shadow: none; border: none; padding: 8px 16px; }
.app-bar-title, dialog .dialog-title { font-family: "Literata"; font-size: 22px; font-weight: bold; color: @ink@; }

separator { background-color: @rule@; min-width: 1px; min-height: 1px; }

.rail { background-color: @page@; padding: 12px 4px; }
.bottom-bar { background-color: @page@; min-height: 64px; border-top: 1px solid @rule@; }
.nav-destination { background: none; border: none; box-shadow: none; padding: 4px 8px; }
.nav-destination .nav-indicator { border-radius: 16px; padding: 4px 20px; }
.nav-destination.selected .nav-indicator { background-color: @rule@; }
.nav-destination label { font-size: 12px; color: @ink@; }
.nav-destination image { color: @ink@; }
.backup-dot { background-color: @amber@; min-width: 8px; min-height: 8px; border-radius: 4px; }

.sheet { background-color: @raised@; }
.modal-sheet { border-radius: 16px 16px 0 0; }
.sheet-handle { background-color: @inkMuted/40@; border-radius: 2px; }
.card { background-color: @raised@; border: 1px solid @rule@; border-radius: 16px; padding: 16px; }
.card.chosen { border: 1.5px solid @red@; }
.edit-toolbar { background-color: @raised@; border: 1px solid @rule@; border-radius: 8px; padding: 2px; box-shadow: 0 2px 6px @ink/25@; }

.snack-bar { background-color: @inverseSurface@; color: @onInverseSurface@; border-radius: 4px; padding: 6px 16px; }
.snack-bar label, .snack-bar button label { color: @onInverseSurface@; }
tooltip, tooltip.background { background-color: @inverseSurface@; color: @onInverseSurface@; border-radius: 4px; }
tooltip label { color: @onInverseSurface@; }

*:focus { outline-color: @blue@; outline-style: solid; outline-width: 2px; outline-offset: -2px; -gtk-outline-radius: 6px; }
button.filled:focus { outline-color: @page@; outline-offset: -5px; -gtk-outline-radius: 16px; }
button.outlined:focus { -gtk-outline-radius: 18px; }

button { color: @ink@; background-image: none; background-color: @raised@; border: 1px solid @rule@; box-shadow: none; text-shadow: none; }
button:disabled label, button:disabled image { color: @inkMuted/40@; }
button:disabled { border-color: @rule/50@; }
button.filled { background-color: @blue@; border-color: @blue@; padding: 8px 20px; border-radius: 20px; }
button.filled label, button.filled image { color: @page@; }
button.filled:disabled { background-color: @rule@; border-color: @rule@; }
button.filled:disabled label, button.filled:disabled image { color: @inkMuted@; }
button.tonal:disabled label { color: @inkMuted@; }
button.outlined { background-color: transparent; border: 1px solid @rule@; padding: 8px 20px; border-radius: 20px; }
button.outlined:disabled { border-color: @rule/50@; }
button.destructive-action:not(:disabled) label { color: @red@; }
button.flat { background-color: transparent; border-color: transparent; }
.fab { background-color: @ink@; color: @page@; }

.segmented button { font-size: 14px; font-weight: 500; background-color: @raised@; color: @ink@; border-color: @rule@; }
.segmented button:checked { background-color: @blue@; }
.segmented button:checked label { color: @page@; }
button.choice-chip:checked { background-color: @blue@; border-color: @blue@; }
button.choice-chip:checked label { color: @page@; }

switch { background-color: @raised@; border: 1px solid @ink/60@; }
switch slider { background-color: @ink/75@; border: none; }
switch:checked { background-color: @blue@; border-color: @blue@; }
switch:checked slider { background-color: @page@; }
switch:disabled { background-color: @rule/40@; border-color: @rule/40@; }
switch:disabled slider { background-color: @inkMuted/35@; }

entry, textview, textview text { background-color: @raised@; color: @ink@; border-color: @rule@; }
entry:focus { border-color: @blue@; box-shadow: inset 0 0 0 1px @blue@; }
entry selection, textview text selection { background-color: @blue@; color: @page@; }

dialog, messagedialog, .dialog-action-area { background-color: @page@; color: @ink@; }

.display-title { font-family: "Literata"; font-size: 44px; font-weight: bold; }
.tagline { font-family: "Literata"; font-size: 24px; font-style: italic; }
.step-title { font-family: "Literata"; font-size: 26px; font-weight: bold; }
.step-label { font-size: 12px; letter-spacing: 1.5px; color: @inkMuted@; }
.bullet-mark { color: @red@; }
.card-title { font-weight: 600; font-size: 16px; }
.check-mark { color: @red@; }

.write-header { border-bottom: 1px solid @rule@; padding: 8px 24px 6px 24px; }
.write-title { font-family: "Literata"; font-size: 17pt; font-weight: bold; color: @ink@; }
.write-status { padding: 2px 0; }
.write-status label { font-size: 12pt; }
.engine-dot { min-width: 7px; min-height: 7px; border-radius: 4px; background-color: @inkMuted/50@; }
.engine-dot.live { background-color: @green@; }
.write-band { background-color: @raised@; padding: 8px 24px; }
.write-save-failed { background-color: @red/12@; padding: 8px 24px; }
.write-missing { font-family: "Literata"; font-size: 18pt; color: @ink@; }
.write-empty-hint { font-family: "Literata"; font-size: 18pt; color: @inkMuted/70@; }
.write-skeleton-bar { background-color: @rule@; }

.section-header { font-size: 9pt; font-weight: 600; letter-spacing: 1px; color: @inkMuted@; }
.project-card { border: 1px solid @blue/50@; border-radius: 16px; padding: 16px; }
.project-badge { background-color: @blue@; border-radius: 8px; min-width: 40px; min-height: 40px; }
.project-badge.round { border-radius: 20px; }
.project-badge label { color: @page@; font-weight: 600; font-size: 14pt; }
.serif-title { font-family: "Literata"; font-size: 13pt; }
.backup-state { border-radius: 10px; padding: 4px 4px 4px 10px; }
.backup-state.green { background-color: @green/15@; }
.backup-state.amber { background-color: @amber/15@; }
.state-dot { min-width: 8px; min-height: 8px; border-radius: 4px; }
.state-dot.green { background-color: @green@; }
.state-dot.amber { background-color: @amber@; }
list.contents-list { background-color: @page@; padding-bottom: 96px; }
.contents-row { padding: 6px 0; transition: background-color 200ms ease-out; }
.contents-row.drop-below { box-shadow: inset 0 -2px @blue@; }
.contents-row.drop-above { box-shadow: inset 0 2px @blue@; }
.contents-root-title { font-family: "Inter"; font-size: 14pt; letter-spacing: 0.6px; font-weight: 600; }
.contents-title { font-family: "Literata"; font-size: 16pt; }
.contents-folder-title { font-weight: 600; }
label.contents-open { color: @red@; }
.contents-synopsis { font-style: italic; font-size: 13pt; color: @inkMuted@; }
.contents-status { font-size: 11px; color: @inkMuted@; }
.contents-audio-now { color: @blue@; }
.contents-audio-done { color: @green@; }
.contents-move-bar { background-color: @raised@; border-top: 1px solid @rule@; }
button.contents-trash-action:not(:disabled) label { color: @red@; }
button.fab, button.contents-dial-action { border-radius: 28px; min-width: 40px; min-height: 40px; }
button.fab image { color: @page@; }
button.fab.contents-mic { background-image: none; background-color: @red@; }
button.fab label { color: @page@; }
button.destructive-text label { color: @red@; }

list.plan-list { background-color: @page@; padding-bottom: 96px; }
.plan-header { font-size: 11px; letter-spacing: 1.2px; color: @inkMuted@; }
.plan-row-title { font-family: "Literata"; font-size: 15pt; }
.mm-row { padding: 2px 0; }
.mm-row.drop-inside { box-shadow: inset 0 0 0 2px @red@; border-radius: 6px; }
.mm-row.drop-before { box-shadow: inset 0 3px @red@; }
.mm-row.drop-after { box-shadow: inset 0 -3px @red@; }
.mm-root-text { font-family: "Literata"; font-size: 18pt; font-weight: bold; }
.mm-text, entry.mm-field { font-family: "Literata"; font-size: 16pt; }
entry.mm-field.mm-root-text { font-size: 18pt; }

.card.steps-next { border: 1.5px solid @blue@; border-radius: 12px; }
.steps-next-label { color: @blue@; font-weight: 600; }
.steps-todo { color: @inkMuted@; }
.steps-done { color: @green@; }
.steps-partial, .steps-outOfDate { color: @amber@; }
label.steps-outOfDate { font-weight: 600; }
.steps-block { color: @red@; font-size: 13px; }

.ai-proposal { background-color: @raised@; border: 1px solid @rule@; border-radius: 16px; padding: 12px 16px; }
.ai-proposal-header { font-weight: 600; }
label.ai-proposal-original { color: @inkMuted@; text-decoration-line: line-through; text-decoration-color: @red@; }
label.ai-proposal-text { color: @blue@; font-family: "Literata"; font-size: 16px; border-left: 3px solid @blue@; padding-left: 10px; }
label.ai-lint { color: @amber@; }
button.ai-attempt { padding: 0 8px; min-height: 24px; border-radius: 12px; }
button.ai-attempt:checked { background-color: @blue@; }
button.ai-attempt:checked label { color: @page@; }
.ai-mark { color: @blue/55@; }
.ghost-bar { background-color: @blue/7@; border: 1px solid @blue/40@; border-radius: 12px; padding: 8px 12px; }
label.ghost-bar-text { color: @blue@; font-weight: 600; }
.ghost-chip { background-color: @blue/7@; border: 1px dashed @blue/55@; border-radius: 14px; padding: 3px 10px; }
.ghost-chip label { color: @blue@; font-style: italic; }
.voice-chip { background-color: @inverseSurface@; border-radius: 18px; padding: 4px 8px 4px 16px; margin: 0 16px 12px 16px; }
.voice-chip label, .voice-chip button label { color: @onInverseSurface@; }
)css";

// Finds a colour by the name that the style sheet uses for it. The result points into c, so it is
// good only as long as c is; an unknown name gives null, which fillColours turns into an
// exception.
const Rgb* roleColour(const TavroColors& c, const std::string& role) {
  struct Role {
    const char* name;
    const Rgb TavroColors::*field;
  };
  // A new colour role needs a line here before the sheet can name it. Names are compared exactly,
  // capitals included.
  static const Role roles[] = {
      {"page", &TavroColors::page},
      {"raised", &TavroColors::raised},
      {"ink", &TavroColors::ink},
      {"inkMuted", &TavroColors::inkMuted},
      {"rule", &TavroColors::rule},
      {"red", &TavroColors::red},
      {"blue", &TavroColors::blue},
      {"green", &TavroColors::green},
      {"amber", &TavroColors::amber},
      {"muted", &TavroColors::muted},
      {"inverseSurface", &TavroColors::inverseSurface},
      {"onInverseSurface", &TavroColors::onInverseSurface},
      {"tint", &TavroColors::tint},
  };
  for (const auto& r : roles) {
    // The table holds pointers to members and not colours, so this one static table serves any set
    // of colours passed in.
    if (role == r.name) return &(c.*r.field);
  }
  return nullptr;
}

// Goes through the sheet once, copying the text between placeholders as it is and writing a colour
// in place of each placeholder.
std::string fillColours(const TavroColors& colours) {
  // The first group is the role and the second the percentage, if there is one: @inkMuted/40@
  // gives inkMuted and 40, while @page@ leaves the second unmatched. Static, so the pattern is
  // compiled only once.
  static const std::regex placeholder(R"(@([A-Za-z]+)(?:/([0-9]+))?@)");
  std::string out;
  // A named string and not a temporary, because the matches and last are iterators into it and
  // need it until the final append.
  std::string text = kStyleSheet;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
    const std::smatch& match = *it;
    // Copies what lies between the end of the last placeholder and the start of this one; it may
    // be empty.
    out.append(last, match[0].first);
    const Rgb* colour = roleColour(colours, match[1].str());
    // A misspelt role stops the theme from being built at all, so the mistake shows at once and
    // does not reach GTK as a broken rule.
    if (!colour) throw std::logic_error("The style sheet names an unknown colour " + match[1].str());
    // Dividing by 100.0 keeps the fraction: 40 gives 0.4, where whole-number division would give
    // 0. Without a percentage the colour is opaque and comes out in hex.
    double opacity = match[2].matched ? std::stoi(match[2].str()) / 100.0 : 1.0;
    out += cssColor(*colour, opacity);
    last = match[0].second;
  }
  // The loop copies only up to the last placeholder, so the rest of the sheet, its closing brace
  // included, is added here.
  out.append(last, text.cend());
  return out;
}

// The name under which applyTheme stores the theme on the screen and colors() looks it up; both
// must use the same one.
const char* const kThemeData = "tavro-theme";

}  // namespace

// Only puts the theme together; what is on screen stays as it is until the result goes to
// applyTheme. Throws if the sheet names a role that roleColour does not know.
TavroTheme buildTheme(TavroThemeKind kind) {
  const TavroColors& colours = colorsFor(kind);
  return TavroTheme{kind, colours, isDarkTheme(kind), fillColours(colours)};
}

// The order matters: the transition rule goes in before the new sheet, so that it is already in
// force when the colours change. A change of zero or less swaps the look at once, without a
// transition.
void applyTheme(const TavroTheme& theme, std::chrono::milliseconds change) {
  auto screen = Gdk::Screen::get_default();
  // While the look changes over, every widget's colours move between the
  // two looks; the rule goes once they have, so that nothing else moves.
  static Glib::RefPtr<Gtk::CssProvider> changing;
  static unsigned changes = 0;
  // Each call takes its own number, by which its timer can later tell whether it still belongs to
  // the newest change. With two calls in quick succession, the first timer finds 1 against 2 and
  // leaves the second call's rule in place.
  const unsigned thisChange = ++changes;
  // A transition still running from an earlier call is taken off first, so there is at most one
  // such rule, with the duration of the latest call.
  if (changing) Gtk::StyleContext::remove_provider_for_screen(screen, changing);
  changing.reset();
  if (change.count() > 0) {
    changing = Gtk::CssProvider::create();
    changing->load_from_data("* { transition-property: all; transition-duration: " + std::to_string(change.count()) +
                             "ms; transition-timing-function: ease-in-out; }");
    // One step above the sheet's own priority, so this rule also wins over transitions that the
    // sheet sets itself, such as the one on contents rows.
    Gtk::StyleContext::add_provider_for_screen(screen, changing, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    // Fires once, when the transition has had its full time. The callback captures just the
    // number, since the provider and the counter are static and need no capture.
    Glib::signal_timeout().connect_once(
        [thisChange] {
          // The rule is removed only by the timer of the newest change and only if it is still
          // there; any other timer has nothing left to do.
          if (thisChange != changes || !changing) return;
          Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), changing);
          changing.reset();
        },
        static_cast<unsigned>(change.count()));
  }
  // Kept between calls because a provider can be taken off the screen only with the same object
  // that was added. Without the removal, every change of theme would leave one more full sheet on
  // the screen.
  static Glib::RefPtr<Gtk::CssProvider> provider;
  if (provider) Gtk::StyleContext::remove_provider_for_screen(screen, provider);
  provider = Gtk::CssProvider::create();
  provider->load_from_data(theme.css);
  // Added for the whole screen and not for one widget, so windows opened later get the look too,
  // with no call of their own.
  Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // GTK parses its whole theme again each time this is set, even to the
  // value it has (about 15 ms, at every start on a light look).
  auto settings = Gtk::Settings::get_for_screen(screen);
  if (settings->property_gtk_application_prefer_dark_theme() != theme.dark) {
    settings->property_gtk_application_prefer_dark_theme() = theme.dark;
  }
  // The screen owns this heap copy, so it outlives the theme passed in. Storing a new one under
  // the same name runs the delete function on the one before, so the copies do not pile up.
  g_object_set_data_full(G_OBJECT(screen->gobj()), kThemeData, new TavroTheme(theme),
                         [](gpointer data) { delete static_cast<TavroTheme*>(data); });
}

// Gives the colours of the theme on the widget's screen, for code that draws by itself and cannot
// use the style sheet. They are returned by value, so the caller's set stays usable after a later
// theme change frees the stored copy, but it does not follow that change and has to be asked for
// again.
TavroColors colors(const Gtk::Widget& context) {
  // The C function takes a pointer to a widget that is not const, though this only reads which
  // screen it is on.
  GdkScreen* screen = gtk_widget_get_screen(const_cast<GtkWidget*>(context.gobj()));
  auto* theme = screen ? static_cast<const TavroTheme*>(g_object_get_data(G_OBJECT(screen), kThemeData)) : nullptr;
  // Before applyTheme has stored a theme on this screen there is nothing to read, and the paper
  // colours stand in.
  return theme ? theme->colors : kPaperColors;
}

}  // namespace tavro::ui
