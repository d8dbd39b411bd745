#pragma once

#include <set>
#include <string>
#include <utility>

// Which documents the writers of a project's files hold: a writer takes
// every document it will write, by id, and gives each back once written.
namespace tavro::bloc {

// The documents one writer writes: named by id, or every one of the project
// (a whole project's restore).
class DocumentSet {
 public:
  DocumentSet() = default;
  explicit DocumentSet(std::set<std::string> ids) : ids_(std::move(ids)) {}
  static DocumentSet everyDocument() {
    DocumentSet every;
    every.every_ = true;
    return every;
  }

  bool contains(const std::string& id) const { return every_ || ids_.contains(id); }
  bool isEveryDocument() const { return every_; }
  // The documents named; none where the set is every document.
  const std::set<std::string>& ids() const { return ids_; }

 private:
  std::set<std::string> ids_;
  bool every_ = false;
};

// The documents taken by the writers running now: each as often as it was
// taken, until given back as often.
class TakenDocuments {
 public:
  void take(const DocumentSet& documents) {
    if (documents.isEveryDocument()) ++every_;
    ids_.insert(documents.ids().begin(), documents.ids().end());
  }
  void giveBack(const DocumentSet& documents) {
    if (documents.isEveryDocument() && every_ > 0) --every_;
    for (const std::string& id : documents.ids()) {
      const auto found = ids_.find(id);
      if (found != ids_.end()) ids_.erase(found);
    }
  }
  bool isTaken(const std::string& id) const { return every_ > 0 || ids_.contains(id); }

 private:
  std::multiset<std::string> ids_;
  int every_ = 0;
};

}  // namespace tavro::bloc
