/*
 * Shows the models the user can choose from, grouped by the app's own roster and by each provider
 * account, with a search field when the list is long. pickModel puts the view in a modal sheet and
 * hands back the id of the clicked row, while makeModelPickerView gives the bare view with a
 * callback. An empty id means the None row, which is different from a result with no value.
 */
#include "tavro/ui/settings/model_picker.hpp"

#include "tavro/ui/settings/settings_rows.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"

#include <tavro/ai/app_roster.hpp>
#include <tavro/bloc/settings/ai_settings_texts.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/togglebutton.h>

namespace tavro::ui::settings {

using platform::ui::keyed;

namespace {

struct ModelGroup {
  std::string heading;
  std::vector<ai::ModelInfo> models;
};

// The app's roster comes first and is there even with no accounts. An account without models still
// makes a group.
std::vector<ModelGroup> groupsOf(const bloc::ApiKeysState& keys) {
  std::vector<ModelGroup> groups{{"Tavro credits", ai::appRoster()}};
  for (const bloc::ProviderAccount& account : keys.accounts) {
    groups.push_back({"Your " + account.label() + " key", account.models});
  }
  return groups;
}

}  // namespace

// Every row is made once; a search only shows and hides rows, so a keystroke
// stays cheap with hundreds of models.
class ModelPickerView : public Gtk::Box {
 public:
  ModelPickerView(ModelPickerOptions options, std::function<void(std::string)> choose)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), options_(std::move(options)), choose_(std::move(choose)) {
    const std::vector<ModelGroup> groups = groupsOf(options_.keys);
    std::size_t total = 0;
    for (const ModelGroup& group : groups) total += group.models.size();
    // The None row isn't counted: 15 models show no search field, 16 do.
    if (total > 15) {
      search_ = keyed(Gtk::make_managed<Gtk::SearchEntry>(), "settings.ai." + options_.settingName + "Search");
      search_->set_placeholder_text("Find a model");
      search_->signal_search_changed().connect([this] { filter(); });
      pack_start(*search_, Gtk::PACK_SHRINK);
    }
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // The list asks for its full height and scrolls once it is given less.
    scroller_.set_propagate_natural_height(true);
    keyed(&list_, "settings.ai.models");
    scroller_.add(list_);
    pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    // Added before the groups so that it stays on top. Its id is empty, so an empty currentId
    // shows this row pressed.
    if (options_.optional) none_ = addRow("", "None", "", "settings.ai." + options_.settingName + ".none");
    for (const ModelGroup& group : groups) {
      Section section;
      // A single group needs no heading. The heading pointer then stays null, which filter checks.
      if (groups.size() > 1) {
        section.heading = sectionHeading(group.heading);
        list_.pack_start(*section.heading, Gtk::PACK_SHRINK);
      }
      for (const ai::ModelInfo& model : group.models) {
        section.rows.emplace_back(model, addRow(model.id, bloc::modelTitle(model), bloc::priceLine(model),
                                                "settings.ai." + options_.settingName + "." + model.id));
      }
      sections_.push_back(std::move(section));
    }
    show_all();
    // Once laid out, the current model's row shows 30% down the list.
    Glib::signal_idle().connect_once(sigc::mem_fun(*this, &ModelPickerView::scrollToCurrent));
  }

 private:
  struct Section {
    Gtk::Widget* heading = nullptr;
    // Holds copies of the models, because filter needs them long after the constructor's groups
    // are gone.
    std::vector<std::pair<ai::ModelInfo, Gtk::Widget*>> rows;
  };

  void filter() {
    const std::string search = search_ ? search_->get_text().raw() : "";
    // None goes away as soon as something other than blanks is typed; a search of two spaces keeps
    // it.
    if (none_) none_->set_visible(search.find_first_not_of(" \t") == std::string::npos);
    for (Section& section : sections_) {
      bool any = false;
      for (auto& [model, row] : section.rows) {
        const bool matches = bloc::modelMatches(model, search);
        row->set_visible(matches);
        any = any || matches;
      }
      // A heading hides together with the last of its rows, so no empty group is left standing.
      if (section.heading) section.heading->set_visible(any);
    }
  }

  // A row the keyboard reaches with Tab and chooses with Space or Enter;
  // the current model's row shows pressed.
  Gtk::Widget* addRow(const std::string& id, const std::string& title, const std::string& subtitle,
                      const std::string& key) {
    auto* row = keyed(Gtk::make_managed<Gtk::ToggleButton>(), key);
    row->set_relief(Gtk::RELIEF_NONE);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* titleLabel = Gtk::make_managed<Gtk::Label>(title);
    titleLabel->set_xalign(0);
    column->pack_start(*titleLabel, Gtk::PACK_SHRINK);
    if (!subtitle.empty()) column->pack_start(*mutedText(subtitle), Gtk::PACK_SHRINK);
    row->add(*column);
    row->get_accessible()->set_name(title);
    if (id == options_.currentId) {
      // Done before the click handler is connected. In GTK 3 set_active sends clicked as well,
      // which would call choose_ while the list is still being built.
      row->set_active(true);
      currentRow_ = row;
    }
    // Choosing passes the row's id on and does nothing else here; closing the sheet is up to the
    // callback.
    row->signal_clicked().connect([this, id] { choose_(id); });
    list_.pack_start(*row, Gtk::PACK_SHRINK);
    return row;
  }

  void scrollToCurrent() {
    if (!currentRow_) return;
    auto adjustment = scroller_.get_vadjustment();
    // Both positions are measured from the same origin, so their difference is the row's place
    // within the list.
    const double top = currentRow_->get_allocation().get_y() - list_.get_allocation().get_y();
    // A row 900 down with a page of 400 scrolls to 900 - 120 = 780. A row 50 down would give -70,
    // so it is held at 0.
    adjustment->set_value(std::max(0.0, top - 0.3 * adjustment->get_page_size()));
  }

  ModelPickerOptions options_;
  std::function<void(std::string)> choose_;
  Gtk::SearchEntry* search_ = nullptr;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Widget* none_ = nullptr;
  std::vector<Section> sections_;
  // Null when no row has the current id. If two groups offer the same id, both rows show pressed
  // and the later one is scrolled to.
  Gtk::ToggleButton* currentRow_ = nullptr;
};

// The view is managed, so the container it is put in owns it.
Gtk::Widget* makeModelPickerView(ModelPickerOptions options, std::function<void(std::string)> choose) {
  return Gtk::make_managed<ModelPickerView>(std::move(options), std::move(choose));
}

platform::Task<std::optional<std::string>> pickModel(Gtk::Window& parent, ModelPickerOptions options) {
  SheetOptions sheet;
  sheet.key = "settings.ai." + options.settingName + "Picker";
  sheet.maxFraction = 0.8;
  // The lambda takes its own copy of the options, and the row callback its own copy of the closer,
  // so neither leans on this function's locals.
  std::function<Gtk::Widget*(SheetCloser<std::string>)> build = [options](SheetCloser<std::string> closer) {
    return makeModelPickerView(options, [closer](std::string id) { closer.close(std::move(id)); });
  };
  auto picking = showModalSheet<std::string>(parent, sheet, build);
  co_return co_await picking;
}

}  // namespace tavro::ui::settings
