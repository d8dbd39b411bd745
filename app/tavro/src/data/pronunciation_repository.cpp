/*
 * Keeps a project's list of words and how each is to be said in one JSON file of the project
 * folder. A change reads the whole list, edits it in memory and writes the whole list back. The
 * folder is fetched once, before the first suspension, and passed to both the read and the write,
 * so a list read from one project cannot land in another that was opened meanwhile.
 */
#include "tavro/data/pronunciation_repository.hpp"

#include "white_space.hpp"

#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::data {

namespace {

constexpr const char* kFile = "pronunciations";

std::string trimmed(const std::string& text) { return platform::toUtf8(trimWhiteSpace(platform::toUtf16(text))); }

std::u16string lowered(const std::string& text) { return platform::toLowerCase(platform::toUtf16(text)); }

// Erases every entry equal to the word once case is folded, so duplicates go together: " Anna "
// drops both "anna" and "ANNA". No match leaves the list as it was.
void dropWord(std::vector<Pronunciation>& entries, const std::string& word) {
  const std::u16string key = lowered(trimmed(word));
  std::erase_if(entries, [&key](const Pronunciation& entry) { return lowered(entry.word) == key; });
}

}  // namespace

// Without an open project this gives an empty list, while set, remove and save throw through
// heldFolder().
platform::Task<std::vector<Pronunciation>> PronunciationRepository::load() {
  if (!session_.current()) co_return std::vector<Pronunciation>{};
  platform::Task<std::vector<Pronunciation>> loading = load(session_.heldFolder());
  co_return co_await loading;
}

platform::Task<std::vector<Pronunciation>> PronunciationRepository::load(
    std::shared_ptr<format::ProjectFolder> folder) {
  std::vector<Pronunciation> entries;
  platform::Task<std::optional<nlohmann::json>> reading = folder->readMetaJson(kFile);
  const std::optional<nlohmann::json> file = co_await reading;
  // A missing file, or one of another shape, reads as an empty list, not as an error.
  if (!file || !file->is_object() || !file->contains("entries") || !(*file)["entries"].is_array()) co_return entries;
  for (const auto& entry : (*file)["entries"]) {
    // A malformed entry is skipped by itself, and the rest of the list still loads. The type
    // checks must come before get, which throws on a value that is no string.
    if (!entry.is_object() || !entry.contains("word") || !entry.contains("say")) continue;
    if (!entry["word"].is_string() || !entry["say"].is_string()) continue;
    entries.push_back({entry["word"].get<std::string>(), entry["say"].get<std::string>()});
  }
  co_return entries;
}

platform::Task<void> PronunciationRepository::set(std::string word, std::string say) {
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  platform::Task<std::vector<Pronunciation>> loading = load(folder);
  std::vector<Pronunciation> entries = co_await loading;
  // Dropping the old entry first makes set a replacement: setting "anna" over "Anna" leaves one
  // entry, in the new spelling.
  dropWord(entries, word);
  entries.push_back({trimmed(word), trimmed(say)});
  // The order is that of lower-cased UTF-16 units, not of a language's alphabet, so "é" sorts
  // after "z".
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Pronunciation& a, const Pronunciation& b) { return lowered(a.word) < lowered(b.word); });
  platform::Task<void> saving = save(folder, std::move(entries));
  co_await saving;
}

platform::Task<void> PronunciationRepository::remove(std::string word) {
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  platform::Task<std::vector<Pronunciation>> loading = load(folder);
  std::vector<Pronunciation> entries = co_await loading;
  dropWord(entries, word);
  platform::Task<void> saving = save(folder, std::move(entries));
  co_await saving;
}

platform::Task<void> PronunciationRepository::save(std::vector<Pronunciation> entries) {
  // heldFolder() fails with "No project open" without a project folder.
  platform::Task<void> saving = save(session_.heldFolder(), std::move(entries));
  co_await saving;
}

platform::Task<void> PronunciationRepository::save(std::shared_ptr<format::ProjectFolder> folder,
                                                   std::vector<Pronunciation> entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& entry : entries) {
    const std::string word = trimmed(entry.word);
    // An entry whose word is blank is left out of the file; one with a blank say is kept.
    if (word.empty()) continue;
    list.push_back({{"word", word}, {"say", trimmed(entry.say)}});
  }
  platform::Task<void> writing = folder->writeMetaJson(kFile, nlohmann::json{{"entries", list}});
  co_await writing;
}

}  // namespace tavro::data
