/*
 * Prepares on disk what the program finds when it starts: a library with a project, its manuscript
 * and characters, model files of the right size without real content, and a copy of the program
 * with other speech libraries. Paths in the support folder derive from supportFolderOf(), so the
 * parts agree on one home. makeLibraryWithProject() comes first for the functions that take a
 * LibraryProject; each of those opens the database or project folder anew. Asynchronous work is
 * waited for, so its result is there on return.
 */
#include "tavro_desktop/library.hpp"

#include "tavro_desktop/desktop_driver.hpp"

#include "../../../app/tavro/test/generated_project.hpp"

#include <tavro/audio/engines/voice_packs.hpp>
#include <tavro/audio/speech_services.hpp>
#include <tavro/data/app_database.hpp>
#include <tavro/data/project_repository.hpp>
#include <tavro_dictation/moonshine_model.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_format/local_fs_backend.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_format/project_meta.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tavro::desktop {

std::string applicationId() { return TAVRO_APPLICATION_ID; }

// For the home /tmp/h this is /tmp/h/.local/share/ and the application id, which lies in the
// XDG_DATA_HOME that Program gives the program it starts.
std::string supportFolderOf(const std::string& home) { return home + "/.local/share/" + applicationId(); }

namespace {

// Throws when the catalogue lacks the recommended id, so the callers need no case for a missing
// model.
const dictation::MoonshineModel& recommendedModel() {
  for (const auto& model : dictation::moonshineCatalogue()) {
    if (model.id == dictation::kRecommendedModelId) return model;
  }
  throw std::logic_error("the catalogue holds no recommended dictation model");
}

}  // namespace

std::string dictationModelFolder(const std::string& home) {
  return supportFolderOf(home) + "/models/moonshine-" + recommendedModel().id;
}

std::vector<std::pair<std::string, std::int64_t>> dictationModelFiles() {
  std::vector<std::pair<std::string, std::int64_t>> files;
  for (const auto& file : recommendedModel().files) files.emplace_back(file.name, file.size);
  return files;
}

void installDictationModel(const std::string& home) {
  const std::filesystem::path folder = dictationModelFolder(home);
  std::filesystem::create_directories(folder);
  for (const auto& [name, size] : dictationModelFiles()) {
    // resize_file fails on a missing file, so an empty one is made first. A file already there is
    // emptied by this and reads as zeros after the resize.
    std::ofstream(folder / name).close();
    // Sparse: the sizes count, not the bytes.
    std::filesystem::resize_file(folder / name, static_cast<std::uintmax_t>(size));
  }
}

// Writes the preferences, then creates the project through the repository, so that the database
// and the project folder both know it.
LibraryProject makeLibraryWithProject(const std::string& home, const std::string& title, const std::string& type) {
  using tavro::platform::testing::waitUntilDone;
  LibraryProject made;
  made.supportFolder = supportFolderOf(home);
  // An output stream makes no folders, so this has to come before the preferences are written.
  std::filesystem::create_directories(made.supportFolder);
  const std::string root = home + "/Tavro";
  // The stream is a temporary, closed at the end of the statement. The root goes in without JSON
  // escaping, so home must hold no quote or backslash.
  std::ofstream(made.supportFolder + "/preferences.json")
      << R"({"onboardingDone": true, "projectsRoot": ")" << root << R"("})";
  data::AppDatabase database(made.supportFolder + "/tavro.sqlite");
  // The root is the one written to the preferences, so the program looks for projects where this
  // one is made.
  data::ProjectRepository projects(database, root, platform::systemClock());
  const data::ProjectSummary created = waitUntilDone(projects.create(title, format::projectTypeFromWire(type)));
  made.projectFolder = created.path;
  made.id = created.id;
  // Waited for, so that the database is closed before a program is started on the same file.
  waitUntilDone(database.close());
  return made;
}

void resumeAt(const LibraryProject& project, const std::string& docId) {
  using tavro::platform::testing::waitUntilDone;
  data::AppDatabase database(project.supportFolder + "/tavro.sqlite");
  // The root is taken back from the project's path: /h/Tavro/Book gives /h/Tavro. This holds as
  // long as the project lies directly in the root.
  data::ProjectRepository projects(database, std::filesystem::path(project.projectFolder).parent_path().string(),
                                   platform::systemClock());
  waitUntilDone(projects.saveResume(project.id, docId));
  waitUntilDone(database.close());
}

void snapshotProject(const LibraryProject& project, const std::string& note) {
  format::ProjectFolder folder(std::make_shared<format::LocalFsBackend>(project.projectFolder));
  testing::awaitTask(folder.snapshots().create(format::SnapshotReason::manual, note));
}

std::vector<std::string> fillDraft(const LibraryProject& project, std::size_t chapters, std::size_t scenesPerChapter,
                                   const std::string& type, std::size_t wordsPerScene, SceneRows rows) {
  format::ProjectFolder folder(std::make_shared<format::LocalFsBackend>(project.projectFolder));
  // One choice of rows sets both of the last two values passed to writeManuscript().
  const bool outlined = rows == SceneRows::outlined;
  return testing::writeManuscript(folder, format::projectTypeFromWire(type),
                                  {chapters, scenesPerChapter, wordsPerScene, outlined, outlined})
      .sceneIds;
}

std::string addCharacter(const LibraryProject& project, const std::string& id, const std::string& name,
                         const std::string& about, const std::optional<std::string>& voice) {
  format::ProjectFolder folder(std::make_shared<format::LocalFsBackend>(project.projectFolder));
  format::CodexEntry entry;
  entry.id = id;
  entry.name = name;
  // The text becomes a single paragraph with a fixed id, which every character made here shares.
  entry.body = format::DocumentText({format::Paragraph("a1b2c3", {format::Run{platform::toUtf16(about)}})});
  entry.voice = voice;
  testing::awaitTask(folder.writeCodexEntry(entry));
  return id;
}

void installVoiceDesignPack(const std::string& home) {
  const audio::VoicePackFiles files = audio::VoicePackFiles::published(audio::kModelHub, audio::kTalkerAccount);
  // Only asked where each file belongs, so the paths match the program's own; the null arguments
  // are enough for that.
  const audio::VoicePacksRepository packs(supportFolderOf(home), nullptr, nullptr, files);
  for (const audio::VoicePackFile& file : {files.models.at(audio::VoicePack::design4), files.codec}) {
    std::filesystem::create_directories(packs.pathOf(file).parent_path());
    std::ofstream(packs.pathOf(file)).close();
    // Sparse: the sizes count, not the bytes.
    std::filesystem::resize_file(packs.pathOf(file), static_cast<std::uintmax_t>(file.size));
  }
}

// Lays out a folder like the built program's, with its own lib folder, and returns the path to
// run. The folder must be new: making a link that already exists throws, though the program's copy
// would be overwritten.
std::string programWithStandInTalker(const std::string& folder, const std::string& standIns) {
  namespace fs = std::filesystem;
  const fs::path built = fs::path(runnerPath()).parent_path();
  const fs::path lib = fs::path(folder) / "lib";
  fs::create_directories(lib);
  // A copy, not a link: the program finds its library folder beside the
  // file it runs from.
  const fs::path program = fs::path(folder) / fs::path(runnerPath()).filename();
  fs::copy_file(runnerPath(), program, fs::copy_options::overwrite_existing);
  fs::create_directory_symlink(built / "data", fs::path(folder) / "data");
  // The libraries are linked one by one and not as a folder, so that two of them can be exchanged
  // without touching the built ones.
  for (const auto& entry : fs::directory_iterator(built / "lib")) {
    fs::create_symlink(entry.path(), lib / entry.path().filename());
  }
  for (const char* library : {"libqwen.so", "libggml.so"}) {
    // Removes the link and not the library it leads to; a name that is not there is no error. A
    // relative standIns would be resolved from lib, so it should be absolute.
    fs::remove(lib / library);
    fs::create_symlink(fs::path(standIns) / library, lib / library);
  }
  return program.string();
}

std::vector<std::string> childTitlesOnDisk(const LibraryProject& project, const std::string& folderTitle) {
  format::ProjectFolder folder(std::make_shared<format::LocalFsBackend>(project.projectFolder));
  const format::Structure structure = testing::awaitTask(folder.readStructure());
  std::vector<std::string> titles;
  for (const format::FlatNode& row : structure.flatten()) {
    // Takes the children of the first row with this title that has any: a childless match leaves
    // titles empty, so a later one may still fill it. The result is empty when no such row exists.
    if (row.node->title != folderTitle || !titles.empty()) continue;
    for (const format::BinderNode& child : row.node->children) titles.push_back(child.title);
  }
  return titles;
}

}  // namespace tavro::desktop
