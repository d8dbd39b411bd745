/*
 * Shows one row per AI provider and opens a sheet in which its key, and for the custom provider
 * its address and model name, can be added, replaced or removed. The sheet passes what was typed
 * to ApiKeysCubit and waits for the answer: no message closes the sheet, a message is shown in it.
 * The sheet never touches the rows; the screen listens to the cubit's stream and rebuilds them
 * from its state. Both look up the provider's account there, and a null one means the state holds
 * none.
 */
#include "tavro/ui/settings/api_keys_screen.hpp"

#include "tavro/bloc/settings/server_address.hpp"
#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/settings/settings_rows.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"

#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <memory>

namespace tavro::ui::settings {

using ai::ApiProvider;
using platform::ui::keyed;

namespace {

// Only 1 is singular, so an empty list reads "0 models".
std::string modelCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " model" : " models"); }

Gtk::Entry* field(const std::string& key, const std::string& label, const std::string& hint) {
  auto* entry = keyed(Gtk::make_managed<Gtk::Entry>(), key);
  entry->set_placeholder_text(hint);
  // The placeholder vanishes once something is typed, so the field gets a lasting name for
  // assistive tools.
  entry->get_accessible()->set_name(label);
  entry->set_input_hints(Gtk::INPUT_HINT_NO_SPELLCHECK | Gtk::INPUT_HINT_NO_EMOJI);
  return entry;
}

// The sheet's content for one provider. Its fields are read only here; the
// key typed is handed to the state holder and never kept or shown again.
class ProviderSheet : public Gtk::Box {
 public:
  // account is null for a provider without one, and it is read only while the constructor runs.
  // What is there decides which parts exist: the address and model fields only for the custom
  // provider, the Remove button only with an account.
  ProviderSheet(bloc::ApiKeysCubit& keys, ApiProvider provider, SheetCloser<bool> closer)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), keys_(keys), provider_(provider), closer_(std::move(closer)) {
    set_margin_start(24);
    set_margin_end(24);
    set_margin_bottom(16);
    const ai::ApiProviderInfo& info = ai::providerInfo(provider);
    const bloc::ProviderAccount* account = keys.state().account(provider);
    const bool custom = provider == ApiProvider::custom;
    const bool usable = account && account->usable;

    auto* heading = Gtk::make_managed<Gtk::Label>(info.label);
    heading->get_style_context()->add_class("card-title");
    heading->set_xalign(0);
    pack_start(*heading, Gtk::PACK_SHRINK);
    // Tests the first character, so an empty page address leaves the line out; the pointer itself
    // must not be null.
    if (*info.keysPage) {
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      auto* text = mutedText(std::string("Make a key at ") + info.keysPage);
      text->set_selectable(true);
      line->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
      auto* copy = keyed(Gtk::make_managed<Gtk::Button>(), "apiKeys.copyLink");
      copy->set_image_from_icon_name("edit-copy-symbolic", Gtk::ICON_SIZE_BUTTON);
      copy->set_tooltip_text("Copy the link");
      copy->get_accessible()->set_name("Copy the link");
      copy->signal_clicked().connect([page = std::string(info.keysPage)] { Gtk::Clipboard::get()->set_text(page); });
      line->pack_start(*copy, Gtk::PACK_SHRINK);
      pack_start(*line, Gtk::PACK_SHRINK);
    }
    if (custom) {
      base_ = field("apiKeys.base", "Server address", bloc::ApiKeysCubit::exampleAddress);
      base_->set_input_purpose(Gtk::INPUT_PURPOSE_URL);
      if (account && account->base) base_->set_text(*account->base);
      pack_start(*labelled("Server address", *base_, "Where /v1/chat/completions is. The key below is optional."),
                 Gtk::PACK_SHRINK);
      unencrypted_ = keyed(Gtk::make_managed<Gtk::Label>(bloc::kUnencryptedServerWarning), "apiKeys.unencrypted");
      unencrypted_->set_xalign(0);
      unencrypted_->set_line_wrap(true);
      unencrypted_->get_style_context()->add_class("error");
      unencrypted_->set_no_show_all(true);
      pack_start(*unencrypted_, Gtk::PACK_SHRINK);
      base_->signal_changed().connect(
          [this] { unencrypted_->set_visible(bloc::unencryptedServerWarning(base_->get_text().raw()).has_value()); });
      // The stored address went in before the signal was connected, so the warning has to be
      // worked out once here. no_show_all keeps the show_all() below from revealing it regardless.
      unencrypted_->set_visible(bloc::unencryptedServerWarning(base_->get_text().raw()).has_value());
    }
    // The own server's account is usable without a key: "Saved." only of a key held.
    key_ = field("apiKeys.key", custom ? "API key (optional)" : "API key",
                 usable && account->keyStored ? "Saved. Paste a new one to replace it." : "Paste your key");
    key_->set_visibility(false);
    key_->set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
    // Enter needs its own check of busy_, because setBusy() disables the buttons but leaves this
    // field active.
    key_->signal_activate().connect([this] {
      if (!busy_) save();
    });
    pack_start(*labelled(custom ? "API key (optional)" : "API key", *key_, ""), Gtk::PACK_SHRINK);
    // Why the field is empty, as the provider's row says.
    if (const std::optional<std::string> problem = account ? account->keyProblem() : std::nullopt) {
      auto* state = keyed(Gtk::make_managed<Gtk::Label>(*problem), "apiKeys.keyState");
      state->set_xalign(0);
      state->set_line_wrap(true);
      state->get_style_context()->add_class("error");
      pack_start(*state, Gtk::PACK_SHRINK);
    }
    if (custom) {
      model_ = field("apiKeys.model", "Model name (optional)", "");
      pack_start(*labelled("Model name (optional)", *model_, "Only needed if the server can’t list its models."),
                 Gtk::PACK_SHRINK);
    }
    error_ = keyed(Gtk::make_managed<Gtk::Label>(), "apiKeys.error");
    error_->set_xalign(0);
    error_->set_line_wrap(true);
    error_->get_style_context()->add_class("error");
    error_->set_no_show_all(true);
    pack_start(*error_, Gtk::PACK_SHRINK);

    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    if (account) {
      remove_ = keyed(Gtk::make_managed<Gtk::Button>("Remove"), "apiKeys.remove");
      remove_->get_style_context()->add_class("destructive-action");
      remove_->signal_clicked().connect([this] { platform::detach(removeAccount()); });
      buttons->pack_start(*remove_, Gtk::PACK_SHRINK);
    }
    spinner_.set_no_show_all(true);
    buttons->pack_end(*keyed(Gtk::make_managed<Gtk::Button>(usable ? "Check and save" : "Add key"), "apiKeys.save"),
                      Gtk::PACK_SHRINK);
    // get_children() lists widgets in the order they were packed, so the last one is the button
    // just added. This has to come before the spinner is packed, or back() would return the
    // spinner and the cast would be wrong.
    save_ = static_cast<Gtk::Button*>(buttons->get_children().back());
    save_->get_style_context()->add_class("filled");
    save_->signal_clicked().connect([this] { save(); });
    buttons->pack_end(spinner_, Gtk::PACK_SHRINK);
    pack_start(*buttons, Gtk::PACK_SHRINK);
    // The keyboard starts in the first field, past the key page's line.
    Gtk::Entry* first = base_ ? base_ : key_;
    // Focus is taken when the field is mapped, since the sheet is not on screen while the
    // constructor runs.
    first->signal_map().connect([first] { first->grab_focus(); });
    show_all();
  }

  // run() holds its own reference to this flag, so it can still read false after the sheet is
  // gone.
  ~ProviderSheet() override { *alive_ = false; }

 private:
  Gtk::Box* labelled(const std::string& label, Gtk::Entry& entry, const std::string& helper) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* title = Gtk::make_managed<Gtk::Label>(label);
    title->set_xalign(0);
    title->set_mnemonic_widget(entry);
    box->pack_start(*title, Gtk::PACK_SHRINK);
    box->pack_start(entry, Gtk::PACK_SHRINK);
    if (!helper.empty()) box->pack_start(*mutedText(helper), Gtk::PACK_SHRINK);
    return box;
  }

  // Save exists for every provider, but remove_ is null without an account.
  void setBusy(bool busy) {
    busy_ = busy;
    save_->set_sensitive(!busy);
    if (remove_) remove_->set_sensitive(!busy);
    spinner_.set_visible(busy);
    if (busy)
      spinner_.start();
    else
      spinner_.stop();
  }

  // Blank input is sent as no value rather than as an empty string: a key of two spaces becomes
  // nullopt, while " abc " becomes "abc". Without a model field the model is empty. All fields are
  // read here, before run() starts waiting.
  void save() {
    const std::string typed = trimText(key_->get_text().raw());
    std::optional<std::string> key = typed.empty() ? std::nullopt : std::optional(typed);
    std::optional<std::string> base;
    if (base_) {
      const std::string address = trimText(base_->get_text().raw());
      if (!address.empty()) base = address;
    }
    const std::string model = model_ ? model_->get_text().raw() : "";
    platform::detach(run(keys_.save(provider_, base, std::move(key), model)));
  }

  // Goes through run(), so removal gets the same progress, error and closing as a save.
  platform::Task<void> removeAccount() {
    auto removing = run(keys_.remove(provider_));
    co_await removing;
  }

  // Shows progress while the state holder works; closes on success, else
  // shows its sentence and keeps what the author typed.
  platform::Task<void> run(platform::Task<std::optional<std::string>> action) {
    // Set before the wait, so a second save or removal cannot start from this sheet while one is
    // pending.
    setBusy(true);
    error_->hide();
    // The sheet can be destroyed during the wait, along with closer_ and the labels. The copied
    // flag lives in the coroutine, so it can be asked first and the coroutine can end without
    // touching a member.
    auto alive = alive_;
    const std::optional<std::string> message = co_await action;
    if (!*alive) co_return;
    // Success leaves the buttons disabled, as the sheet is closing.
    if (!message) {
      closer_.close(true);
      co_return;
    }
    setBusy(false);
    error_->set_text(*message);
    error_->show();
  }

  bloc::ApiKeysCubit& keys_;
  ApiProvider provider_;
  SheetCloser<bool> closer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool busy_ = false;
  // Null unless the provider is the custom one; save() tells from that whether there is an address
  // to read.
  Gtk::Entry* base_ = nullptr;
  Gtk::Entry* key_ = nullptr;
  Gtk::Entry* model_ = nullptr;
  Gtk::Label* error_ = nullptr;
  Gtk::Label* unencrypted_ = nullptr;  // under the own server's address
  Gtk::Button* remove_ = nullptr;
  Gtk::Button* save_ = nullptr;
  Gtk::Spinner spinner_;
};

}  // namespace

ApiKeysScreen::ApiKeysScreen(bloc::ApiKeysCubit& keys, platform::ui::Router& router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), keys_(keys) {
  platform::ui::setKey(*this, "apiKeys.screen");
  get_style_context()->add_class("tavro-page");
  pack_start(*pageTitleBar("Your own API keys", &router), Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  platform::ui::setKeyboardPlace(*column);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(12);
  column->pack_start(*mutedText("Pay an AI provider directly with your own key, usually for less than credits. Its "
                                "models join the model list, and requests with them don’t use credits: the provider "
                                "bills you. Keys stay in this computer’s keyring and go only to the provider they "
                                "belong to."),
                     Gtk::PACK_SHRINK);
  column->pack_start(rows_, Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*column);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  redraw();
  subscription_ = keys_.stream().listen([this](const bloc::ApiKeysState&) { redraw(); });
  show_all();
}

// Each provider falls into one of three cases: no account shows its plain description, a usable
// one its model count, an unusable one its key problem. One model reads "1 model" with a tick;
// with a finding "F" it reads "1 model. F" and the tick gives way to a warning.
void ApiKeysScreen::redraw() {
  for (Gtk::Widget* child : rows_.get_children()) rows_.remove(*child);
  for (ApiProvider provider : ai::kApiProviders) {
    const bloc::ProviderAccount* account = keys_.state().account(provider);
    std::string title = ai::providerInfo(provider).label;
    std::string subtitle = ai::providerInfo(provider).description;
    std::string icon = "dialog-password-symbolic";
    if (account && account->usable) {
      title = account->label();
      subtitle = modelCount(account->models.size());
      icon = "emblem-ok-symbolic";
      // Saved, though its check found the model may not answer: said where the tick would be.
      if (account->checkFinding) {
        subtitle += ". " + *account->checkFinding;
        icon = "dialog-warning-symbolic";
      }
    } else if (account) {
      title = account->label();
      subtitle = account->keyProblem().value_or("");
      // The lock icon is for a locked key only while noKeyring is unset; with both set, the error
      // icon wins.
      icon = account->keyLocked && !account->noKeyring ? "changes-prevent-symbolic" : "dialog-error-symbolic";
    }
    auto row = buttonRow(
        "apiKeys." + std::string(ai::providerInfo(provider).name), title, subtitle, true,
        [this, provider] {
          // For a widget outside a window get_toplevel() returns something that is no Gtk::Window,
          // so the cast gives null and the click does nothing.
          if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
            platform::detach(showProviderSheet(*window, keys_, provider));
          }
        },
        icon);
    // An account's state is part of what its row says, to assistive tools too.
    if (account) row.button->get_accessible()->set_name(title + ": " + subtitle);
    rows_.pack_start(*row.button, Gtk::PACK_SHRINK);
  }
  rows_.show_all();
}

// The builder holds keys by reference, so the cubit must outlive the sheet. build and options stay
// in the coroutine until the wait is over, and the resulting bool is dropped because the rows
// follow the cubit's stream.
platform::Task<void> showProviderSheet(Gtk::Window& parent, bloc::ApiKeysCubit& keys, ApiProvider provider) {
  SheetOptions options;
  options.key = "apiKeys.sheet";
  std::function<Gtk::Widget*(SheetCloser<bool>)> build = [&keys, provider](SheetCloser<bool> closer) {
    return Gtk::make_managed<ProviderSheet>(keys, provider, std::move(closer));
  };
  auto showing = showModalSheet<bool>(parent, options, build);
  co_await showing;
}

}  // namespace tavro::ui::settings
