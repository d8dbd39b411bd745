#include "tavro/services/preferences_store.hpp"

#include <tavro_format/bytes.hpp>

#include <nlohmann/json.hpp>
#include <tavro_platform/json/bounded_json.hpp>

#include <fcntl.h>
#include <glib.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tavro::services {

namespace {

using Values = std::map<std::string, PreferencesStore::Value>;

// The values of a preferences file; entries of other JSON types (left by
// a newer version, or by hand) are skipped. Throws on anything that is not
// a JSON object.
Values decode(const std::string& text) {
  const nlohmann::json document = platform::readJson(text);
  if (!document.is_object()) throw std::runtime_error("not a JSON object");
  Values values;
  for (const auto& [key, value] : document.items()) {
    if (value.is_boolean()) {
      values.emplace(key, value.get<bool>());
    } else if (value.is_number_integer()) {
      values.emplace(key, value.get<std::int64_t>());
    } else if (value.is_number_float()) {
      values.emplace(key, value.get<double>());
    } else if (value.is_string()) {
      values.emplace(key, value.get<std::string>());
    }
  }
  return values;
}

std::string encode(const Values& values) {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    std::visit([&, &key = key](const auto& v) { document[key] = v; }, value);
  }
  return document.dump(2) + "\n";
}

// Moved to "preferences.json.unreadable", or "-2", "-3", ... after it when
// an older one is there: nothing kept before is replaced. Returns the
// sentence that tells the author so; the log has the detail too.
std::string setAside(const std::string& path, const std::string& why, const std::string& detail = "") {
  std::string aside = path + ".unreadable";
  for (int counter = 2;
       ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0 && errno == EEXIST;
       ++counter) {
    aside = path + ".unreadable-" + std::to_string(counter);
  }
  g_warning("The preferences in %s could not be read (%s%s%s); they were kept as %s and the defaults apply.",
            path.c_str(), why.c_str(), detail.empty() ? "" : ": ", detail.c_str(), aside.c_str());
  return "Tavro's preferences \"" + path + "\" could not be read, as " + why + ", so they were set aside as \"" +
         aside + "\" and the defaults apply.";
}

// Where the preferences are read from and written to: the file itself, or
// the regular file a link in its place leads to (as a dotfiles manager
// makes one), so that saving keeps the link. What is neither has a reason
// it cannot be read.
struct Place {
  std::string folder;
  std::string name;
  std::optional<std::string> unreadable;
};

Place placeOf(const std::string& folder) {
  const std::string path = folder + "/" + PreferencesStore::fileName;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {folder, PreferencesStore::fileName, {}};
  // A folder or a device in the file's place could never be replaced by
  // the next save, nor read as preferences.
  if (S_ISDIR(info.st_mode)) return {folder, PreferencesStore::fileName, "it is a folder"};
  if (!S_ISLNK(info.st_mode)) return {folder, PreferencesStore::fileName, "it is not a file"};
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  if (error || ::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return {folder, PreferencesStore::fileName, "it is a link to something that is not a file"};
  }
  return {target.parent_path().string(), target.filename().string(), {}};
}

template <typename T>
std::optional<T> lookup(const Values& values, const std::string& key) {
  auto found = values.find(key);
  if (found == values.end()) return std::nullopt;
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  return std::nullopt;
}

}  // namespace

PreferencesStore::PreferencesStore(std::string folder, std::string name, Values values,
                                   std::optional<std::string> setAsideNotice)
    : folder_(std::move(folder)),
      name_(std::move(name)),
      values_(std::move(values)),
      setAsideNotice_(std::move(setAsideNotice)) {}

platform::Task<std::unique_ptr<PreferencesStore>> PreferencesStore::open(std::string folder) {
  const std::string path = folder + "/" + fileName;
  Place place = placeOf(folder);
  Values values;
  std::optional<std::string> notice;
  std::error_code error;
  const auto size = std::filesystem::file_size(place.folder + "/" + place.name, error);
  if (place.unreadable) {
    notice = setAside(path, *place.unreadable);
  } else if (!error && size > maxFileBytes) {
    notice = setAside(path, "it is larger than preferences can be");
  } else if (!error) {
    format::LocalFsBackend backend(place.folder);
    platform::Task<std::optional<format::Bytes>> reading = backend.read(place.name);
    std::optional<format::Bytes> bytes = co_await reading;
    try {
      if (bytes) values = decode(format::stringOf(*bytes));
    } catch (const std::exception& failure) {
      notice = setAside(path, "its text is not a set of preferences", failure.what());
    }
  }
  // What was set aside leaves the file's own place free for the next save.
  if (notice) place = placeOf(folder);
  co_return std::unique_ptr<PreferencesStore>(
      new PreferencesStore(std::move(place.folder), std::move(place.name), std::move(values), std::move(notice)));
}

std::optional<std::string> PreferencesStore::getString(const std::string& key) const {
  return lookup<std::string>(values_, key);
}

std::optional<bool> PreferencesStore::getBool(const std::string& key) const { return lookup<bool>(values_, key); }

std::optional<std::int64_t> PreferencesStore::getInt(const std::string& key) const {
  return lookup<std::int64_t>(values_, key);
}

std::optional<double> PreferencesStore::getDouble(const std::string& key) const {
  if (auto whole = lookup<std::int64_t>(values_, key)) return static_cast<double>(*whole);
  return lookup<double>(values_, key);
}

platform::Task<void> PreferencesStore::setString(std::string key, std::string value) {
  return set(std::move(key), Value(std::move(value)));
}

platform::Task<void> PreferencesStore::setBool(std::string key, bool value) {
  return set(std::move(key), Value(value));
}

platform::Task<void> PreferencesStore::setInt(std::string key, std::int64_t value) {
  return set(std::move(key), Value(value));
}

platform::Task<void> PreferencesStore::setDouble(std::string key, double value) {
  return set(std::move(key), Value(value));
}

platform::Task<void> PreferencesStore::set(std::string key, Value value) {
  values_.insert_or_assign(std::move(key), std::move(value));
  return persist();
}

platform::Task<void> PreferencesStore::remove(std::string key) {
  if (values_.erase(key) == 0) co_return;
  co_await persist();
}

platform::Task<void> PreferencesStore::persist() {
  // The text is taken now, so writes land in the order of the changes.
  format::Bytes bytes = format::bytesOf(encode(values_));
  platform::Task<void> writing = folder_.write(name_, std::move(bytes));
  co_await writing;
}

}  // namespace tavro::services
