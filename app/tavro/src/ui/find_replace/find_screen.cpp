/*
 * Shows the find and replace page: two fields, scope and option chips, a result list and a button
 * that leads to the review of the replacements. Input goes to the cubit, whose states come back
 * through onState, which sets the controls and redraws the results when they differ. Searches
 * started here go through run and guarded, which keep a failure on the screen, outside the cubit's
 * state. Coroutines can outlast the screen, so they share ownership of the Search and of an alive
 * flag, and check the flag before they touch the screen again.
 */
#include "tavro/ui/find_replace/find_screen.hpp"

#include "tavro/bloc/shared/failure_sentence.hpp"
#include "tavro/ui/failure_text.hpp"
#include "tavro/ui/find_replace/find_snippet.hpp"
#include "tavro/ui/find_review_styles.hpp"
#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/safe_text_field.hpp"
#include "tavro/ui/shared/radio_keys.hpp"
#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/tavro_theme.hpp"

#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/entry.h>
#include <gtkmm/separator.h>

namespace tavro::ui {

using bloc::FindReplaceCubit;
using bloc::FindReplaceState;
using data::SearchHit;
using data::SearchScope;
using platform::Task;
using platform::ui::keyed;

namespace {

constexpr int kHeaderWidthChars = 80;
constexpr int kScopeWidthChars = 24;
constexpr SearchScope kScopes[] = {SearchScope::scene, SearchScope::chapter, SearchScope::draft,
                                   SearchScope::everything};

// Only a count of 1 takes the singular, so 0 gives "0 matches".
std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Null means that the document's header gets no line below it.
const char* subtitleOf(data::DocKind kind) {
  switch (kind) {
    case data::DocKind::note: return "Plan note";
    case data::DocKind::codex: return "Character or place";
    case data::DocKind::binder: return nullptr;
  }
  return nullptr;
}

// Wrapping is set here for every text of the result area but the document names; the hit rows rely
// on it for their line limit.
Gtk::Label* label(const std::string& text, const char* styleClass = nullptr) {
  auto* made = Gtk::make_managed<Gtk::Label>(text);
  made->set_xalign(0);
  made->set_line_wrap(true);
  if (styleClass) made->get_style_context()->add_class(styleClass);
  return made;
}

// A field whose input is not a Gtk::Entry is left without an icon.
void setIcon(SafeTextField& field, const char* iconName) {
  if (auto* entry = dynamic_cast<Gtk::Entry*>(&field.input())) {
    entry->set_icon_from_icon_name(iconName, Gtk::ENTRY_ICON_PRIMARY);
  }
}

// Whether the result area shows the same for both states: the replacement
// takes no part. Compared in place, since the hits may be many.
bool showsSameResults(const FindReplaceState& shown, const FindReplaceState& state) {
  // Whatever part of the state the result area comes to show must be compared here too, or a
  // change in it alone would leave old results on the screen.
  return shown.query == state.query && shown.scope == state.scope && shown.options == state.options &&
         shown.searching == state.searching && shown.searched == state.searched && shown.hits == state.hits;
}

}  // namespace

// The search and its state holder live together, as long as the screen or
// an operation of the holder still runs.
struct FindScreen::Search {
  // Moves flush and currentDocId out of the caller's services, which must not use them afterwards.
  explicit Search(FindScreenServices& services)
      : search(services.session), cubit(search, std::move(services.flush), std::move(services.currentDocId)) {}
  // Declared before the cubit, which is built from it and so must be made after it and destroyed
  // before it.
  data::ProjectSearch search;
  FindReplaceCubit cubit;
};

namespace {
// The holder is closed, and its handlers finish, before it is dropped.
template <typename Holder>
Task<void> closeAndDrop(std::shared_ptr<Holder> holder) {
  // The holder is taken by value, so the coroutine's own frame keeps it alive until the close has
  // finished, even when the screen's pointer is long gone.
  co_await holder->cubit.close();
}
}  // namespace

// A total of 3 in one document reads "3 matches in 1 document".
std::string matchCountText(std::size_t total, std::size_t documents) {
  return counted(total, "match", "matches") + " in " + counted(documents, "document", "documents");
}

std::string noMatchesText(SearchScope scope) {
  const std::u16string label = platform::toLowerCase(platform::toUtf16(data::searchScopeLabel(scope)));
  return "No matches in " + platform::toUtf8(label) + ".";
}

// Takes the number of hits left out, not of matches: 1 gives "1 more paragraph with matches is not
// listed", 12 gives "12 more paragraphs with matches are not listed".
std::string unlistedHitsText(std::size_t unlisted) {
  return counted(unlisted, "more paragraph", "more paragraphs") + " with matches " + (unlisted == 1 ? "is" : "are") +
         " not listed; the review holds them all.";
}

std::string reviewButtonText(const FindReplaceState& state) {
  return "Review replacing '" + state.query + "' with '" + state.replacement + "'";
}

// The services are taken apart in steps: openDocument is moved out here, flush and currentDocId
// when the Search is made. Only the session is used after that.
FindScreen::FindScreen(FindScreenServices services, platform::ui::Router* router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), openDocument_(std::move(services.openDocument)), router_(router) {
  const auto& open = services.session.current();
  // With no project open there is no title to read, so the draft's chip gets a plain name.
  const std::string draftTitle = open ? open->structure.draft().title : "Draft";
  search_ = std::make_shared<Search>(services);
  // An undone change set gives its files their text from before, which the
  // hits and their excerpts no longer show.
  undone_ = services.session.undoneChangesets().listen(
      [this](const platform::Unit&) { run(&FindReplaceCubit::searchAgainIfCurrent); });

  platform::ui::setKey(*this, "find.screen");
  get_style_context()->add_class("tavro-page");
  useFindReviewStyles(*this);
  pack_start(*pageTitleBar("Find and replace", router_), Gtk::PACK_SHRINK);

  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  form->set_margin_start(16);
  form->set_margin_end(16);
  form->set_margin_top(8);
  SafeTextFieldOptions focused;
  focused.autofocus = true;
  query_ = safeTextField({"Find", ""}, "find.query", focused);
  setIcon(*query_, "edit-find-symbolic");
  // Typing only stores the query; the search itself waits for Enter or the button.
  query_->signalChanged().connect([this](const std::string& text) { search_->cubit.setQuery(text); });
  query_->signalSubmitted().connect([this](const std::string&) { run(&FindReplaceCubit::search); });
  auto* replacement = safeTextField({"Replace with", ""}, "find.replacement");
  setIcon(*replacement, "edit-find-replace-symbolic");
  replacement->signalChanged().connect([this](const std::string& text) { search_->cubit.setReplacement(text); });
  // Enter in this field searches as well; replacing is reached only through the review button.
  replacement->signalSubmitted().connect([this](const std::string&) { run(&FindReplaceCubit::search); });
  form->pack_start(*query_, Gtk::PACK_SHRINK);
  form->pack_start(*replacement, Gtk::PACK_SHRINK);
  form->pack_start(*scopeChips(draftTitle), Gtk::PACK_SHRINK);
  form->pack_start(*optionRow(), Gtk::PACK_SHRINK);
  pack_start(*form, Gtk::PACK_SHRINK);

  auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  divider->set_margin_top(12);
  pack_start(*divider, Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  results_.set_margin_start(16);
  results_.set_margin_end(16);
  results_.set_margin_top(12);
  results_.set_spacing(4);
  scroller->add(results_);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);

  platform::ui::setKey(review_, "find.review");
  review_.get_style_context()->add_class("filled");
  review_.set_margin_start(16);
  review_.set_margin_end(16);
  review_.set_margin_bottom(16);
  review_.set_margin_top(8);
  // Keeps the show_all below from revealing the button; onState alone decides whether it shows.
  review_.set_no_show_all(true);
  review_.signal_clicked().connect([this] { review(); });
  pack_start(review_, Gtk::PACK_SHRINK);

  show_all();
  // The present state is applied by hand, so that the controls are right before the stream brings
  // another. This needs the scope chips to exist already, as onState looks them up with at(),
  // which throws for a missing one.
  onState(search_->cubit.state());
  states_ = search_->cubit.stream().listen([this](const FindReplaceState& state) { onState(state); });
}

// Operations still running hold a plain pointer to this screen. Clearing the flag they share tells
// them not to use it, while the Search lives on in the closing task until the cubit is closed.
FindScreen::~FindScreen() {
  *alive_ = false;
  platform::detach(closeAndDrop(search_));
}

FindReplaceCubit& FindScreen::cubit() { return search_->cubit; }

Gtk::Widget* FindScreen::scopeChips(const std::string& draftTitle) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // The chips are one choice among several: assistive tools read them as
  // radio buttons, the chosen one checked, and the keyboard takes them so.
  Gtk::RadioButton::Group group;
  std::vector<Gtk::RadioButton*> chips;
  for (SearchScope scope : kScopes) {
    const std::string text = scope == SearchScope::draft ? draftTitle : std::string(data::searchScopeLabel(scope));
    auto* chip = keyed(Gtk::make_managed<Gtk::RadioButton>(group, text),
                       "find.scope." + std::string(data::searchScopeName(scope)));
    showButtonLabelAsName(*chip, kScopeWidthChars);  // the draft's title may be long
    chip->set_mode(false);  // drawn as a chip, not a radio dot
    chip->get_style_context()->add_class("chip");
    // A change of choice toggles two chips, the one let go and the one taken, and only the second
    // may start a search. The other checks drop toggles made by onState and a choice the cubit
    // already has.
    chip->signal_toggled().connect([this, chip, scope] {
      if (updating_ || !chip->get_active() || search_->cubit.state().scope == scope) return;
      run([scope](FindReplaceCubit& cubit) { return cubit.setScope(scope); });
    });
    scopes_[scope] = chip;
    chips.push_back(chip);
    row->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  // Called once the list holds all the chips.
  keyAsRadioGroup(chips);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // In a narrow window the row scrolls sideways, so a long draft title does not force the page
  // wider.
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller->set_propagate_natural_height(true);
  scroller->add(*row);
  return scroller;
}

Gtk::Widget* FindScreen::optionRow() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  platform::ui::setKey(matchCase_, "find.matchCase");
  platform::ui::setKey(wholeWords_, "find.wholeWord");
  platform::ui::setKey(find_, "find.search");
  for (Gtk::ToggleButton* chip : {&matchCase_, &wholeWords_}) {
    chip->get_style_context()->add_class("chip");
    // Both chips share this handler, which reads the two together. It starts from the cubit's
    // present options, so that any other option keeps its value.
    chip->signal_toggled().connect([this] {
      if (updating_) return;
      data::SearchOptions options = search_->cubit.state().options;
      options.caseSensitive = matchCase_.get_active();
      options.wholeWords = wholeWords_.get_active();
      run([options](FindReplaceCubit& cubit) { return cubit.setOptions(options); });
    });
    row->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  find_.get_style_context()->add_class("filled");
  find_.signal_clicked().connect([this] { run(&FindReplaceCubit::search); });
  row->pack_end(find_, Gtk::PACK_SHRINK);
  return row;
}

// Starts an operation of the cubit and returns at once; guarded sees it through and reports its
// failure.
void FindScreen::run(std::function<Task<void>(FindReplaceCubit&)> operation) {
  // The states of this operation arrive after it ends, so its failure is
  // cleared here rather than when they show.
  error_.reset();
  platform::detach(guarded(search_, alive_, this, std::move(operation)));
}

// Takes all it needs as arguments and works without a this of its own, since the screen may be
// destroyed while the operation is awaited. The screen pointer may be followed only after the flag
// is checked.
Task<void> FindScreen::guarded(std::shared_ptr<Search> search, std::shared_ptr<bool> alive, FindScreen* screen,
                               std::function<Task<void>(FindReplaceCubit&)> operation) {
  std::optional<std::string> error;
  try {
    // The call stands inside the try along with the await, so a failure thrown before a task is
    // even returned is caught as well.
    Task<void> running = operation(search->cubit);
    co_await running;
  } catch (const data::UnsearchableDocument& unread) {
    // The search reads every document or gives nothing: the one in the way is named by its title.
    error = bloc::failureSentence("search", unread.document().title, unread.cause()) + " Nothing else was searched.";
  } catch (...) {
    error = "Couldn\u2019t search: " + failureText(std::current_exception());
  }
  // Success needs nothing more here, as the cubit's states bring the results. With the screen
  // gone, the error has nowhere to show.
  if (!error || !*alive) co_return;
  screen->error_ = error;
  // Drawn directly, because the error is no part of the state: onState would find the same results
  // as before and skip the redraw.
  screen->showResults(search->cubit.state());
}

void FindScreen::onState(const FindReplaceState& state) {
  // set_active fires the toggled handlers at once. Without this flag, setting matchCase_ would
  // send the cubit new options while wholeWords_ still had its old value.
  updating_ = true;
  scopes_.at(state.scope)->set_active(true);
  matchCase_.set_active(state.options.caseSensitive);
  wholeWords_.set_active(state.options.wholeWords);
  updating_ = false;
  find_.set_sensitive(!state.query.empty());
  // Rebuilding the list is the costly part, so typing a replacement changes just the review
  // button's label and leaves the rows alone.
  if (!shownResults_ || !showsSameResults(*shownResults_, state)) showResults(state);
  review_.set_label(reviewButtonText(state));
  review_.set_visible(state.searched && !state.hits.empty());
}

void FindScreen::showResults(const FindReplaceState& state) {
  // Kept for onState to compare the next state with; calls that come from guarded update it too.
  shownResults_ = state;
  for (Gtk::Widget* child : results_.get_children()) results_.remove(*child);
  // The first case that fits wins: a running search hides an error, and an error hides the hits.
  // Before the first search none fits, and the area stays empty.
  if (state.searching) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    results_.pack_start(*spinner, Gtk::PACK_SHRINK);
  } else if (error_) {
    results_.pack_start(*keyed(label(*error_, "muted"), "find.error"), Gtk::PACK_SHRINK);
  } else if (state.searched && state.hits.empty()) {
    results_.pack_start(*keyed(label(noMatchesText(state.scope), "muted"), "find.none"), Gtk::PACK_SHRINK);
  } else if (state.searched) {
    results_.pack_start(*keyed(label(matchCountText(state.total(), state.documentCount()), "muted"), "find.count"),
                        Gtk::PACK_SHRINK);
    results_.pack_start(*resultList(state), Gtk::PACK_SHRINK);
  }
  results_.show_all();
}

// Builds the rows grouped by document, up to kMostListedAtOnce hits in all, and ends with a line
// that counts the rest.
Gtk::Widget* FindScreen::resultList(const FindReplaceState& state) {
  auto* list = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2), "find.results");
  const platform::Regex pattern = data::ProjectSearch::pattern(state.query, state.options);
  const TavroColors colours = colors(*this);
  // Documents in the order of their first hit, each with all of its hits.
  std::vector<std::string> order;
  // The map sorts by id, so the order of appearance is kept apart. Hits in documents B, A, B give
  // the order B, A, with two hits under B. The pointers lead into state.hits and are used only
  // within this call.
  std::map<std::string, std::vector<const SearchHit*>> byDocument;
  for (const SearchHit& hit : state.hits) {
    auto& hits = byDocument[hit.docId];
    if (hits.empty()) order.push_back(hit.docId);
    hits.push_back(&hit);
  }
  std::size_t listed = 0;
  for (const std::string& docId : order) {
    // Checked before the header is made, so that no document's name stands without a hit below it.
    if (listed == kMostListedAtOnce) break;
    const SearchHit& first = *byDocument[docId].front();
    auto* header = nameLabel(first.title, kHeaderWidthChars);
    header->get_style_context()->add_class("doc-header");
    header->set_margin_top(10);
    list->pack_start(*header, Gtk::PACK_SHRINK);
    if (const char* subtitle = subtitleOf(first.kind))
      list->pack_start(*label(subtitle, "small-muted"), Gtk::PACK_SHRINK);
    for (const SearchHit* hit : byDocument[docId]) {
      if (listed == kMostListedAtOnce) break;
      ++listed;
      const FindSnippet snippet = findSnippet(hit->paragraph.plainText(), pattern);
      auto* text = label("");
      text->set_markup(snippetMarkup(snippet, colours));
      text->set_lines(snippet.matched ? 3 : 2);
      // GTK keeps to the line limit only where a label both wraps and ellipsizes.
      text->set_ellipsize(Pango::ELLIPSIZE_END);
      auto* row = Gtk::make_managed<Gtk::Button>();
      row->set_relief(Gtk::RELIEF_NONE);
      row->get_style_context()->add_class("hit-row");
      row->add(*text);
      // The id is copied into the handler, so the row does not depend on the state it was built
      // from.
      row->signal_clicked().connect([this, docId] { openHit(docId); });
      list->pack_start(*row, Gtk::PACK_SHRINK);
    }
  }
  // Counts hits rather than matches, one row to a hit, so this number and the match count at the
  // top need not add up.
  if (listed < state.hits.size()) {
    auto* more = keyed(label(unlistedHitsText(state.hits.size() - listed), "muted"), "find.more");
    more->set_margin_top(10);
    list->pack_start(*more, Gtk::PACK_SHRINK);
  }
  return list;
}

void FindScreen::openHit(const std::string& docId) {
  // Comes before the change of page, which may take the clicked row with it, and docId refers to a
  // string held by that row's handler.
  if (openDocument_) openDocument_(docId);
  if (router_) router_->go("/write");  // replaces this screen: nothing may follow
}

void FindScreen::review() {
  if (!router_) return;
  review_.set_sensitive(false);  // until the change set is built
  platform::detach(reviewThenSearchAgain(search_, alive_, this));
}

// Builds the change set, hands it to the review page, waits for that page's answer and searches
// again if the changes were applied. The screen may go away during either wait, so the flag is
// checked after each one.
Task<void> FindScreen::reviewThenSearchAgain(std::shared_ptr<Search> search, std::shared_ptr<bool> alive,
                                             FindScreen* screen) {
  Task<editor::Changeset> building = search->cubit.buildChangeset();
  editor::Changeset changeset = co_await building;
  if (!*alive) co_return;
  screen->review_.set_sensitive(true);
  Task<std::any> reviewing = screen->router_->push("/changeset", std::move(changeset));
  const std::any result = co_await reviewing;
  // The pointer form of any_cast gives null for an empty result or one of another type, so a page
  // left without an answer counts as not applied.
  const bool* applied = std::any_cast<bool>(&result);
  // Applied changes leave the hits and their excerpts out of date.
  if (!applied || !*applied || !*alive) co_return;
  screen->run(&FindReplaceCubit::searchAgainIfCurrent);
}

Gtk::Widget* buildFindScreen(const platform::ui::RouteState& route, FindScreenServices services) {
  // A managed widget belongs to the container it is put in, so the caller must add it to one
  // rather than delete it.
  return Gtk::make_managed<FindScreen>(std::move(services), route.router);
}

}  // namespace tavro::ui
