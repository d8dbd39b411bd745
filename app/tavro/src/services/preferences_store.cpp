#include "tavro/services/preferences_store.hpp"

#include <tavro_format/bytes.hpp>

#include <nlohmann/json.hpp>
#include <tavro_platform/json/bounded_json.hpp>

#include <fcntl.h>
#include <glib.h>
#include <stdio.h>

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
// an older one is there: nothing kept before is replaced.
void setAside(const std::string& path, const std::string& why) {
  std::string aside = path + ".unreadable";
  for (int counter = 2; ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0 &&
                        errno == EEXIST;
       ++counter) {
    aside = path + ".unreadable-" + std::to_string(counter);
  }
  g_warning("The preferences in %s could not be read (%s); they were kept as %s and the defaults apply.", path.c_str(),
            why.c_str(), aside.c_str());
}

template <typename T>
std::optional<T> lookup(const Values& values, const std::string& key) {
  auto found = values.find(key);
  if (found == values.end()) return std::nullopt;
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  return std::nullopt;
}

}  // namespace

PreferencesStore::PreferencesStore(std::string folder, Values values)
    : folder_(folder), path_(folder + "/" + fileName), values_(std::move(values)) {}

platform::Task<std::unique_ptr<PreferencesStore>> PreferencesStore::open(std::string folder) {
  std::string path = folder + "/" + fileName;
  Values values;
  std::error_code error;
  // A folder in the file's place could never be replaced by the next save.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
    setAside(path, "it is a folder");
  }
  auto size = std::filesystem::file_size(path, error);
  if (!error) {
    if (size > maxFileBytes) {
      setAside(path, "the file is too large");
    } else {
      format::LocalFsBackend backend(folder);
      platform::Task<std::optional<format::Bytes>> reading = backend.read(fileName);
      std::optional<format::Bytes> bytes = co_await reading;
      try {
        if (bytes) values = decode(format::stringOf(*bytes));
      } catch (const std::exception& failure) {
        setAside(path, failure.what());
      }
    }
  }
  co_return std::unique_ptr<PreferencesStore>(new PreferencesStore(std::move(folder), std::move(values)));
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
  platform::Task<void> writing = folder_.write(fileName, std::move(bytes));
  co_await writing;
}

}  // namespace tavro::services
