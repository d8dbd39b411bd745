/*
 * Shows the credit balance in a modal sheet that follows the credits cubit while it is open.
 * showCreditsSheet() starts a refresh and opens the sheet without waiting for it; the sheet draws
 * the state at hand first, and newer states arrive through the stream.
 */
#include "tavro/ui/ai/credits_sheet.hpp"

#include "tavro/ui/shared/modal_sheet.hpp"

#include <tavro_platform/ui/keyed.hpp>

namespace tavro::ui {

// The cubit is used again on each stream event, so it must outlive the sheet.
CreditsSheet::CreditsSheet(bloc::CreditsCubit& credits, std::function<void(const std::string&)> showMessage)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      credits_(credits),
      showMessage_(std::move(showMessage)),
      title_("AI credits"),
      explanation_(
          "A paragraph request usually costs 1 to 3 credits. Every request shows its estimate before you send it."),
      store_(
          "Credits can\u2019t be bought in Tavro yet. You can use your own key instead: Settings \u25b8 AI \u25b8 "
          "Your own API keys.") {
  platform::ui::setKey(*this, "credits.sheet");
  platform::ui::setKey(balance_, "credits.balance");
  set_border_width(24);
  title_.get_style_context()->add_class("title-2");
  balance_.get_style_context()->add_class("title-1");
  // The order of this list is the order of the labels from top to bottom.
  for (Gtk::Label* label : {&title_, &balance_, &explanation_, &store_}) {
    label->set_xalign(0);
    label->set_line_wrap(true);
    pack_start(*label, Gtk::PACK_SHRINK);
  }
  store_.get_style_context()->add_class("dim-label");
  render(credits_.state());
  states_ = credits_.stream().listen([this](const bloc::CreditsState& state) { render(state); });
}

void CreditsSheet::render(const bloc::CreditsState& state) {
  balance_.set_text(state.balanceLabel() + " credits left");
  // The note that credits can't be bought gives way as soon as the state lists packs.
  store_.set_visible(state.packs.empty());
  if (state.message) {
    if (showMessage_) showMessage_(*state.message);
    // Acknowledged even when there is no callback to show the message.
    credits_.messageShown();
  }
}

// The cubit is held by reference across the wait, so the caller must keep it alive until this task
// ends.
platform::Task<void> showCreditsSheet(Gtk::Window& parent, bloc::CreditsCubit& credits,
                                      std::function<void(const std::string&)> showMessage) {
  platform::detach(credits.refresh());
  SheetOptions options;
  options.key = "credits.sheet.window";
  options.dragHandle = true;
  platform::Task<std::optional<bool>> shown =
      showModalSheet<bool>(parent, options, [&credits, showMessage](SheetCloser<bool>) -> Gtk::Widget* {
        return Gtk::make_managed<CreditsSheet>(credits, showMessage);
      });
  // The sheet's content ignores its closer and hands back no value, so the result is dropped.
  co_await shown;
}

}  // namespace tavro::ui
