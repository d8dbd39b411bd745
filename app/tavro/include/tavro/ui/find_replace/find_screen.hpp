#pragma once

#include "tavro/bloc/find_replace/find_replace_cubit.hpp"
#include "tavro/data/project_session.hpp"
#include "tavro/ui/shared/list_bound.hpp"

#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// Find and replace over the open project ("/find"): the query and its
// replacement, the scope and the options, the matching paragraphs by
// document, and the button that turns the replacement into a change set
// for review ("/changeset"). The screen itself changes nothing.
//
// Keys: "find.screen", "find.query", "find.replacement", "find.scope.<scope>",
// "find.matchCase", "find.wholeWord", "find.search", "find.none",
// "find.count", "find.results", "find.more", "find.error", "find.review".
namespace tavro::ui {

class SafeTextField;

// What the screen needs from the application; the session outlives it.
struct FindScreenServices {
  data::ProjectSession& session;
  // Saves the editor's unsaved text before the files are searched.
  std::function<platform::Task<void>()> flush;
  // The document open in the editor when the screen opens.
  std::optional<std::string> currentDocId;
  // Opens a document in the editor.
  std::function<void(const std::string& docId)> openDocument;
};

// "3 matches in 2 documents".
std::string matchCountText(std::size_t total, std::size_t documents);
// "No matches in this chapter."
std::string noMatchesText(data::SearchScope scope);
std::string reviewButtonText(const bloc::FindReplaceState& state);

// The result list shows the first kMostListedAtOnce matching paragraphs;
// the review holds them all.
// The line under a list cut short: "12 more paragraphs with matches are not
// listed; the review holds them all."
std::string unlistedHitsText(std::size_t unlisted);

class FindScreen : public Gtk::Box {
 public:
  // router may be null (a screen shown outside the router).
  FindScreen(FindScreenServices services, platform::ui::Router* router);
  ~FindScreen() override;

  bloc::FindReplaceCubit& cubit();

 private:
  struct Search;

  Gtk::Widget* scopeChips(const std::string& draftTitle);
  Gtk::Widget* optionRow();
  void onState(const bloc::FindReplaceState& state);
  void showResults(const bloc::FindReplaceState& state);
  Gtk::Widget* resultList(const bloc::FindReplaceState& state);
  // Runs an operation of the holder, which it keeps alive; a failed search
  // is told in the result area.
  void run(std::function<platform::Task<void>(bloc::FindReplaceCubit&)> operation);
  static platform::Task<void> guarded(std::shared_ptr<Search> search, std::shared_ptr<bool> alive, FindScreen* screen,
                                      std::function<platform::Task<void>(bloc::FindReplaceCubit&)> operation);
  void openHit(const std::string& docId);
  void review();
  // Builds the change set, shows it for review, and searches again once
  // it is applied.
  static platform::Task<void> reviewThenSearchAgain(std::shared_ptr<Search> search, std::shared_ptr<bool> alive,
                                                    FindScreen* screen);

  std::shared_ptr<Search> search_;
  std::function<void(const std::string&)> openDocument_;
  platform::ui::Router* router_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::optional<std::string> error_;
  std::optional<bloc::FindReplaceState> shownResults_;
  SafeTextField* query_ = nullptr;
  std::map<data::SearchScope, Gtk::RadioButton*> scopes_;
  Gtk::ToggleButton matchCase_{"Match case"};
  Gtk::ToggleButton wholeWords_{"Whole words"};
  Gtk::Button find_{"Find"};
  Gtk::Box results_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button review_;
  bool updating_ = false;
  platform::Subscription states_;
  platform::Subscription undone_;
};

// The route's page.
Gtk::Widget* buildFindScreen(const platform::ui::RouteState& route, FindScreenServices services);

}  // namespace tavro::ui
