/*
 * Works out what a spoken-form edit amounts to and leaves applying it to the caller. The change
 * functions compare the typed form with the target's text and answer set, remove, or a default
 * SpokenChange when there is nothing to do. The other helpers limit pronunciation to single words,
 * place a sound tag in a text, and pick the engines to offer.
 */
#include "tavro/bloc/write/pronunciation_edits.hpp"

#include <algorithm>

#include "../../data/white_space.hpp"

#include <tavro_platform/text/regex.hpp>

namespace tavro::bloc {

namespace {

std::u16string trimmed(const std::u16string& text) { return std::u16string(data::trimWhiteSpace(text)); }

bool isSpace(char16_t c) { return c == u' '; }

}  // namespace

// White space around the word is ignored, but none may stand inside it: "co-op" passes, "New York"
// and an empty text do not.
bool isOneWord(const std::u16string& text) {
  // Combining marks belong to the letters they follow: without \p{M} no word
  // of Hindi, Thai and many other scripts would count as one.
  static const platform::Regex oneWord(u"^[\\p{L}\\p{M}\\p{N}\u2019'\\-]+$");
  return oneWord.hasMatch(trimmed(text));
}

std::optional<editor::SpokenTarget> pronounceTarget(const std::optional<editor::SpokenTarget>& target) {
  if (!target || !isOneWord(target->text)) return std::nullopt;
  return target;
}

// The selection runs from first up to but not including second; one that is missing, reversed or
// past the end puts the tag at the end. With "Oh well", selection 2 to 2 and tag "[laugh]", a
// space is added before the tag but not after it, giving "Oh [laugh] well" and the position 10,
// just behind the tag.
SoundInsertion insertSound(const std::u16string& text, std::optional<std::pair<std::size_t, std::size_t>> selection,
                           const std::u16string& tag) {
  std::size_t from = text.size();
  std::size_t to = text.size();
  if (selection && selection->first <= selection->second && selection->second <= text.size()) {
    std::tie(from, to) = *selection;
  }
  const std::u16string before = text.substr(0, from);
  const std::u16string after = text.substr(to);
  const bool spaceBefore = !before.empty() && !isSpace(before.back());
  const bool spaceAfter = !after.empty() && !isSpace(after.front());
  std::u16string inserted = (spaceBefore ? u" " : u"") + tag + (spaceAfter ? u" " : u"");
  return {before + inserted + after, before.size() + inserted.size()};
}

SpokenChange sayItAsChange(const editor::SpokenTarget& target, const std::optional<std::u16string>& result,
                           const editor::SpeechStyle& chosen) {
  using Kind = SpokenChange::Kind;
  if (!result) return {};
  // A reserved result that asks for removal, checked before the text is treated as typed words. A
  // missing or blank result changes nothing.
  if (*result == u"#remove") return {Kind::remove, {}, {}};
  const std::u16string typed = trimmed(*result);
  if (typed.empty()) return {};
  // The written words without a style need no spoken form: one that exists is removed, otherwise
  // nothing changes.
  if (typed == trimmed(target.text) && chosen.empty()) {
    return target.say ? SpokenChange{Kind::remove, {}, {}} : SpokenChange{};
  }
  return {Kind::set, *result, chosen};
}

SpokenChange pronounceHereChange(const editor::SpokenTarget& target, const std::u16string& typed) {
  using Kind = SpokenChange::Kind;
  const std::u16string form = trimmed(typed);
  if (form.empty()) return {};
  const bool sameAsWritten = form == trimmed(target.text);
  // The word as written in a plain style is no correction at all.
  if (sameAsWritten && !target.style.emotion && !target.style.engine) {
    return target.say ? SpokenChange{Kind::remove, {}, {}} : SpokenChange{};
  }
  return {Kind::set, form, target.style};
}

// Removes the spoken form here only when it carries no style; a styled one stays.
SpokenChange pronounceEverywhereChange(const editor::SpokenTarget& target) {
  if (target.say && target.style.empty()) return {SpokenChange::Kind::remove, {}, {}};
  return {};
}

// An engine must be present, able to read and of a known kind. For each kind only the first in the
// given order is kept, so the order of the input decides which one is offered.
std::vector<audio::EngineInfo> sayAsEngines(const std::vector<audio::EngineInfo>& engines) {
  std::vector<audio::EngineInfo> offered;
  for (const audio::EngineInfo& engine : engines) {
    const bool here = engine.state == audio::EngineState::builtIn || engine.state == audio::EngineState::installed ||
                      engine.state == audio::EngineState::keyAdded;
    if (!here || !engine.roles.count(audio::EngineRole::reads) || !engine.kind) continue;
    const bool seen = std::any_of(offered.begin(), offered.end(),
                                  [&](const audio::EngineInfo& kept) { return kept.kind == engine.kind; });
    if (!seen) offered.push_back(engine);
  }
  return offered;
}

// Prefers the id of the kind to the engine's own, in line with offering one engine per kind.
std::string sayAsEngineId(const audio::EngineInfo& engine) {
  return engine.kind ? std::string(voices::VoiceEngineKind::of(*engine.kind).id) : engine.id;
}

}  // namespace tavro::bloc
