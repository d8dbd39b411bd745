/*
 * Turns database rows and companions into text through two shared helpers, recordText for rows and
 * slotsText for companions.
 */
#include "tavro/data/db_rows.hpp"

namespace tavro::data {

// The type name is a literal in each overload, so renaming a type does not change its text; the
// string has to be edited along with it.
std::string toString(const Project& row) { return recordText("Project", row); }
std::string toString(const JournalEntry& row) { return recordText("JournalEntry", row); }
std::string toString(const WritingDay& row) { return recordText("WritingDay", row); }
std::string toString(const NameTerm& row) { return recordText("NameTerm", row); }
std::string toString(const Changeset& row) { return recordText("Changeset", row); }
std::string toString(const ProjectsCompanion& record) { return slotsText("ProjectsCompanion", record); }
std::string toString(const JournalEntriesCompanion& record) { return slotsText("JournalEntriesCompanion", record); }
std::string toString(const NameTermsCompanion& record) { return slotsText("NameTermsCompanion", record); }
std::string toString(const ChangesetsCompanion& record) { return slotsText("ChangesetsCompanion", record); }

}  // namespace tavro::data
