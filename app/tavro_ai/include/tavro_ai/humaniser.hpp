#pragma once

#include "tavro_ai/llm/model_info.hpp"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The author's writing rules: what every writing request tells the model,
// and the wording lint of its replies.
namespace tavro::ai {

enum class LintKind { emDash, bannedPhrase, notXButY };

// One rule hit; start and end (exclusive) in UTF-16 code units.
struct LintIssue {
  LintKind kind = LintKind::emDash;
  std::size_t start = 0;
  std::size_t end = 0;
  std::u16string text;

  bool operator==(const LintIssue& other) const {
    return kind == other.kind && start == other.start && end == other.end;
  }
};

class Humaniser {
 public:
  // Not JSON at all.
  class FormatError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  // JSON of the wrong shape.
  class TypeError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr const char* kDefaultFuzzing = "Capitalize the text";

  std::int64_t version = 1;
  std::vector<std::string> common;
  std::vector<std::string> banned;
  // Extra rules per model family name ("claude", "gpt", "other"), in order.
  std::vector<std::pair<std::string, std::vector<std::string>>> families;
  std::string fuzzing = kDefaultFuzzing;

  static Humaniser fromJson(const std::string& text);
  std::string toJson() const;

  std::string systemBlock(ModelFamily family) const;
  std::vector<LintIssue> lint(std::u16string_view text) const;
  // Punctuation dashes rewritten into ordinary punctuation.
  static std::u16string fixDashes(std::u16string_view text);

 private:
  struct CompiledBanned;
  mutable std::shared_ptr<const CompiledBanned> compiledBanned_;
};

}  // namespace tavro::ai
