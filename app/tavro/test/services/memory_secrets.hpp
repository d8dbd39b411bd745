/*
 * Keeps secrets in a map, with flags that make reads or writes fail and counters a test can
 * compare.
 */
#pragma once

#include <tavro/services/tesseline_live.hpp>

#include <map>
#include <stdexcept>
#include <string>

namespace tavro::services::testing {

// The secret store in memory, counting what reaches it.
class MemorySecrets final : public RelaySecrets {
 public:
  // Counted before the lock is checked, so a refused read counts too. An unknown name gives no
  // value rather than an error.
  platform::Task<std::optional<std::string>> read(std::string name) override {
    ++reads;
    if (locked) throw KeyringLockedError();
    auto found = values.find(name);
    co_return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  platform::Task<void> write(std::string name, std::string value) override {
    ++writes[name];
    // A failed write is counted but leaves the old value. Only failWrites decides this; locked
    // affects reads alone.
    if (failWrites) throw std::runtime_error("The keyring is locked.");
    values[name] = value;
    co_return;
  }
  // The platform's question, answered by the author unlocking.
  platform::Task<void> unlock() override {
    ++unlocks;
    locked = false;
    co_return;
  }

  std::map<std::string, std::string> values;
  std::map<std::string, int> writes;
  int reads = 0;
  int unlocks = 0;
  bool locked = false;
  bool failWrites = false;
};

}  // namespace tavro::services::testing
