#pragma once

#include <tavro/data/pronunciation_repository.hpp>
#include <tavro_platform/async/task.hpp>

#include <string>
#include <vector>

// How the project's invented names are spoken: every whole-word occurrence
// of a listed word is replaced by what to say before any text is spoken.
namespace tavro::audio {

class Pronunciations {
 public:
  Pronunciations() = default;
  explicit Pronunciations(std::vector<data::Pronunciation> entries) : entries_(std::move(entries)) {}

  const std::vector<data::Pronunciation>& entries() const { return entries_; }
  // Listed words (trimmed, any case) that stand between non-letters and
  // non-digits of any script, longest first, replaced by their spoken form;
  // a straight apostrophe in a listed word stands for a curly one too.
  std::string apply(const std::string& text) const;

  bool operator==(const Pronunciations&) const = default;

 private:
  std::vector<data::Pronunciation> entries_;
};

// The open project's list ("meta/pronunciations.json"), ready to apply;
// empty without an open project.
platform::Task<Pronunciations> loadPronunciations(data::PronunciationRepository& repository);

}  // namespace tavro::audio
