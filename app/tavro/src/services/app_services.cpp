/*
 * Builds the application's services in dependency order and hands them over as one AppServices
 * object. The private support folder and the database come first, then the preferences, the
 * projects root, the repositories, and last the platform and speech services. Services refer to
 * each other by plain references and pointers, so the objects behind them must stay where they are
 * for as long as they are used. Trouble with the folders or with opening the database stops the
 * start with a StartupError; lesser trouble is gathered into startNotice and the start goes on.
 */
#include "tavro/services/app_services.hpp"

#include "tavro/services/app_on_device_engine.hpp"
#include "tavro/services/model_required_engine.hpp"
#include "tavro/services/spd_say_tts_service.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace tavro::services {

namespace {

void makeFolder(const std::string& path, const char* what) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // Creating a folder that already exists is no error, so the second test decides whether a folder
  // really stands at the path. If none does and there is no error to quote, the message says that
  // something else is in its place.
  if (error || !std::filesystem::is_directory(path)) {
    throw StartupError("Tavro cannot create its " + std::string(what) + " " + path + ": " +
                       (error ? error.message() : "something else is in its place") + ".");
  }
}

// The support folder holds the journal of unsaved text, the preferences and
// the logs: the author's alone. Folders and files made before are mended.
void makePrivateFolder(const std::string& path) {
  makeFolder(path, "support folder");
  // Set on every start, not only at creation, because a folder that was already there keeps
  // whatever mode it had.
  if (::chmod(path.c_str(), 0700) != 0) {
    throw StartupError("Tavro cannot keep its support folder " + path +
                       " private: " + std::generic_category().message(errno) + ".");
  }
}

// The database and the files SQLite keeps beside it, readable by the author
// alone; the database is made so before SQLite opens it, and SQLite gives
// its journals the database's own mode.
void makeDatabasePrivate(const std::string& path) {
  // Opens an existing file without truncating it. The mode counts only when the file is created,
  // and a symbolic link is not followed. A failure is not reported here: opening the database
  // afterwards gives the reason.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) ::close(fd);
  // The empty suffix stands for the database itself.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    const std::string file = path + suffix;
    struct stat info {};
    // Absent files and anything but regular files are passed over. The mask keeps the special bits
    // as well, so only a mode of exactly 0600 is left alone; 0644 is changed.
    if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) != 0600 &&
        ::chmod(file.c_str(), 0600) != 0) {
      throw StartupError("Tavro cannot keep its database " + file +
                         " private: " + std::generic_category().message(errno) + ".");
    }
  }
}

// The reserve beside the database, and the crash copy in the runtime
// folder, which is on another file system than the author's home.
data::JournalRescue::Places journalRescuePlaces(const std::string& supportFolder, const std::string& applicationId,
                                                const Environment& environment) {
  data::JournalRescue::Places places;
  places.reserveFile = supportFolder + "/journal-reserve";
  const std::optional<std::string> runtime = environment("XDG_RUNTIME_DIR");
  // A missing or relative runtime folder leaves crashCopyFolder as it was made.
  if (runtime && runtime->starts_with("/")) places.crashCopyFolder = *runtime + "/" + applicationId;
  return places;
}

}  // namespace

namespace {

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

std::optional<std::string> libraryFoundAgainNotice(const data::DatabasePlace& place,
                                                   const std::optional<std::string>& setAsideAs,
                                                   const data::ProjectRepository::FoundAgain& found,
                                                   const std::string& projectsRoot) {
  const std::size_t listed = found.listed.size();
  // Nothing unusual to tell: no obstacle, no database set aside, and no folder either listed or
  // unreadable. This is the case of a first start with an empty projects folder.
  if (!place.inTheWay && !setAsideAs && listed == 0 && found.unreadable.empty()) return std::nullopt;
  const std::string where = "\"" + projectsRoot + "\"";
  // A clause without its full stop, used by whichever sentence below needs it. One project gives:
  // 1 project in "/home/a/Tavro" is listed again.
  const std::string projects = listed == 0 ? "no projects were found in " + where
                                           : counted(listed, "project", "projects") + " in " + where +
                                                 (listed == 1 ? " is" : " are") + " listed again";
  std::string text;
  if (place.inTheWay) {
    text = "Something that is not a file stands where Tavro keeps its list of projects, \"" + *place.inTheWay +
           "\", so it was left as it is and the list is kept beside it, in \"" + place.path + "\"";
    // When a database was set aside as well, the sentence ends here and the next block brings the
    // projects clause, so the count is told once.
    text += setAsideAs ? ". " : ": " + projects + ".";
  }
  if (setAsideAs) {
    text += "Tavro's list of projects could not be read, so it was set aside as \"" + *setAsideAs +
            "\" and a new one was made: " + projects + ".";
  } else if (!place.inTheWay) {
    // Text is still empty on this path, so assigning loses nothing.
    text = "Tavro's list of projects was empty: " + projects + ".";
  }
  if (!found.unreadable.empty()) {
    text += " " + counted(found.unreadable.size(), "folder", "folders") + " could not be read and " +
            (found.unreadable.size() == 1 ? "is" : "are") + " not listed: " + joined(found.unreadable) + ".";
  }
  return text;
}

// The first start stores the fallback and later starts return the stored value, so the root stays
// put even if the documents folder changes afterwards. The fallback is taken by value because the
// coroutine still needs it after the wait.
platform::Task<std::string> pinnedProjectsRoot(PreferencesStore& preferences, std::string fallback) {
  if (auto stored = preferences.getString("projectsRoot")) co_return *stored;
  co_await preferences.setString("projectsRoot", fallback);
  co_return fallback;
}

dictation::MicCapture& programMicCapture(const std::optional<std::string>& library) {
  return dictation::MicCapture::shared(library ? *library + "/libtavro_capture.so" : "libtavro_capture.so");
}

PlatformServices systemPlatform(PreferencesStore& preferences, std::unique_ptr<VoiceModelsRepository> voiceModels,
                                std::unique_ptr<FileService> files, platform::Clock& clock,
                                std::function<dictation::MicCapture&()> microphone) {
  PlatformServices platform;
  platform.dictationHost = std::make_unique<DesktopDictationHost>();
  platform.speechGate = std::make_unique<SpeechGate>(clock);
  // From here on the parameter is moved from; the code below must use platform.microphone.
  platform.microphone = std::move(microphone);
  platform.audioInput = std::make_unique<dictation::NativeAudioInput>(platform.microphone,
                                                                      []() -> platform::Task<bool> { co_return true; });

  // Each dictation start reads the chosen device and gain afresh.
  auto makeMic = [capture = platform.microphone, &preferences, gate = platform.speechGate.get()] {
    return std::make_unique<dictation::ConfiguredMic>(
        capture,
        [&preferences] {
          return dictation::MicPreferences{preferences.getString("micDevice"),
                                           preferences.getDouble("micGain").value_or(1.0)};
        },
        *gate);
  };
  // The list always starts with ModelRequiredEngine, so it is not empty even when the catalogue
  // is. Every model in the catalogue then gets an engine, installed or not; what is installed only
  // affects the preferred order.
  std::vector<std::shared_ptr<DictationEngine>> engines{std::make_shared<ModelRequiredEngine>()};
  for (const auto& model : voiceModels->catalogue()) {
    engines.push_back(std::make_shared<AppOnDeviceVoiceEngine>(model, *voiceModels, *platform.dictationHost, makeMic,
                                                               dictation::moonshineEngineFactory(clock)));
  }
  platform.dictationEngines = std::make_shared<DictationEngineRegistry>(std::move(engines));
  platform.dictationEngines->preferred =
      dictationPreferenceOrder(voiceModels->installed(), preferences.getString("voiceModel"));
  platform.systemTts = std::make_unique<SpdSayTtsService>(platform::StreamController<TtsProgress>(), clock);
  platform.files = std::move(files);
  // Moved last, since the catalogue and the installed models are read above. The engines'
  // references stay valid because moving a unique_ptr does not move the object it owns.
  platform.voiceModels = std::move(voiceModels);
  return platform;
}

// The options are taken by value so that they live in the coroutine through each wait; some of
// them are moved out towards the end.
platform::Task<std::unique_ptr<AppServices>> createServices(ServiceOptions options) {
  auto services = std::make_unique<AppServices>();
  services->programLibrary = options.programLibrary;
  services->supportFolder = supportFolder(options.applicationId, options.environment);
  makePrivateFolder(services->supportFolder);

  const data::DatabasePlace place = data::databasePlace(services->supportFolder);
  const std::string& databasePath = place.path;
  makeDatabasePrivate(databasePath);
  // A damaged database, or one whose tables are not ours, is set aside and
  // the library found again below; a file of a newer version, or one that
  // cannot be reached at all, must stop the start here, not fail every
  // later statement.
  data::OpenedAppDatabase opened;
  // The reason is kept as text and the StartupError is thrown after the handler, so a failed open
  // reaches the caller as one kind of error, in words meant for the author.
  std::optional<std::string> openFailure;
  try {
    platform::Task<data::OpenedAppDatabase> opening = data::openAppDatabase(databasePath, options.clock->wallNow());
    opened = co_await opening;
  } catch (const std::exception& failure) {
    openFailure = failure.what();
  }
  if (openFailure) {
    // The reason names the file already, mostly.
    const bool named = openFailure->find(databasePath) != std::string::npos;
    // The path and the final full stop are added only where the reason lacks them: "disk error"
    // becomes "Tavro cannot open its database /p/x: disk error."
    throw StartupError("Tavro cannot open its database" + (named ? std::string() : " " + databasePath) + ": " +
                       *openFailure + (openFailure->ends_with(".") ? "" : "."));
  }
  services->database = std::move(opened.database);

  services->preferences = co_await PreferencesStore::open(services->supportFolder);
  // Later notices are joined to this one with a space, so none replaces another.
  services->startNotice = services->preferences->setAsideNotice();
  if (services->database->behind()) {
    const std::string notice = "Tavro couldn't bring its database " + databasePath +
                               " up to date for this version: the disk is full. Nothing in it is lost: make room on "
                               "the disk and start Tavro again, and it will.";
    services->startNotice = services->startNotice ? *services->startNotice + " " + notice : notice;
  }
  // Needs the preferences open, since the root may already be stored there.
  std::string projectsRoot =
      co_await pinnedProjectsRoot(*services->preferences, documentsFolder(options.environment) + "/Tavro");
  makeFolder(projectsRoot, "projects folder");

  services->projects = std::make_unique<data::ProjectRepository>(*services->database, projectsRoot, *options.clock);
  // Awaited before the folders are searched below, so the search sees the root after this step has
  // finished.
  co_await services->projects->removeUnfinishedCreations();
  // A library that starts empty, new or emptied, lists the project folders
  // under the root again: each holds its own project file.
  if (services->database->madeTables()) {
    platform::Task<data::ProjectRepository::FoundAgain> finding = services->projects->registerFoldersUnderRoot();
    const data::ProjectRepository::FoundAgain found = co_await finding;
    // Reached only when this start made the tables, so an obstacle in the database's place is not
    // announced again on starts that find their tables.
    if (auto notice = libraryFoundAgainNotice(place, opened.setAsideAs, found, projectsRoot)) {
      services->startNotice = services->startNotice ? *services->startNotice + " " + *notice : *notice;
    }
  }
  services->session = std::make_unique<data::ProjectSession>(*services->projects);
  auto voiceModels = openVoiceModels(services->supportFolder + "/models", *services->preferences);
  // Read now because voiceModels is moved into the platform further down. Voice is on by default
  // only if a model is already installed.
  bool voiceOnDefault = !voiceModels->installed().empty();
  services->settings = std::make_unique<SettingsRepository>(*services->preferences, voiceOnDefault);
  services->journalRescue = std::make_unique<data::JournalRescue>(
      journalRescuePlaces(services->supportFolder, options.applicationId, options.environment));
  // Opened before the document repository is given a plain pointer to it; the services object
  // keeps the ownership.
  co_await services->journalRescue->open();
  services->documents = std::make_unique<data::DocumentRepository>(*services->database, *services->session,
                                                                   services->journalRescue.get());
  // The microphone function captures the address of the AppServices object, not the local
  // unique_ptr, which is gone once this coroutine ends. The address stays the same when ownership
  // passes to the caller.
  services->platform = systemPlatform(
      *services->preferences, std::move(voiceModels), std::move(options.files), *options.clock,
      [program = services.get()]() -> dictation::MicCapture& { return programMicCapture(program->programLibrary); });
  audio::SpeechOptions speech;
  speech.supportFolder = services->supportFolder;
  speech.preferences = services->preferences.get();
  speech.clock = options.clock;
  if (options.programLibrary) speech.libDir = options.programLibrary;
  speech.dataFolder = std::move(options.speechData);
  speech.elevenLabsBase = std::move(options.elevenLabsService);
  // Must follow systemPlatform, whose result replaces the whole platform struct and would discard
  // speech services set earlier.
  services->platform.speech = audio::makeSpeechServices(std::move(speech));
  // Awaited here so that the caller receives the services only after this step has finished.
  co_await audio::fitSpeech(*services->platform.speech);
  co_return services;
}

}  // namespace tavro::services
