/*
 * Builds the Steps screen, which leads a story from synopsis to written scenes with one card per
 * status in the steps state. The constructor listens to the steps and settings streams and starts
 * the load; each emission calls redraw(), which shows a spinner until the state is loaded and then
 * rebuilds the cards. A click does not edit a card directly: it starts a coroutine or a request,
 * and the cards change when a new state arrives. Coroutines copy alive_ before they suspend and
 * test it afterwards, since the screen may be destroyed in between.
 */
#include "tavro/ui/plan/steps_screen.hpp"

#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/shared/flow_of_controls.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/shared/shown_name.hpp"

#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/long_words.hpp>
#include <tavro_platform/ui/motion.hpp>

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

namespace tavro::ui::plan {

using data::StepProgress;
using data::StoryStep;
using platform::Task;
using platform::ui::keyed;

namespace {

constexpr const char* kIntro =
    "Run each step when you are ready. Edit what it made before going on: the next step works from your version. "
    "Run a step again to revise what it made.";

// The names become parts of widget keys and CSS classes, such as steps-done and steps-outOfDate,
// so a changed string must also change in any style rule or key lookup that uses it.
std::string progressName(StepProgress progress) {
  switch (progress) {
    case StepProgress::todo: return "todo";
    case StepProgress::done: return "done";
    case StepProgress::partial: return "partial";
    case StepProgress::outOfDate: return "outOfDate";
  }
  return "todo";
}

const char* progressLabel(StepProgress progress) {
  switch (progress) {
    case StepProgress::todo: return "To do";
    case StepProgress::done: return "Done";
    case StepProgress::partial: return "Partly done";
    case StepProgress::outOfDate: return "Out of date";
  }
  return "To do";
}

const char* progressIcon(StepProgress progress) {
  switch (progress) {
    case StepProgress::todo: return "radio-symbolic";
    case StepProgress::done: return "emblem-ok-symbolic";
    case StepProgress::partial: return "appointment-soon-symbolic";
    case StepProgress::outOfDate: return "view-refresh-symbolic";
  }
  return "radio-symbolic";
}

Gtk::Label* wrapped(const std::string& text, const char* styleClass = nullptr) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  platform::ui::breakLongWords(*label);  // a scene's title may have no place to break
  if (styleClass) label->get_style_context()->add_class(styleClass);
  return label;
}

Gtk::Button* action(const std::string& text, const std::string& key, bool filled) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(text), key);
  button->get_style_context()->add_class(filled ? "filled" : "outlined");
  showButtonLabelAsName(*button);  // "Write “…”" names a scene, whose title may be long
  return button;
}

}  // namespace

// Until the load the title and subtitle are fixed texts, as there is nothing to count. After it,
// three steps done, one still to come and two out of date give "Steps · 3 of 6 done" over "Next:
// ", that step's title and " · 2 out of date".
StepsSummary stepsSummary(const bloc::StepsState& state) {
  if (!state.loaded) return {"Steps", "From a synopsis to written scenes, one step at a time"};
  StepsSummary summary{"Steps · " + std::to_string(state.doneCount()) + " of 6 done", ""};
  const std::optional<StoryStep> next = state.nextStep();
  summary.subtitle = next ? "Next: " + std::string(data::storyStepTitle(*next)) : "Every step done";
  int outOfDate = 0;
  for (const auto& status : state.statuses) outOfDate += status.progress == StepProgress::outOfDate ? 1 : 0;
  if (outOfDate > 0) summary.subtitle += " · " + std::to_string(outOfDate) + " out of date";
  return summary;
}

// The scenes step alone can be blocked, in each mode other than full, off included. An empty
// result means no block, and card() turns it into the enabled flag for addActions().
std::optional<std::string> stepBlockNote(StoryStep step, services::AiMode aiMode) {
  if (step == StoryStep::scenes && aiMode != services::AiMode::full)
    return "Writing scenes needs Full AI (Settings ▸ AI).";
  return std::nullopt;
}

StepsScreen::StepsScreen(StepsScreenLinks links)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), links_(std::move(links)), cards_(Gtk::ORIENTATION_VERTICAL, 12) {
  keyed(this, "steps.screen");
  pack_start(*pageTitleBar("Steps", links_.router), Gtk::PACK_SHRINK);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  platform::ui::spinWhileShown(*spinner);
  body_.add(*spinner, "loading");
  cards_.set_margin_start(16);
  cards_.set_margin_end(16);
  cards_.set_margin_bottom(16);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(cards_);
  body_.add(*scroller, "cards");
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  // The children must be visible before redraw() picks a page, as a GTK stack does not switch to a
  // hidden child.
  show_all();
  // Both listeners are in place before load() starts, so no state it emits is missed. The settings
  // matter here because the AI mode decides whether the scenes card is blocked.
  stepStates_ = links_.steps.stream().listen([this](const bloc::StepsState&) { redraw(); });
  settingStates_ = links_.settings.stream().listen([this](const services::AppSettings&) { redraw(); });
  platform::detach(links_.steps.load());
  redraw();
}

// The flag is shared with the coroutines, so they can still read it after the screen is gone.
StepsScreen::~StepsScreen() { *alive_ = false; }

// Outside a window the topmost widget is not a Gtk::Window, so the cast gives null and callers
// must check for it.
Gtk::Window* StepsScreen::window() { return dynamic_cast<Gtk::Window*>(get_toplevel()); }

// Without links_.starters.requests the stored setting does not count and the mode is off, so the
// scenes card shows its block note and keeps its write button disabled.
services::AiMode StepsScreen::aiMode() const {
  return links_.starters.requests ? links_.settings.state().aiMode : services::AiMode::off;
}

void StepsScreen::redraw() {
  const bloc::StepsState& state = links_.steps.state();
  if (!state.loaded) {
    body_.set_visible_child("loading");
    return;
  }
  // Removing a managed widget destroys it, so pointers to a card or its controls must not be kept
  // across a redraw. get_children() returns a copy, so the loop is not upset by the removals.
  for (Gtk::Widget* child : cards_.get_children()) cards_.remove(*child);
  cards_.pack_start(*wrapped(kIntro, "muted"), Gtk::PACK_SHRINK);
  for (std::size_t i = 0; i < state.statuses.size(); ++i) {
    cards_.pack_start(*card(i + 1, state.statuses[i], state), Gtk::PACK_SHRINK);
  }
  cards_.show_all();
  body_.set_visible_child("cards");
}

Gtk::Widget* StepsScreen::card(std::size_t number, const bloc::StepStatus& status, const bloc::StepsState& state) {
  const std::string name(data::storyStepName(status.step));
  auto* frame = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6), "steps." + name);
  frame->get_style_context()->add_class("card");
  // nextStep() is optional: when it is empty the comparison is false for each card, so none is
  // marked.
  const bool next = state.nextStep() == status.step;
  if (next) frame->get_style_context()->add_class("steps-next");
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* icon = keyed(Gtk::make_managed<Gtk::Image>(), "steps." + name + "." + progressName(status.progress));
  icon->set_from_icon_name(progressIcon(status.progress), Gtk::ICON_SIZE_BUTTON);
  icon->get_style_context()->add_class("steps-" + progressName(status.progress));
  heading->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* title = wrapped(std::to_string(number) + ". " + std::string(data::storyStepTitle(status.step)), "card-title");
  heading->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  // A screen reader gets the numbered title for the card and the state in words for the icon,
  // which has no text of its own.
  platform::ui::setAccessibleName(*frame, title->get_text());
  platform::ui::setAccessibleName(*icon, progressLabel(status.progress));
  if (next) heading->pack_start(*wrapped("Next", "steps-next-label"), Gtk::PACK_SHRINK);
  frame->pack_start(*heading, Gtk::PACK_SHRINK);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  inner->set_margin_start(28);
  inner->pack_start(*wrapped(std::string(data::storyStepDescription(status.step)), "muted"), Gtk::PACK_SHRINK);
  if (status.detail) {
    auto* detail = keyed(wrapped(*status.detail), "steps." + name + ".detail");
    if (status.progress == StepProgress::outOfDate) detail->get_style_context()->add_class("steps-outOfDate");
    inner->pack_start(*detail, Gtk::PACK_SHRINK);
  }
  const std::optional<std::string> block = stepBlockNote(status.step, aiMode());
  if (block) inner->pack_start(*wrapped(*block, "steps-block"), Gtk::PACK_SHRINK);
  addActions(*inner, status, state, !block);
  frame->pack_start(*inner, Gtk::PACK_SHRINK);
  return frame;
}

// Fills the lower part of a card according to its step. The enabled flag affects just the button
// that writes the next scene; the style and synopsis buttons stay clickable in each AI mode.
void StepsScreen::addActions(Gtk::Box& into, const bloc::StepStatus& status, const bloc::StepsState& state,
                             bool enabled) {
  // Partly done and out of date count as started too. A started step gets an outlined button
  // worded for changing it, a fresh one the filled button.
  const bool started = status.progress != StepProgress::todo;
  auto* row = Gtk::make_managed<Gtk::FlowBox>();
  row->set_selection_mode(Gtk::SELECTION_NONE);
  row->set_homogeneous(false);
  auto add = [row](Gtk::Widget* widget, bool sensitive) {
    widget->set_sensitive(sensitive);
    addToFlow(*row, *widget);
  };
  const StoryStep step = status.step;
  const std::string name(data::storyStepName(step));
  switch (step) {
    case StoryStep::style: {
      auto* choose = action(started ? "Change" : "Choose", "steps.style.choose", !started);
      choose->signal_clicked().connect([this] { platform::detach(showStyleSheet()); });
      add(choose, true);
      break;
    }
    case StoryStep::synopsis: {
      auto* write = action(started ? "Open" : "Write it", "steps.synopsis.write", !started);
      write->signal_clicked().connect([this] { platform::detach(openSynopsis()); });
      add(write, true);
      break;
    }
    // The outline, the cast, the chapters and the checks are requests about
    // the whole book, which the AI does not carry out: their cards offer no
    // action, and say why.
    case StoryStep::outline:
    case StoryStep::cast:
    case StoryStep::chapters:
    case StoryStep::checks:
      into.pack_start(*keyed(wrapped("The AI can\u2019t do this step yet: it works on the whole book, and requests "
                                     "about the whole book don\u2019t run in this version. You can do it yourself in "
                                     "the Plan.",
                                     "muted"),
                             "steps." + name + ".why"),
                      Gtk::PACK_SHRINK);
      break;
    case StoryStep::scenes: {
      if (state.nextScene) {
        auto* write = action("Write “" + state.nextScene->title + "”", "steps.scenes.next", true);
        // The handler keeps its own copy of the id, because state is a reference and may have
        // changed by the time of the click.
        write->signal_clicked().connect(
            [this, id = state.nextScene->docId] { platform::detach(links_.starters.writeSceneFromSynopsis(id)); });
        add(write, enabled);
      } else {
        const bool chaptersTodo = state.statusOf(StoryStep::chapters).progress == StepProgress::todo;
        into.pack_start(*wrapped(chaptersTodo ? "Plan the chapters and scenes first."
                                              : "Every planned scene has text. Rewrite one from Contents or Write.",
                                 "muted"),
                        Gtk::PACK_SHRINK);
      }
      break;
    }
  }
  into.pack_start(*row, Gtk::PACK_SHRINK);
}

// Opens the synopsis note in the editor, then the Write screen. A note id of 42 is requested from
// the editor as "note:42".
Task<void> StepsScreen::openSynopsis() {
  std::shared_ptr<bool> alive = alive_;
  Task<std::string> finding = links_.steps.synopsisNote();
  const std::string id = co_await finding;
  // links_ belongs to the screen, so it must not be touched once the flag is false.
  if (!*alive) co_return;
  links_.editor.add(bloc::EditorOpenRequested("note:" + id));
  links_.openWrite();
}

Task<void> StepsScreen::showStyleSheet() {
  Gtk::Window* parent = window();
  if (!parent) co_return;
  // The working copy lives with the sheet; only "Save" hands it back.
  auto working = std::make_shared<data::StyleChoices>(links_.steps.state().style);
  // The signal handlers below outlive this builder call, so they hold working by shared pointer
  // and see one another's changes.
  const std::function<Gtk::Widget*(SheetCloser<data::StyleChoices>)> build =
      [working](SheetCloser<data::StyleChoices> closer) -> Gtk::Widget* {
    auto* column = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8), "steps.style.sheet");
    column->set_margin_start(20);
    column->set_margin_end(20);
    column->set_margin_bottom(16);
    column->pack_start(*wrapped("Style", "card-title"), Gtk::PACK_SHRINK);
    column->pack_start(*wrapped("Pick what fits; leave any you have no view on. It becomes the Style note, which every "
                                "AI request reads, and you can edit the note itself too.",
                                "muted"),
                       Gtk::PACK_SHRINK);
    auto chips = std::make_shared<std::vector<std::pair<std::string, std::vector<Gtk::ToggleButton*>>>>();
    for (const data::StyleQuestion& question : data::styleQuestions()) {
      const std::string key(question.key);
      column->pack_start(*wrapped(std::string(question.label), "card-title"), Gtk::PACK_SHRINK);
      auto* row = Gtk::make_managed<Gtk::FlowBox>();
      row->set_selection_mode(Gtk::SELECTION_NONE);
      std::vector<Gtk::ToggleButton*> buttons;
      // Stays empty for a question without a pick, and then compares unequal to each index, so no
      // chip starts active.
      std::optional<int> picked;
      for (const auto& [pickKey, index] : working->picks) {
        if (pickKey == key) picked = index;
      }
      for (std::size_t i = 0; i < question.options.size(); ++i) {
        auto* chip = keyed(Gtk::make_managed<Gtk::ToggleButton>(std::string(question.options[i].label)),
                           "steps.style." + key + "." + std::to_string(i));
        chip->set_active(picked == static_cast<int>(i));
        buttons.push_back(chip);
        addToFlow(*row, *chip);
      }
      // Connected after the starting chips are set, so showing the saved picks does not run the
      // handlers. Each handler copies the vector, since buttons ends with this pass of the outer
      // loop.
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->signal_toggled().connect([working, buttons, key, i] {
          // Makes the toggles act as one choice that can also be cleared. With option 0 picked and
          // 2 clicked, working moves to 2 first; then chip 0 is switched off, and its own handler
          // takes the else branch, finds 2 picked rather than 0 and leaves that alone.
          if (buttons[i]->get_active()) {
            *working = working->pick(key, static_cast<int>(i));
            for (std::size_t other = 0; other < buttons.size(); ++other) {
              if (other != i && buttons[other]->get_active()) buttons[other]->set_active(false);
            }
          } else {
            // Tells a chip the user switched off from one switched off by the loop above. In the
            // first case the pick still names this chip, so it is cleared and the question is left
            // open.
            bool stillPicked = false;
            for (const auto& [pickKey, index] : working->picks) stillPicked |= pickKey == key && index == int(i);
            if (stillPicked) *working = working->pick(key, std::nullopt);
          }
        });
      }
      column->pack_start(*row, Gtk::PACK_SHRINK);
    }
    Gtk::Label* caption = wrapped("Anything else");
    column->pack_start(*caption, Gtk::PACK_SHRINK);
    auto* extra = keyed(Gtk::make_managed<Gtk::TextView>(), "steps.style.extra");
    // A text view takes no name from the caption above it.
    extra->get_accessible()->set_name("Anything else");
    caption->set_mnemonic_widget(*extra);
    extra->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    extra->set_size_request(-1, 60);
    // Tab leaves the note for the save button; a tab character has no place in it.
    extra->set_accepts_tab(false);
    extra->get_buffer()->set_text(working->extra);
    extra->set_tooltip_text("e.g. British spelling; no epilogue; Mara never swears");
    column->pack_start(*extra, Gtk::PACK_SHRINK);
    auto* save = action("Save the Style note", "steps.style.save", true);
    save->set_halign(Gtk::ALIGN_END);
    // The extra text is read here, at the click, and not tracked while typing, so closing the
    // sheet without Save drops it along with the changed picks.
    save->signal_clicked().connect(
        [closer, working, extra] { closer.close(working->withExtra(extra->get_buffer()->get_text())); });
    column->pack_start(*save, Gtk::PACK_SHRINK);
    return column;
  };
  std::shared_ptr<bool> alive = alive_;
  Task<std::optional<data::StyleChoices>> showing = showModalSheet<data::StyleChoices>(
      *parent, SheetOptions{.key = "steps.style.sheetWindow", .tall = true, .openFraction = 0.85, .maxFraction = 0.85},
      build);
  std::optional<data::StyleChoices> chosen = co_await showing;
  // No value means the sheet was closed without Save, and the stored style stays as it was.
  if (!chosen || !*alive) co_return;
  Task<std::string> saving = links_.steps.saveStyle(*chosen);
  co_await saving;
}

}  // namespace tavro::ui::plan
