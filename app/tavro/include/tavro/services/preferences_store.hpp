#pragma once

#include <tavro_format/local_fs_backend.hpp>
#include <tavro_platform/async/task.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

// The author's preferences: a small JSON object of strings, booleans,
// integers and doubles in the support folder. Every change rewrites the
// whole file atomically, so a crash leaves the old preferences or the new.
namespace tavro::services {

class PreferencesStore {
 public:
  static constexpr const char* fileName = "preferences.json";
  // A file larger than this is not preferences; it is set aside unread.
  static constexpr std::size_t maxFileBytes = 1 << 20;

  using Value = std::variant<bool, std::int64_t, double, std::string>;

  // Reads the preferences in folder (none yet when the file is missing). A
  // symbolic link to a regular file is followed, and the changes are
  // written to that file, so the link stays. A file that cannot be read as
  // preferences, or a folder, a device or a link to anything else in its
  // place, is renamed to "<file>.unreadable" ("<file>.unreadable-2", ...
  // when that is taken) and the store starts empty, so the author's next
  // change cannot overwrite what might still be recovered from it.
  static platform::Task<std::unique_ptr<PreferencesStore>> open(std::string folder);

  // The sentence for the author when the opening set the file aside.
  const std::optional<std::string>& setAsideNotice() const { return setAsideNotice_; }

  // A value stored with another type reads as none; an integer also reads
  // as a double.
  std::optional<std::string> getString(const std::string& key) const;
  std::optional<bool> getBool(const std::string& key) const;
  std::optional<std::int64_t> getInt(const std::string& key) const;
  std::optional<double> getDouble(const std::string& key) const;
  bool contains(const std::string& key) const { return values_.count(key) > 0; }

  // The value is readable at once; the task ends when the file holds it.
  platform::Task<void> setString(std::string key, std::string value);
  platform::Task<void> setBool(std::string key, bool value);
  platform::Task<void> setInt(std::string key, std::int64_t value);
  platform::Task<void> setDouble(std::string key, double value);
  platform::Task<void> remove(std::string key);

 private:
  PreferencesStore(std::string folder, std::string name, std::map<std::string, Value> values,
                   std::optional<std::string> setAsideNotice);

  platform::Task<void> set(std::string key, Value value);
  platform::Task<void> persist();

  // The folder and name of the file written: a link's target's.
  format::LocalFsBackend folder_;
  std::string name_;
  std::map<std::string, Value> values_;
  std::optional<std::string> setAsideNotice_;
};

}  // namespace tavro::services
