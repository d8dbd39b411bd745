#pragma once

#include <string>

namespace tavro::data {

// How safe the newest unsaved text is.
enum class JournalSafety {
  journal,    // in the database's journal or its reserve: offered after any restart
  crashCopy,  // only in the crash copy: offered after a crash, lost with a restart of the computer
  none,       // in no journal: only in the open window
};

// "JournalSafety.journal", ...
std::string toString(JournalSafety safety);

}  // namespace tavro::data
