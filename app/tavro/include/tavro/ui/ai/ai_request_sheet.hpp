#pragma once

#include "tavro/ui/ai/ai_error_banner.hpp"

#include <tavro/bloc/ai/ai_request_cubit.hpp>
#include <tavro/bloc/ai/credits_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/dictation_holder.hpp>
#include <tavro/data/ai_history.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/async/task.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Window;
}

// The sheet in which the author composes one AI request, sees what goes
// with it and what it costs, sends it and watches it run. It owns no
// request data: it draws the request holder's state and turns each control
// into a call on the holder.
//
// Keys: "ai.sheet", "ai.credits", "ai.mode", "ai.request", "ai.mic",
// "ai.history", "ai.heard", "ai.voiceHint", "ai.example.<i>",
// "ai.needsFullAi", "ai.switchMode", "ai.scope", "ai.scope.<name>",
// "ai.includePlan", "ai.chip.<i>" (with ".add" and ".remove"),
// "ai.fullRequest", "ai.estimate", "ai.warn", "ai.estimate.hint",
// "ai.error", "ai.addCredits", "ai.progress", "ai.cancel", "ai.send"; the
// history picker's "ai.history.list", "ai.history.<i>" and
// "ai.history.<i>.remove"; "ai.fullRequest.dialog".
namespace tavro::ui {

struct AiRequestSheetLinks {
  bloc::AiRequestCubit& requests;
  bloc::CreditsCubit& credits;
  bloc::SettingsCubit& settings;
  data::AiHistory& history;
  // None until dictation is there: no microphone then.
  bloc::DictationHolder* dictation = nullptr;
  // Opens the credits sheet over the given window.
  std::function<void(Gtk::Window&)> openCredits;
  // Goes to the settings screen.
  std::function<void()> openSettings;
};

class AiRequestSheet final : public Gtk::Box {
 public:
  // close shuts the sheet that holds this content.
  AiRequestSheet(AiRequestSheetLinks links, std::function<void()> close);
  ~AiRequestSheet() override;

  // The examples' lines, for the author to pick one.
  void use(const std::string& text);

 private:
  Gtk::Widget* header();
  Gtk::Widget* requestRow();
  Gtk::Widget* scopeSection();
  Gtk::Widget* contextSection();
  Gtk::Widget* buttons();
  void onState(const bloc::AiRequestState& state);
  void render(const bloc::AiRequestState& state);
  void renderChips(const bloc::AiRequestState& state);
  void showCredits(const bloc::CreditsState& state);
  void renderExamples(services::AiMode mode);
  void renderVoice();
  void submit();
  void toggleMic();
  platform::Task<void> pickHistory();
  void showFullRequest();
  bool micOn() const;

  AiRequestSheetLinks links_;
  std::function<void()> close_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool startedDictation_ = false;
  bool settingText_ = false;
  bool renderingScope_ = false;
  std::optional<bloc::AiRequestState> shown_;
  std::optional<services::AiMode> examplesMode_;
  std::size_t chipBlocks_ = 0;
  std::set<int> chipRemoved_;

  Gtk::Button creditsChip_;
  Gtk::Label mode_;
  Gtk::Entry request_;
  Gtk::Button mic_;
  std::string micIcon_;  // the one it shows
  Gtk::Button historyButton_;
  Gtk::Label heard_;
  Gtk::Label voiceHint_;
  Gtk::Box examples_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Box needsFullAi_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box scope_{Gtk::ORIENTATION_VERTICAL, 4};
  std::vector<std::pair<std::string, Gtk::ToggleButton*>> segments_;
  Gtk::Box includePlanRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Switch includePlan_;
  Gtk::Box context_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::ProgressBar contextLoading_;
  Gtk::Label contextCaption_{"Sent with it"};
  Gtk::FlowBox chips_;
  Gtk::Button fullRequest_{"Show full request"};
  Gtk::Label estimate_;
  Gtk::Label warn_;
  Gtk::Label estimateHint_{"Type a request to see its cost."};
  AiErrorBanner errorBanner_{"ai.error", "ai.addCredits", links_.openCredits};
  Gtk::Box progressBox_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::ProgressBar progressBar_;
  Gtk::Label progress_;
  Gtk::Button cancel_{"Cancel"};
  Gtk::Button send_{"Send"};
  platform::Subscription states_;
  platform::Subscription credits_;
  platform::Subscription dictationStates_;
  sigc::connection pulse_;
};

// Opens the sheet over parent; ends when it has closed and the closing
// rule ran: a request still composing or failed is dropped, a running one
// goes on in the background.
platform::Task<void> showAiRequestSheet(Gtk::Window& parent, AiRequestSheetLinks links);

}  // namespace tavro::ui
