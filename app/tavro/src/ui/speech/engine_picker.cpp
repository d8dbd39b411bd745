/*
 * Lets the user choose a voice engine: a button shows the current choice, and a click opens a
 * modal sheet with the rows to choose from. Each row answers with one string: an engine's id, an
 * empty string for no particular engine, or kMoreEngines. pickEngine() waits for that answer and
 * either reports it through onChanged or opens the engines page. The button does not take over the
 * answer itself; it shows a new choice only when update() is called with it.
 */
#include "tavro/ui/speech/engine_picker.hpp"

#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/speech/engine_tile.hpp"

#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

namespace tavro::ui::speech {

using platform::ui::keyed;

namespace {

constexpr const char* kVoiceEnginesPath = "/settings/speech/engines";

// The pointer leads into options.choices and holds only as long as those options do. A chosen id
// that is not among the choices gives null, as if nothing were chosen.
const audio::EngineInfo* pickedEngineOf(const EnginePickerOptions& options) {
  if (!options.chosen) return nullptr;
  for (const auto& choice : options.choices) {
    if (choice.id == *options.chosen) return &choice;
  }
  return nullptr;
}

// GTK heeds the line limit only when a label both wraps and ellipsizes, so both are set: the text
// fills up to that many lines and is then cut.
Gtk::Label* pickerLineLabel(const std::string& key, int lines) {
  auto* label = keyed(Gtk::make_managed<Gtk::Label>(), key);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_lines(lines);
  return label;
}

// A row of the sheet that is no engine: "Automatic" or the unset label.
Gtk::Button* pickerNothingChosenRow(const std::string& key, const std::string& title,
                                    const std::optional<std::string>& subtitle, bool checked,
                                    std::function<void()> onTap) {
  auto* row = keyed(Gtk::make_managed<Gtk::Button>(), key);
  row->set_relief(Gtk::RELIEF_NONE);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* mark = keyed(Gtk::make_managed<Gtk::Image>(), key + ".mark");
  mark->set_from_icon_name(checked ? "radio-checked-symbolic" : "radio-symbolic", Gtk::ICON_SIZE_BUTTON);
  // The icon alone tells a screen reader nothing, so the mark says its state in words.
  mark->get_accessible()->set_description(checked ? "chosen" : "not chosen");
  content->pack_start(*mark, Gtk::PACK_SHRINK);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* titleLabel = Gtk::make_managed<Gtk::Label>(title);
  titleLabel->set_xalign(0);
  makeSemiBold(*titleLabel);
  lines->pack_start(*titleLabel, Gtk::PACK_SHRINK);
  if (subtitle) {
    auto* subtitleLabel = keyed(Gtk::make_managed<Gtk::Label>(*subtitle), key + ".subtitle");
    subtitleLabel->set_xalign(0);
    subtitleLabel->set_line_wrap(true);
    subtitleLabel->get_style_context()->add_class("muted");
    lines->pack_start(*subtitleLabel, Gtk::PACK_SHRINK);
  }
  content->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
  row->add(*content);
  // The button holds a box instead of a label of its own, so its accessible name is given here.
  row->get_accessible()->set_name(title);
  row->signal_clicked().connect(std::move(onTap));
  return row;
}

}  // namespace

// A chosen engine goes first, then the automatic one, then the unset label. With nothing chosen
// and an automatic engine labelled Echo, the first line is "Automatic: Echo" and the second its
// model, if it has one.
EnginePickerLines enginePickerLines(const EnginePickerOptions& options) {
  if (const audio::EngineInfo* current = pickedEngineOf(options)) return {current->label, current->model};
  if (options.automatic) return {"Automatic: " + options.automatic->label, options.automatic->model};
  return {options.unsetLabel.value_or("Choose\u2026"), std::nullopt};
}

EnginePicker::EnginePicker(EnginePickerOptions options) {
  get_style_context()->add_class("outlined");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* label = keyed(Gtk::make_managed<Gtk::Label>(options.label), "engine.picker.label");
  label->set_xalign(0);
  label->get_style_context()->add_class("muted");
  first_ = pickerLineLabel("engine.picker.first", 2);
  second_ = pickerLineLabel("engine.picker.second", 1);
  second_->get_style_context()->add_class("muted");
  second_->get_style_context()->add_class("caption");
  // Keeps the show_all() that ends the constructor from bringing back this line after update() has
  // hidden it for want of a model.
  second_->set_no_show_all(true);
  lines->pack_start(*label, Gtk::PACK_SHRINK);
  lines->pack_start(*first_, Gtk::PACK_SHRINK);
  lines->pack_start(*second_, Gtk::PACK_SHRINK);
  row->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
  auto* arrow = Gtk::make_managed<Gtk::Image>();
  arrow->set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
  row->pack_end(*arrow, Gtk::PACK_SHRINK);
  add(*row);
  signal_clicked().connect([this] { open(); });
  // Comes after both labels are made, since showLines() writes to them.
  update(std::move(options));
  show_all();
}

void EnginePicker::update(EnginePickerOptions options) {
  options_ = std::move(options);
  showLines();
}

void EnginePicker::showLines() {
  const EnginePickerLines lines = enginePickerLines(options_);
  first_->set_text(lines.first);
  second_->set_text(lines.second.value_or(""));
  second_->set_visible(lines.second.has_value());
  get_accessible()->set_name(options_.label + ": " + lines.first);
}

void EnginePicker::open() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // Until the button is placed in a window, its topmost ancestor is no window, and a click opens
  // nothing.
  if (!window) return;
  // The sheet works on its own copy of the options, so an update() while it is open does not
  // change its rows.
  platform::detach(pickEngine(*window, options_));
}

// Builds the content without opening anything. Each row keeps its own copy of choose, the one way
// an answer leaves the sheet.
Gtk::Widget* makeEnginePickerSheet(const EnginePickerOptions& options, std::function<void(std::string)> choose) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* heading = keyed(Gtk::make_managed<Gtk::Label>(options.label), "engine.sheet.heading");
  heading->set_xalign(0);
  heading->get_style_context()->add_class("card-title");
  heading->set_margin_start(8);
  heading->set_margin_bottom(8);
  box->pack_start(*heading, Gtk::PACK_SHRINK);

  auto* list = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2), "engine.sheet");
  const bool nothingChosen = !options.chosen.has_value();
  if (options.automatic) {
    std::string subtitle = options.automatic->oneLine();
    if (nothingChosen) subtitle += " \u00B7 in use";
    list->pack_start(
        *pickerNothingChosenRow("engine.automatic", "Automatic", subtitle, nothingChosen, [choose] { choose(""); }),
        Gtk::PACK_SHRINK);
  }
  if (options.unsetLabel) {
    list->pack_start(*pickerNothingChosenRow("engine.unset", *options.unsetLabel, std::nullopt, nothingChosen,
                                             [choose] { choose(""); }),
                     Gtk::PACK_SHRINK);
  }
  for (const auto& choice : options.choices) {
    EngineTileOptions tile;
    tile.engine = choice;
    // With nothing chosen this is false for each engine, and the mark falls to the rows above.
    tile.inUse = choice.id == options.chosen;
    tile.selected = tile.inUse;
    if (auto note = options.notes.find(choice.id); note != options.notes.end()) tile.note = note->second;
    // The id is copied into the handler, which outlives this loop.
    tile.onTap = [choose, id = choice.id] { choose(id); };
    list->pack_start(*Gtk::make_managed<EngineTile>(std::move(tile)), Gtk::PACK_SHRINK);
  }
  auto* more = keyed(Gtk::make_managed<Gtk::Button>(), "engine.more");
  more->set_relief(Gtk::RELIEF_NONE);
  auto* moreRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* add = Gtk::make_managed<Gtk::Image>();
  add->set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  auto* moreLabel = Gtk::make_managed<Gtk::Label>("More engines\u2026");
  moreLabel->set_xalign(0);
  moreRow->pack_start(*add, Gtk::PACK_SHRINK);
  moreRow->pack_start(*moreLabel, Gtk::PACK_EXPAND_WIDGET);
  more->add(*moreRow);
  more->signal_clicked().connect([choose] { choose(kMoreEngines); });
  list->pack_start(*more, Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The list takes the height its rows ask for as far as there is room, and scrolls beyond that.
  scroller->set_propagate_natural_height(true);
  scroller->add(*list);
  box->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  box->show_all();
  return box;
}

platform::Task<void> pickEngine(Gtk::Window& parent, EnginePickerOptions options) {
  SheetOptions sheet;
  sheet.key = "engine.picker.sheet";
  sheet.maxFraction = 0.85;
  // The builder carries its own copy of the options, and whichever row is pressed closes the sheet
  // with its answer.
  std::function<Gtk::Widget*(SheetCloser<std::string>)> build = [options](SheetCloser<std::string> closer) {
    return makeEnginePickerSheet(options, [closer](std::string answer) { closer.close(std::move(answer)); });
  };
  platform::Task<std::optional<std::string>> picking = showModalSheet<std::string>(parent, sheet, build);
  const std::optional<std::string> answer = co_await picking;
  // A sheet closed without an answer changes nothing. That differs from an empty answer, which
  // clears the choice.
  if (!answer) co_return;
  // Tested before onChanged, so that this marker is not reported as an engine's id. Without a
  // router it leads nowhere, and the choice still stays as it was.
  if (*answer == kMoreEngines) {
    if (options.router) platform::detach(options.router->push(kVoiceEnginesPath));
    co_return;
  }
  if (!options.onChanged) co_return;
  // An empty answer is reported as no value, any other as the engine's id.
  options.onChanged(answer->empty() ? std::nullopt : std::optional<std::string>(*answer));
}

}  // namespace tavro::ui::speech
