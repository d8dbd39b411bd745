#pragma once

#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/task.hpp>

#include <string>
#include <vector>

// The project's pronunciations: words as written and what read-aloud says
// instead, in "meta/pronunciations.json". The one reader and writer of that
// file, for the write screen, the pronunciations list and reading aloud.
namespace tavro::data {

struct Pronunciation {
  std::string word;
  std::string say;

  bool operator==(const Pronunciation&) const = default;
};

class PronunciationRepository {
 public:
  explicit PronunciationRepository(ProjectSession& session) : session_(session) {}

  // Empty without an open project; malformed entries are skipped.
  platform::Task<std::vector<Pronunciation>> load();
  // Replaces any entry of the word (ignoring case) and keeps the list sorted.
  platform::Task<void> set(std::string word, std::string say);
  platform::Task<void> remove(std::string word);
  // Trims both values and leaves out entries without a word.
  platform::Task<void> save(std::vector<Pronunciation> entries);

 private:
  // A change reads and writes the list of the project open when it was
  // asked, though another opens meanwhile.
  platform::Task<std::vector<Pronunciation>> load(std::shared_ptr<format::ProjectFolder> folder);
  platform::Task<void> save(std::shared_ptr<format::ProjectFolder> folder, std::vector<Pronunciation> entries);

  ProjectSession& session_;
};

}  // namespace tavro::data
