#pragma once

#include "tavro/bloc/changeset_review/changeset_review_cubit.hpp"
#include "tavro/editor/word_diff.hpp"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One item of a change set under review: its title and reason, its switch
// while the author decides (its outcome afterwards), and what it changes.
namespace tavro::ui {

// The text before and after an item, where its kind has one.
struct ItemTexts {
  std::optional<std::string> oldText;
  std::optional<std::string> newText;
};
ItemTexts itemTexts(const editor::ChangesetItem& item);

// What the card draws: nothing without a new text (or with only a blank new
// one), all of the new text as added when there is no old text, else the
// word diff.
std::vector<editor::DiffSegment> itemDiff(const editor::ChangesetItem& item);

// "Skipped", "Undone" or "✓ Applied" once the review is over.
std::string itemOutcome(const bloc::ChangesetReviewState& state, const std::string& itemId);
// The accept switch's name to assistive tools: the item's title and what it
// changes, so that the many matches of one document are told apart
// ("Accept: Harbour: lamp to lantern").
std::string acceptName(const editor::ChangesetItem& item);
// The same with the item's diff (itemDiff) made already.
std::string acceptName(const editor::ChangesetItem& item, const std::vector<editor::DiffSegment>& diff);

struct ItemComparison;

// Keys: "changeset.item.<id>", "changeset.toggle.<id>",
// "changeset.outcome.<id>", "changeset.summary.<id>", "changeset.text.<id>".
// What the item changes shows once its comparison is given (made away
// from the window); until then the card has its title, its reason and its
// switch, named by the title alone.
class ChangesetItemCard : public Gtk::Box {
 public:
  // onToggle runs when the author flips the switch.
  ChangesetItemCard(const editor::ChangesetItem& item, const editor::DescribeContext& context,
                    std::function<void()> onToggle);

  void update(const bloc::ChangesetReviewState& state);
  void showComparison(ItemComparison comparison);
  bool showsComparison() const { return compared_; }

 private:
  std::string id_;
  std::function<void()> onToggle_;
  Gtk::Switch toggle_;
  Gtk::Label outcome_;
  bool updating_ = false;
  bool compared_ = false;
};

}  // namespace tavro::ui
