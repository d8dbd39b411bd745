#pragma once

#include <tavro_platform/async/task.hpp>

#include <string>
#include <vector>

namespace tavro::data {
class ProjectSession;
}

// How the project's invented names are spoken: every whole-word occurrence
// of a listed word is replaced by what to say before any text is spoken.
namespace tavro::audio {

struct Pronunciation {
  std::string word;  // as written
  std::string say;   // what the engine is given
  bool operator==(const Pronunciation&) const = default;
};

class Pronunciations {
 public:
  Pronunciations() = default;
  explicit Pronunciations(std::vector<Pronunciation> entries) : entries_(std::move(entries)) {}

  const std::vector<Pronunciation>& entries() const { return entries_; }
  // Listed words (trimmed, any case) that stand between non-letters and
  // non-digits of any script, longest first, replaced by their spoken form.
  std::string apply(const std::string& text) const;

  bool operator==(const Pronunciations&) const = default;

 private:
  std::vector<Pronunciation> entries_;
};

// The list in the open project's "meta/pronunciations.json".
class PronunciationRepository {
 public:
  explicit PronunciationRepository(data::ProjectSession& session) : session_(session) {}

  // Empty without an open project; malformed entries are skipped.
  platform::Task<Pronunciations> load();
  // Replaces any entry of the word (compared trimmed and lowercased), then
  // sorts by lowercased word.
  platform::Task<void> set(std::string word, std::string say);
  platform::Task<void> remove(std::string word);
  // Throws NoProjectOpen without a project.
  platform::Task<void> save(std::vector<Pronunciation> entries);

 private:
  data::ProjectSession& session_;
};

}  // namespace tavro::audio
