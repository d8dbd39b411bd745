/*
 * Lays out the settings page and keeps it in step with the stored settings. The build methods make
 * the widgets once, with handlers that write to the settings; changes to settings, API keys or
 * credits come back through refresh, which copies the state into the widgets. While refresh runs,
 * refreshing_ keeps button and slider handlers from writing its own changes back, and switches are
 * set with setQuietly instead. The AI section depends on too much to update piece by piece, so
 * refresh rebuilds it whenever the text from aiSectionShape changes.
 */
#include "tavro/ui/settings/settings_screen.hpp"

#include "tavro/ui/ai/credits_sheet.hpp"
#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/settings/model_picker.hpp"
#include "tavro/ui/settings/settings_rows.hpp"
#include "tavro/ui/shared/confirm_dialog.hpp"
#include "tavro/ui/shared/licences_window.hpp"
#include "tavro/ui/shared/sparkle.hpp"
#include "tavro/ui/shared/wheel_passes_by.hpp"

#include <tavro/bloc/settings/ai_settings_texts.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/comboboxtext.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavro::ui::settings {

using platform::ui::keyed;
using services::AiMode;
using services::AppSettings;

namespace {

constexpr const char* kPrivacyPage = "https://tavro.app/privacy";
// The order here is the order of the segments on screen.
constexpr std::array<AiMode, 3> kModes{AiMode::off, AiMode::editing, AiMode::full};
constexpr std::array<services::AiReplyLength, 4> kReplyLengths{
    services::AiReplyLength::shortReply, services::AiReplyLength::longReply, services::AiReplyLength::veryLong,
    services::AiReplyLength::maximum};

Gtk::Box* card() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  box->get_style_context()->add_class("card");
  return box;
}

// A row of buttons of which exactly one shows pressed.
Gtk::Box* segmentedRow(const std::string& key) {
  auto* row = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0), key);
  row->get_style_context()->add_class("segmented");
  row->get_style_context()->add_class("linked");
  return row;
}

// The row's segments, in order.
std::vector<Gtk::ToggleButton*> segmentsOf(Gtk::Box& row) {
  // The order matters: the arrow keys step through this list, and its first entry is the Tab stop
  // when nothing is pressed.
  std::vector<Gtk::ToggleButton*> segments;
  for (Gtk::Widget* child : row.get_children()) {
    if (auto* segment = dynamic_cast<Gtk::ToggleButton*>(child)) segments.push_back(segment);
  }
  return segments;
}

// A filled row of segments takes Tab as one stop, on its pressed segment, as
// a group of radio buttons does; the arrow keys move the keyboard between
// its segments and Space presses the one it is on.
void takeTabAsOneStop(Gtk::Box& row) {
  auto follow = [row = &row] {
    const std::vector<Gtk::ToggleButton*> segments = segmentsOf(*row);
    // With nothing pressed, the first segment becomes the stop; otherwise Tab could not get into
    // the row at all.
    const bool anyPressed =
        std::any_of(segments.begin(), segments.end(), [](Gtk::ToggleButton* segment) { return segment->get_active(); });
    for (std::size_t i = 0; i < segments.size(); ++i) {
      // The has_focus part keeps a segment reached by arrow key focusable while the keyboard is on
      // it, though another one is pressed.
      segments[i]->set_can_focus(segments[i]->get_active() || (!anyPressed && i == 0) || segments[i]->has_focus());
    }
  };
  // Connects the segments present now, so the row has to be filled before this function is called.
  for (Gtk::ToggleButton* segment : segmentsOf(row)) {
    segment->signal_toggled().connect(follow);
    // Once the keyboard has moved on, only the pressed segment stays a stop.
    segment->signal_focus_out_event().connect([follow](GdkEventFocus*) {
      follow();
      // False lets GTK go on with its own handling of the focus change.
      return false;
    });
  }
  row.signal_key_press_event().connect(
      [row = &row](GdkEventKey* event) {
        int step = 0;
        if (event->keyval == GDK_KEY_Left || event->keyval == GDK_KEY_Up) step = -1;
        if (event->keyval == GDK_KEY_Right || event->keyval == GDK_KEY_Down) step = 1;
        if (step == 0) return false;
        const std::vector<Gtk::ToggleButton*> segments = segmentsOf(*row);
        const auto at = std::find_if(segments.begin(), segments.end(),
                                     [](Gtk::ToggleButton* segment) { return segment->has_focus(); });
        if (at == segments.end()) return false;
        const auto count = static_cast<std::ptrdiff_t>(segments.size());
        // Adding count before the remainder keeps the number from going negative. With three
        // segments, left from the first gives (0 - 1 + 3) % 3 = 2, and right from the last gives
        // (2 + 1 + 3) % 3 = 0.
        Gtk::ToggleButton* next = segments[static_cast<std::size_t>(((at - segments.begin()) + step + count) % count)];
        // An unpressed segment normally can't take focus, so it must be allowed to before
        // grab_focus.
        next->set_can_focus(true);
        next->grab_focus();
        // Stops the key here, or the window's own arrow key navigation would move the focus as
        // well.
        return true;
      },
      false);
  // Sets the first Tab stop, since the handlers run only on later changes.
  follow();
}

Gtk::Scale* slider(const std::string& key, const std::string& name, double low, double high, double step) {
  // The page size is 0 because GTK ends a slider at the upper bound minus the page size; any other
  // value would keep it from reaching high.
  auto* scale = keyed(Gtk::make_managed<Gtk::Scale>(Gtk::Adjustment::create(low, low, high, step, step, 0)), key);
  scale->set_draw_value(false);
  scale->set_digits(2);
  scale->get_accessible()->set_name(name);
  wheelPassesByUnlessFocused(*scale);
  return scale;
}

// Counts steps from low, not from 0: 1.234 with low 0.8 and step 0.1 is 4.34 steps, rounded to 4,
// which gives about 1.2. The step must not be 0.
double snapped(double value, double low, double step) { return low + std::round((value - low) / step) * step; }

}  // namespace

SettingsScreen::SettingsScreen(SettingsScreenLinks links) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(links) {
  platform::ui::setKey(*this, "settings.screen");
  get_style_context()->add_class("tavro-page");
  pack_start(*pageTitleBar("Settings", &links_.router), Gtk::PACK_SHRINK);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(12);
  column->set_margin_bottom(24);
  platform::ui::setKeyboardPlace(*column);
  auto* scopeLine = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  scopeLine->pack_start(*Gtk::make_managed<Gtk::Image>("computer-symbolic", Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  scope_ = keyed(mutedText(""), "settings.scope");
  scopeLine->pack_start(*scope_, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*scopeLine, Gtk::PACK_SHRINK);
  column->pack_start(*buildVoiceCard(), Gtk::PACK_SHRINK);
  column->pack_start(*buildAiCard(), Gtk::PACK_SHRINK);
  // A member box that holds this place on the page. It is empty while AI is off, and
  // rebuildAiSection refills it without touching its neighbours.
  column->pack_start(aiSection_, Gtk::PACK_SHRINK);
  column->pack_start(*sectionHeading("Speech"), Gtk::PACK_SHRINK);
  column->pack_start(*buttonRow("settings.speech", "Speech", "Dictation, read aloud, voices and their engines", true,
                                [this] { open("/settings/speech"); })
                          .button,
                     Gtk::PACK_SHRINK);
  column->pack_start(*buildWriting(), Gtk::PACK_SHRINK);
  column->pack_start(*buildPlan(), Gtk::PACK_SHRINK);
  column->pack_start(*buildAbout(), Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*column);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);

  // Has to follow all the build methods, as refresh uses the widget pointers they store without
  // checking them.
  refresh();
  subscriptions_.push_back(links_.settings.stream().listen([this](const AppSettings&) { refresh(); }));
  subscriptions_.push_back(links_.apiKeys.stream().listen([this](const bloc::ApiKeysState&) { refresh(); }));
  subscriptions_.push_back(links_.credits.stream().listen([this](const bloc::CreditsState&) { refresh(); }));
  show_all();
}

namespace {
constexpr const char* kVoiceFeatures =
    "Speak to write, edit with voice commands, and have your text read aloud. Off hides every microphone and "
    "Read aloud.";
}  // namespace

Gtk::Widget* SettingsScreen::buildVoiceCard() {
  auto* box = card();
  // The one switch turns on every voice feature, reading aloud too, so its
  // row says so beside the switch.
  auto row = switchRow("settings.voice", "Dictation · off", kVoiceFeatures,
                       [this](bool on) { platform::detach(links_.settings.setVoice(on)); });
  // The same text as the visible subtitle, attached to the switch so that assistive technology
  // gives it along with the control.
  row.control->get_accessible()->set_description(kVoiceFeatures);
  row.box->pack_start(*Gtk::make_managed<Gtk::Image>("audio-input-microphone-symbolic", Gtk::ICON_SIZE_BUTTON),
                      Gtk::PACK_SHRINK);
  row.box->reorder_child(*row.box->get_children().back(), 0);
  voiceTitle_ = row.title;
  voice_ = row.control;
  box->pack_start(*row.box, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* SettingsScreen::buildAiCard() {
  auto* box = card();
  aiTitle_ = keyed(Gtk::make_managed<Gtk::Label>(), "settings.aiCard.title");
  aiTitle_->set_xalign(0);
  box->pack_start(*sparkleRow(*aiTitle_, "AI · off"), Gtk::PACK_SHRINK);
  auto* choice = segmentedRow("settings.ai");
  for (AiMode mode : kModes) {
    auto* button = keyed(Gtk::make_managed<Gtk::ToggleButton>(std::string(services::aiModeLabel(mode))),
                         "settings.ai." + std::string(services::aiModeName(mode)));
    button->signal_clicked().connect([this, mode] {
      // In GTK 3 set_active sends clicked too, so refresh sets off this handler. Without the
      // check, merely showing the settings would count as choosing a mode.
      if (refreshing_) return;
      refresh();  // the pressed segment follows the settings, not the click
      platform::detach(chooseAiMode(mode));
    });
    choice->pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
    // Kept so that refresh can press the segment that matches the stored mode.
    modes_.emplace_back(mode, button);
  }
  // After the loop, because the segments must already be in the row.
  takeTabAsOneStop(*choice);
  box->pack_start(*choice, Gtk::PACK_SHRINK);
  aiDescription_ = keyed(mutedText(""), "settings.ai.description");
  box->pack_start(*aiDescription_, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* SettingsScreen::buildWriting() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  box->pack_start(*sectionHeading("Writing"), Gtk::PACK_SHRINK);
  auto* themeLabel = Gtk::make_managed<Gtk::Label>("Theme");
  themeLabel->set_xalign(0);
  box->pack_start(*themeLabel, Gtk::PACK_SHRINK);
  auto* themes = segmentedRow("settings.theme");
  for (TavroThemeKind kind : kAllThemeKinds) {
    auto* chip = keyed(Gtk::make_managed<Gtk::ToggleButton>(std::string(themeKindLabel(kind))),
                       "settings.theme." + std::string(themeKindName(kind)));
    chip->signal_clicked().connect([this, kind] {
      if (refreshing_) return;
      // GTK has already toggled the clicked chip by now. This puts the stored theme's chip back
      // until the setting itself changes.
      refresh();
      platform::detach(links_.settings.setTheme(kind));
    });
    themes->pack_start(*chip, Gtk::PACK_SHRINK);
    themes_.emplace_back(kind, chip);
  }
  takeTabAsOneStop(*themes);
  box->pack_start(*themes, Gtk::PACK_SHRINK);

  fontScaleTitle_ = keyed(Gtk::make_managed<Gtk::Label>(""), "settings.fontScale.title");
  fontScaleTitle_->set_xalign(0);
  box->pack_start(*fontScaleTitle_, Gtk::PACK_SHRINK);
  fontScale_ = slider("settings.fontScale", "Text size", 0.8, 2.0, 0.1);
  fontScale_->signal_value_changed().connect([this] {
    if (refreshing_) return;
    // The slider can stop between steps, so the value is snapped to tenths. The second rounding
    // removes what floating point leaves behind: 0.8 + 4 * 0.1 comes out as 1.2000000000000002 and
    // is stored as 1.2.
    const double value = std::round(snapped(fontScale_->get_value(), 0.8, 0.1) * 10) / 10;
    platform::detach(links_.settings.setFontScale(value));
  });
  box->pack_start(*fontScale_, Gtk::PACK_SHRINK);

  // This handler and the other switch handlers need no check of refreshing_, since refresh sets
  // switches with setQuietly.
  auto colours = switchRow("settings.speakerColours", "Speaker colours", "Tint dialogue by who speaks",
                           [this](bool on) { platform::detach(links_.settings.setSpeakerColours(on)); });
  speakerColours_ = colours.control;
  box->pack_start(*colours.box, Gtk::PACK_SHRINK);
  auto punctuation =
      switchRow("settings.smartPunctuation", "Smart punctuation", "Curly quotes and -- to a dash as you type",
                [this](bool on) { platform::detach(links_.settings.setSmartPunctuation(on)); });
  smartPunctuation_ = punctuation.control;
  box->pack_start(*punctuation.box, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* SettingsScreen::buildPlan() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  box->pack_start(*sectionHeading("Plan"), Gtk::PACK_SHRINK);
  auto planTab = switchRow("settings.planTab", "Show the Plan tab", "Hidden, your notes stay in the project",
                           [this](bool on) { platform::detach(links_.settings.setPlanTabVisible(on)); });
  planTab_ = planTab.control;
  box->pack_start(*planTab.box, Gtk::PACK_SHRINK);
  auto* label = Gtk::make_managed<Gtk::Label>("Mind map view");
  label->set_xalign(0);
  box->pack_start(*label, Gtk::PACK_SHRINK);
  auto* views = segmentedRow("settings.mindMapView");
  // An empty view stands for Automatic and is stored as such, so it needs its own name for the key
  // below.
  const std::vector<std::pair<std::optional<services::MindMapView>, const char*>> choices{
      {std::nullopt, "Automatic"}, {services::MindMapView::list, "List"}, {services::MindMapView::bubbles, "Bubbles"}};
  for (const auto& [view, text] : choices) {
    const std::string name = view ? std::string(services::mindMapViewName(*view)) : "automatic";
    auto* chip = keyed(Gtk::make_managed<Gtk::ToggleButton>(text), "settings.mindMapView." + name);
    // The view is copied by name because C++ before C++20 doesn't allow a structured binding to be
    // captured directly.
    chip->signal_clicked().connect([this, view = view] {
      if (refreshing_) return;
      refresh();
      platform::detach(links_.settings.setMindMapView(view));
    });
    views->pack_start(*chip, Gtk::PACK_SHRINK);
    mindMapViews_.emplace_back(view, chip);
  }
  takeTabAsOneStop(*views);
  box->pack_start(*views, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* SettingsScreen::buildAbout() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  box->pack_start(*sectionHeading("About"), Gtk::PACK_SHRINK);
  // The address is just part of the subtitle; the click opens a page inside the app.
  box->pack_start(*buttonRow("settings.privacy", "Privacy",
                             std::string("No account. Your words stay on your device. ") + kPrivacyPage, true,
                             [this] { open("/about"); })
                       .button,
                  Gtk::PACK_SHRINK);
  box->pack_start(*buttonRow("settings.licences", "Licences", "", true, [this] { openLicencesWindow(*this); }).button,
                  Gtk::PACK_SHRINK);
  return box;
}

// Joins what rebuildAiSection reads when it builds into one text, so refresh can tell whether the
// built widgets still fit. Anything new that the build depends on must be added here, or the
// section goes stale. The warning, the cap and the balance are left out: refresh updates them in
// place, so dragging a slider doesn't replace the slider. Editing and full give the same shape,
// since the section is the same for both.
std::string SettingsScreen::aiSectionShape() const {
  const AppSettings& s = links_.settings.state();
  if (s.aiMode == AiMode::off) return "off";
  std::string shape = s.aiModelId.value_or("") + "|" + s.aiFuzzerModelId.value_or("") + "|" +
                      std::string(services::aiReplyLengthName(s.aiReplyLength)) + "|" +
                      ai::reasoningEffortName(s.aiReasoning) + "|" + (s.aiHumanising ? "h" : "") +
                      (s.aiMarks ? "m" : "");
  // A key added or removed changes the models on offer and the texts that name them.
  for (const ai::ModelInfo& model : links_.apiKeys.state().models()) shape += "|" + model.id;
  for (const bloc::ProviderAccount& account : links_.apiKeys.state().accounts) shape += "|" + account.label();
  return shape;
}

// Empties the section and builds it again from the current state. It is called from refresh with
// refreshing_ set, so the sliders' first values are not stored as choices.
void SettingsScreen::rebuildAiSection() {
  // get_children returns a separate list, so removing while looping is fine. The children are
  // managed, and removal destroys them.
  for (Gtk::Widget* child : aiSection_.get_children()) aiSection_.remove(*child);
  // These pointers led to the widgets just destroyed. Refresh looks for null in them, which is
  // also how it knows the section is empty when AI is off.
  ai_ = AiControls{};
  const AppSettings& s = links_.settings.state();
  if (s.aiMode == AiMode::off) return;
  const bloc::ApiKeysState& keys = links_.apiKeys.state();
  // The two models below are looked up in this local list, so they are for use within this
  // function; none of the handlers captures them.
  const auto models = bloc::selectableModels(keys);
  const ai::ModelInfo* model = bloc::currentModel(models, s.aiModelId);
  const ai::ModelInfo* fuzzer = s.aiFuzzerModelId ? ai::findModel(models, *s.aiFuzzerModelId) : nullptr;

  aiSection_.pack_start(*sectionHeading("AI"), Gtk::PACK_SHRINK);
  // The title is left empty because the balance changes on its own. Refresh writes it straight
  // after the rebuild and on later changes.
  const ButtonRow credits =
      buttonRow("settings.ai.credits", "", "1 credit is US$0.01. Every request shows its estimate first.", false,
                [this] { openCredits(); });
  ai_.creditsTitle = credits.title;
  ai_.credits = credits.button;
  aiSection_.pack_start(*credits.button, Gtk::PACK_SHRINK);
  aiSection_.pack_start(*buttonRow("settings.ai.model", "Model", bloc::modelText(model, keys), false,
                                   [this] { platform::detach(chooseModel(false)); })
                             .button,
                        Gtk::PACK_SHRINK);
  aiSection_.pack_start(*buttonRow("settings.ai.fuzzerModel", "Fuzzer model", bloc::modelText(fuzzer, keys), false,
                                   [this] { platform::detach(chooseModel(true)); })
                             .button,
                        Gtk::PACK_SHRINK);
  aiSection_.pack_start(*buttonRow("settings.ai.apiKeys", "Your own API keys", bloc::apiKeysSubtitle(keys), true,
                                   [this] { open("/settings/api-keys"); })
                             .button,
                        Gtk::PACK_SHRINK);

  auto* length = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* lengthText = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* lengthTitle = keyed(Gtk::make_managed<Gtk::Label>("Longest reply"), "settings.ai.replyLength.title");
  lengthTitle->set_xalign(0);
  lengthText->pack_start(*lengthTitle, Gtk::PACK_SHRINK);
  if (model)
    lengthText->pack_start(*keyed(mutedText(bloc::replyLengthSubtitle(s, *model)), "settings.ai.replyLength"),
                           Gtk::PACK_SHRINK);
  length->pack_start(*lengthText, Gtk::PACK_EXPAND_WIDGET);
  auto* lengths = keyed(Gtk::make_managed<Gtk::ComboBoxText>(), "settings.ai.replyLength.menu");
  for (auto option : kReplyLengths)
    lengths->append(std::string(services::aiReplyLengthName(option)),
                    std::string(services::aiReplyLengthLabel(option)));
  // Selected before the handler is connected, so building the menu doesn't store the setting
  // again.
  lengths->set_active_id(std::string(services::aiReplyLengthName(s.aiReplyLength)));
  lengths->get_accessible()->set_name("Longest reply");
  lengths->set_valign(Gtk::ALIGN_CENTER);
  lengths->signal_changed().connect([this, lengths] {
    platform::detach(links_.settings.setAiReplyLength(services::aiReplyLengthFromName(lengths->get_active_id().raw())));
  });
  length->pack_end(*lengths, Gtk::PACK_SHRINK);
  aiSection_.pack_start(*length, Gtk::PACK_SHRINK);

  // The Thinking row is just for models that reason. Choosing another model changes the shape, so
  // the row comes and goes with the rebuild.
  if (model && model->reasoning) {
    auto* thinking = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* thinkingText = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* title = keyed(Gtk::make_managed<Gtk::Label>("Thinking"), "settings.ai.reasoning");
    title->set_xalign(0);
    thinkingText->pack_start(*title, Gtk::PACK_SHRINK);
    thinkingText->pack_start(*mutedText("More thinking is slower but can be more careful"), Gtk::PACK_SHRINK);
    thinking->pack_start(*thinkingText, Gtk::PACK_EXPAND_WIDGET);
    auto* efforts = keyed(Gtk::make_managed<Gtk::ComboBoxText>(), "settings.ai.reasoning.menu");
    for (std::size_t i = 0; i < ai::kReasoningEffortCount; ++i) {
      // The cast relies on the efforts being numbered from 0 to kReasoningEffortCount - 1 without
      // gaps.
      const auto effort = static_cast<ai::ReasoningEffort>(i);
      efforts->append(ai::reasoningEffortName(effort), ai::reasoningEffortLabel(effort));
    }
    efforts->set_active_id(ai::reasoningEffortName(s.aiReasoning));
    efforts->get_accessible()->set_name("Thinking");
    efforts->set_valign(Gtk::ALIGN_CENTER);
    efforts->signal_changed().connect([this, efforts] {
      platform::detach(links_.settings.setAiReasoning(ai::reasoningEffortFromName(efforts->get_active_id().raw())));
    });
    thinking->pack_end(*efforts, Gtk::PACK_SHRINK);
    aiSection_.pack_start(*thinking, Gtk::PACK_SHRINK);
  }

  auto humanising = switchRow("settings.ai.humanising", "Writing rules",
                              "Sound like you, not a machine: no stock phrases, keep your point of view and tense",
                              [this](bool on) { platform::detach(links_.settings.setAiHumanising(on)); });
  // The row's handler is already connected at this point, so a plain set_active would write the
  // setting back.
  setQuietly(*humanising.control, s.aiHumanising);
  aiSection_.pack_start(*humanising.box, Gtk::PACK_SHRINK);
  // Switching the rules on or off changes the shape, and the rebuild adds or drops this row.
  if (s.aiHumanising) {
    auto editRules =
        buttonRow("settings.ai.editRules", "Edit writing rules", "", true, [this] { open("/settings/writing-rules"); });
    editRules.button->set_margin_start(24);
    aiSection_.pack_start(*editRules.button, Gtk::PACK_SHRINK);
  }
  aiSection_.pack_start(*buttonRow("settings.ai.commands", "AI commands",
                                   "What Tavro tells the AI for each command and step; reword them for your model",
                                   true, [this] { open("/settings/ai-commands"); })
                             .button,
                        Gtk::PACK_SHRINK);

  ai_.warnTitle = keyed(Gtk::make_managed<Gtk::Label>(""), "settings.ai.warn.title");
  ai_.warnTitle->set_xalign(0);
  aiSection_.pack_start(*ai_.warnTitle, Gtk::PACK_SHRINK);
  // The upper end is at least 0.05, so the slider starts with a range that isn't empty. Refresh
  // then sets it to the cap.
  ai_.warn = slider("settings.ai.warn", "Warn above", 0, std::max(s.aiCapUsd, 0.05), 0.05);
  ai_.warn->signal_value_changed().connect([this] {
    if (refreshing_) return;
    // Read at each move, not captured, because the cap can change while this slider stays in
    // place. The step is worked out as in refresh, and the two must stay alike for the slider and
    // the stored value to agree. If the cap were 1.00 with 20 divisions, the step would be 0.05
    // and 0.37 would snap to 0.35.
    const double cap = links_.settings.state().aiCapUsd;
    const double step = cap / bloc::warnDivisions(cap);
    platform::detach(links_.settings.setAiWarnUsd(bloc::roundToCents(snapped(ai_.warn->get_value(), 0, step))));
  });
  aiSection_.pack_start(*ai_.warn, Gtk::PACK_SHRINK);
  ai_.capTitle = keyed(Gtk::make_managed<Gtk::Label>(""), "settings.ai.cap.title");
  ai_.capTitle->set_xalign(0);
  aiSection_.pack_start(*ai_.capTitle, Gtk::PACK_SHRINK);
  ai_.cap = slider("settings.ai.cap", "Stop each request at", 0.05, 5.0, 0.05);
  ai_.cap->signal_value_changed().connect([this] {
    if (refreshing_) return;
    const double cap = bloc::roundToNickel(ai_.cap->get_value());
    const double warn = links_.settings.state().aiWarnUsd;
    platform::detach(links_.settings.setAiCapUsd(cap));
    // The warning never stands above the cap.
    if (cap < warn) platform::detach(links_.settings.setAiWarnUsd(cap));
  });
  aiSection_.pack_start(*ai_.cap, Gtk::PACK_SHRINK);

  auto marks = switchRow("settings.ai.marks", "Mark AI-written paragraphs",
                         "A small sparkle in the margin, like the assistant’s icon. Marks stay on this device.",
                         [this](bool on) { platform::detach(links_.settings.setAiMarks(on)); });
  setQuietly(*marks.control, s.aiMarks);
  aiSection_.pack_start(*marks.box, Gtk::PACK_SHRINK);
  // The screen's own show_all runs once, so widgets made in a later rebuild have to be shown here.
  aiSection_.show_all();
}

void SettingsScreen::refresh() {
  // A plain flag, not a counter: a refresh inside a refresh would clear it too soon. The handlers
  // that call refresh therefore check it first.
  refreshing_ = true;
  const AppSettings& s = links_.settings.state();
  scope_->set_text(links_.session.current()
                       ? "For every project on this device. Settings for one project are on its card in Manage."
                       : "For every project on this device.");
  const std::string voiceTitle = std::string("Dictation · ") + (s.voiceOn ? "on" : "off");
  voiceTitle_->set_text(voiceTitle);
  // The switch is named by its row's title, which says its state.
  platform::ui::setAccessibleName(*voice_, voiceTitle);
  setQuietly(*voice_, s.voiceOn);
  aiTitle_->set_text(std::string("AI · ") + (s.aiMode == AiMode::off ? "off" : "on"));
  // Pressing one segment doesn't release the others, so each is set, pressed or not.
  for (auto& [mode, button] : modes_) button->set_active(mode == s.aiMode);
  aiDescription_->set_text(std::string(services::aiModeDescription(s.aiMode)));
  for (auto& [kind, chip] : themes_) chip->set_active(kind == s.theme);
  for (auto& [view, chip] : mindMapViews_) chip->set_active(view == s.mindMapView);
  fontScaleTitle_->set_text(bloc::textSizeTitle(s.fontScale));
  fontScale_->set_value(s.fontScale);
  setQuietly(*speakerColours_, s.speakerColours);
  setQuietly(*smartPunctuation_, s.smartPunctuation);
  setQuietly(*planTab_, s.planTabVisible);

  const std::string shape = aiSectionShape();
  if (shape != aiShape_) {
    // Stored along with the rebuild, so later refreshes with the same shape leave the section's
    // widgets, and the keyboard's place in them, alone.
    aiShape_ = shape;
    rebuildAiSection();
  }
  if (ai_.creditsTitle) {
    const std::string title = "AI credits \u00b7 " + links_.credits.state().balanceLabel();
    ai_.creditsTitle->set_text(title);
    // The button was built with an empty title and so with an empty name; both have to follow the
    // balance.
    ai_.credits->get_accessible()->set_name(title);
  }
  // One check is enough for both sliders and their titles, as rebuildAiSection sets all four or
  // none.
  if (ai_.cap) {
    ai_.warnTitle->set_text("Warn above " + bloc::creditsLabel(s.aiWarnUsd));
    ai_.capTitle->set_text("Stop each request at " + bloc::creditsLabel(s.aiCapUsd));
    const double step = s.aiCapUsd / bloc::warnDivisions(s.aiCapUsd);
    // The range goes before the value, because a slider holds its value within the range it has.
    // If the cap rises from 0.50 to 1.00 with a warning of 0.80, setting the value first would
    // stop it at 0.50.
    ai_.warn->set_range(0, s.aiCapUsd);
    ai_.warn->set_increments(step, step);
    ai_.warn->set_value(std::clamp(s.aiWarnUsd, 0.0, s.aiCapUsd));
    ai_.cap->set_value(s.aiCapUsd);
  }
  refreshing_ = false;
}

platform::Task<void> SettingsScreen::chooseAiMode(AiMode mode) {
  // The holder outlives the screen, which may close while the dialog asks.
  bloc::SettingsCubit& settings = links_.settings;
  // The question is asked just when AI goes from off to on. Moving between editing and full, or
  // turning AI off, goes straight to the setting.
  if (mode != AiMode::off && settings.state().aiMode == AiMode::off) {
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    // With no window to ask in, the mode stays as it is rather than being turned on unasked.
    if (!window) co_return;
    ConfirmOptions question;
    question.key = "ai.disclosure";
    question.title = "Turn on AI?";
    question.text = bloc::kAiDisclosureText;
    question.cancelLabel = "Not now";
    question.confirmLabel = "Turn on";
    question.confirmKey = "ai.disclosure.ok";
    auto asking = confirmDialog(*window, question);
    // Declining leaves the setting alone, and the click handler's refresh has already put the
    // pressed segment back on Off. After this wait the code uses the settings reference and not
    // the screen.
    if (!co_await asking) co_return;
  }
  auto setting = settings.setAiMode(mode);
  co_await setting;
}

platform::Task<void> SettingsScreen::chooseModel(bool fuzzer) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) co_return;
  const AppSettings& s = links_.settings.state();
  const auto models = bloc::selectableModels(links_.apiKeys.state());
  ModelPickerOptions options;
  options.settingName = fuzzer ? "fuzzerModel" : "model";
  options.keys = links_.apiKeys.state();
  // The fuzzer model may be left unset, so its picker offers None; the main model's doesn't.
  options.optional = fuzzer;
  if (fuzzer) {
    // An empty id matches the None row, which then shows pressed.
    options.currentId = s.aiFuzzerModelId.value_or("");
  } else if (const ai::ModelInfo* current = bloc::currentModel(models, s.aiModelId)) {
    // Goes by the model in effect, as currentModel gives it, rather than the stored id, so the
    // picker marks the model the section shows.
    options.currentId = current->id;
  }
  // The holder outlives the screen, which may close while the picker asks.
  bloc::SettingsCubit& settings = links_.settings;
  auto picking = pickModel(*window, options);
  const std::optional<std::string> chosen = co_await picking;
  // No value means nothing was chosen, so the setting stays.
  if (!chosen) co_return;
  // An empty id is the None row, which clears the setting. Without this step an empty text would
  // be stored as if it were a model's id.
  const std::optional<std::string> id = chosen->empty() ? std::nullopt : chosen;
  auto setting = fuzzer ? settings.setAiFuzzerModel(id) : settings.setAiModel(id);
  co_await setting;
}

void SettingsScreen::open(const std::string& location) { platform::detach(links_.router.push(location)); }

// Does nothing while the screen isn't inside a window, since the sheet needs a parent.
void SettingsScreen::openCredits() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return;
  platform::detach(showCreditsSheet(*window, links_.credits, [this](const std::string& text) {
    links_.messenger.show(platform::ui::SnackBar(text));
  }));
}

}  // namespace tavro::ui::settings
