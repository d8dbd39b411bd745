/*
 * Draws one proposed change of a review as a card, with a switch to accept it or, once decided,
 * its outcome. The free functions derive the old and new text of an item, the word diff between
 * them and the spoken name of the switch. A card is built from the item first; showComparison()
 * adds the diff later, and update() brings switch and outcome in line with the review state. Flips
 * by the author leave through the onToggle callback, and the card itself does not change the
 * accepted set.
 */
#include "tavro/ui/changeset_review/changeset_item_card.hpp"

#include "tavro/ui/changeset_review/review_comparisons.hpp"
#include "tavro/ui/diff_text.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/shown_name.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <algorithm>

namespace tavro::ui {

using bloc::ReviewStatus;
using editor::ChangesetItem;
using platform::ui::keyed;

namespace {

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

// While applying, the switch is still shown but update() makes it insensitive. In the remaining
// states the outcome text takes its place.
bool showsSwitch(ReviewStatus status) {
  return status == ReviewStatus::reviewing || status == ReviewStatus::applying || status == ReviewStatus::failed;
}

Gtk::Label* wrappingLabel(const std::string& text, const char* styleClass) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_line_wrap(true);
  label->set_xalign(0);
  label->get_style_context()->add_class(styleClass);
  return label;
}

}  // namespace

// An absent old text means that nothing is replaced, as with inserted paragraphs. Both absent
// means that the item has no text to compare.
ItemTexts itemTexts(const ChangesetItem& item) {
  if (const auto* edit = item.as<editor::TextEditItem>()) return {edit->expected, edit->newText()};
  if (const auto* insert = item.as<editor::InsertParagraphsItem>())
    return {std::nullopt, joinLines(insert->paragraphs)};
  if (const auto* update = item.as<editor::CodexUpdateItem>()) return {update->expected, update->text};
  if (const auto* entry = item.as<editor::CodexEntryItem>()) {
    if (!entry->text) return {};
    // A new entry has nothing before it, so its expected text is not passed on.
    if (entry->op == editor::CodexEntryOp::create) return {std::nullopt, entry->text};
    return {entry->expected, entry->text};
  }
  return {};
}

// Gives an empty diff when there is no new text. An empty but present old text still goes through
// diffWords(), unlike an absent one.
std::vector<editor::DiffSegment> itemDiff(const ChangesetItem& item) {
  const ItemTexts texts = itemTexts(item);
  if (!texts.newText) return {};
  if (!texts.oldText) {
    // An insertion of blanks alone has nothing to show; any other becomes a single added segment
    // with its text untrimmed.
    if (trimText(*texts.newText).empty()) return {};
    return {editor::DiffSegment{editor::DiffOp::added, *texts.newText}};
  }
  return editor::diffWords(*texts.oldText, *texts.newText);
}

// Acceptance is tested first, so an item that was left out reads "Skipped" even after the rest has
// been undone.
std::string itemOutcome(const bloc::ChangesetReviewState& state, const std::string& itemId) {
  if (!state.accepted.contains(itemId)) return "Skipped";
  if (state.status == ReviewStatus::undone) return "Undone";
  return "\u2713 Applied";
}

std::string acceptName(const ChangesetItem& item) { return acceptName(item, itemDiff(item)); }

// Builds the name a screen reader speaks for the switch. With the title "Fix" and a diff of "The",
// removed "cat", added "dog" and "sat", the result is "Accept: Fix: cat to dog".
std::string acceptName(const ChangesetItem& item, const std::vector<editor::DiffSegment>& diff) {
  // Each run of changed words between unchanged ones is one change; a
  // change made at several places (a replace's matches) is named once.
  std::vector<std::pair<std::string, std::string>> changes;  // removed, added
  bool inChange = false;
  for (const editor::DiffSegment& segment : diff) {
    if (segment.op == editor::DiffOp::same) {
      inChange = false;
      continue;
    }
    // A pair is opened at the first changed segment after an unchanged one, so the removed and
    // added words that follow each other land in the same pair.
    if (!inChange) changes.emplace_back();
    inChange = true;
    std::string& words = segment.op == editor::DiffOp::added ? changes.back().second : changes.back().first;
    std::string text = trimText(segment.text);
    std::replace(text.begin(), text.end(), '\n', ' ');  // one line to hear
    if (!text.empty()) words += (words.empty() ? "" : " ") + text;
  }
  // A paragraph written in whole is named by its start.
  const auto shortened = [](const std::string& words) {
    // Length is counted in UTF-16 units. 60 units stay whole; from 61 on, the first 59 are kept,
    // trimmed and closed with an ellipsis, so the result has at most 60.
    const std::u16string text = platform::toUtf16(words);
    return text.size() <= 60 ? words : trimText(platform::toUtf8(text.substr(0, 59))) + "\u2026";
  };
  constexpr std::size_t kMostNamed = 3;
  std::vector<std::string> named;
  std::size_t unnamed = 0;
  for (const auto& [removed, added] : changes) {
    std::string change;
    if (!removed.empty() && !added.empty()) {
      change = shortened(removed) + " to " + shortened(added);
    } else if (!added.empty()) {
      change = "adds " + shortened(added);
    } else if (!removed.empty()) {
      change = "removes " + shortened(removed);
    }
    // A change stays empty when its segments held nothing but whitespace, for instance an added
    // line break.
    if (change.empty() || std::find(named.begin(), named.end(), change) != named.end()) continue;
    // Past three names the rest is only counted: five different changes give three names and "2
    // more changes".
    if (named.size() == kMostNamed) {
      ++unnamed;
    } else {
      named.push_back(std::move(change));
    }
  }
  std::string name = "Accept: " + item.title;
  // A colon leads to the first change and semicolons part the others. With no changes the name
  // ends at the title.
  for (std::size_t i = 0; i < named.size(); ++i) name += (i ? "; " : ": ") + named[i];
  if (unnamed) name += "; " + std::to_string(unnamed) + (unnamed == 1 ? " more change" : " more changes");
  return name;
}

// Of the item, only the id is kept as a member; it ties the card to the accepted set in update().
ChangesetItemCard::ChangesetItemCard(const ChangesetItem& item, const editor::DescribeContext& context,
                                     std::function<void()> onToggle)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), id_(item.id), onToggle_(std::move(onToggle)) {
  platform::ui::setKey(*this, "changeset.item." + item.id);
  get_style_context()->add_class("card");

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* title = nameLabel(item.title);
  title->get_style_context()->add_class("item-title");
  top->pack_start(*title, Gtk::PACK_SHRINK);
  if (!item.reason.empty()) {
    auto* reason = wrappingLabel("\u00b7 " + item.reason, "small-muted");
    // Overrides the wrapping set by the helper: the reason shares a line with the title and is cut
    // with an ellipsis when space runs out.
    reason->set_line_wrap(false);
    reason->set_ellipsize(Pango::ELLIPSIZE_END);
    top->pack_start(*reason, Gtk::PACK_EXPAND_WIDGET);
  }
  platform::ui::setKey(toggle_, "changeset.toggle." + item.id);
  // A plain name for the time until showComparison() sets the one that lists the changes.
  platform::ui::setAccessibleName(toggle_, "Accept: " + item.title);
  toggle_.set_valign(Gtk::ALIGN_CENTER);
  // The property changes on set_active() from code too, so updating_ tells such a change from a
  // flip by the author.
  toggle_.property_active().signal_changed().connect([this] {
    if (!updating_ && onToggle_) onToggle_();
  });
  platform::ui::setKey(outcome_, "changeset.outcome." + item.id);
  outcome_.get_style_context()->add_class("outcome");
  // Packed from the end, so the switch sits rightmost. update() shows either it or the outcome,
  // not both.
  top->pack_end(toggle_, Gtk::PACK_SHRINK);
  top->pack_end(outcome_, Gtk::PACK_SHRINK);
  pack_start(*top, Gtk::PACK_SHRINK);

  // A text edit gets no summary line; its change is shown by the comparison.
  if (item.kind() != editor::ChangeKind::textEdit) {
    pack_start(*keyed(wrappingLabel(item.describe(context), "summary"), "changeset.summary." + item.id),
               Gtk::PACK_SHRINK);
  }
  // This makes both the switch and the outcome visible, so update() has to run before the card is
  // right.
  show_all();
}

// Meant to run once per card, since a second call would pack another text below the first. An
// empty diff still renames the switch and marks the card as compared, but adds no text.
void ChangesetItemCard::showComparison(ItemComparison comparison) {
  compared_ = true;
  platform::ui::setAccessibleName(toggle_, comparison.acceptName);
  if (comparison.diff.empty()) return;
  auto* text = Gtk::make_managed<DiffText>(std::move(comparison.diff), std::move(comparison.pieces), comparison.spoken);
  pack_start(*keyed(text, "changeset.text." + id_), Gtk::PACK_SHRINK);
  // The show_all() of the constructor has already run, so a widget added now must be shown by
  // itself.
  text->show();
}

void ChangesetItemCard::update(const bloc::ChangesetReviewState& state) {
  const bool decides = showsSwitch(state.status);
  toggle_.set_visible(decides);
  outcome_.set_visible(!decides);
  // Setting the switch from the state is no flip by the author.
  updating_ = true;
  toggle_.set_active(state.accepted.contains(id_));
  updating_ = false;
  // After a failed apply the author can change the choice again, just as during the review.
  toggle_.set_sensitive(state.status == ReviewStatus::reviewing || state.status == ReviewStatus::failed);
  if (!decides) {
    outcome_.set_text(itemOutcome(state, id_));
    // Only an applied item is shown in green.
    if (state.status == ReviewStatus::applied && state.accepted.contains(id_)) {
      outcome_.get_style_context()->add_class("done");
    } else {
      // The same card can go from applied to undone, so the class has to come off again.
      outcome_.get_style_context()->remove_class("done");
    }
  }
}

}  // namespace tavro::ui
