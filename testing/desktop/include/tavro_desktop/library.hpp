#pragma once

// A library as the application makes one, written before a program starts:
// the first-start pages done, the projects root under the home folder and
// one project in it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavro::desktop {

struct LibraryProject {
  std::string supportFolder;  // the application's own files: settings and library database
  std::string projectFolder;  // the project's folder under the projects root
  std::string id;             // the project's id in the library
};

// `type` names the project's kind as the project file spells it: "novel",
// "screenplay", ...
LibraryProject makeLibraryWithProject(const std::string& home, const std::string& title,
                                      const std::string& type = "novel");

// What each scene of a filled draft carries beside its title and status.
enum class SceneRows {
  titled,    // a title and a status
  outlined,  // a synopsis and a label too, as an author's outline has them
};

// Replaces the draft of a project of that type with chapters of scenes
// ("Chapter 1", "Scene 1.1", ...), each scene's file that many words long
// (a few unless told); returns the scenes' ids in reading order.
std::vector<std::string> fillDraft(const LibraryProject& project, std::size_t chapters, std::size_t scenesPerChapter,
                                   const std::string& type = "novel", std::size_t wordsPerScene = 3,
                                   SceneRows rows = SceneRows::titled);

// Makes the project open at that document, as it does after an author left
// it there.
void resumeAt(const LibraryProject& project, const std::string& docId);

// Keeps the project's files as they are now in a snapshot, as a change made
// in the program would first.
void snapshotProject(const LibraryProject& project, const std::string& note);

// The titles of the children of the folder titled so, in the order the
// project's structure file keeps them; none when no folder has that title.
std::vector<std::string> childTitlesOnDisk(const LibraryProject& project, const std::string& folderTitle);

// Adds a character of that name, with a line about them and the id of the
// voice they speak in when given, to the project's codex; gives the entry's
// id.
std::string addCharacter(const LibraryProject& project, const std::string& id, const std::string& name,
                         const std::string& about, const std::optional<std::string>& voice = std::nullopt);

// The voice designer's pack as a download leaves it in the application's
// folder under the data home: its model and codec, each of its published
// size and holding nothing (the stand-in talker reads none of it).
void installVoiceDesignPack(const std::string& home);

// The program this build made, in a folder of its own whose library folder
// holds the build's libraries and the stand-ins of the talker's (libqwen
// and libggml, from `standIns`): a program that makes voices. Gives the
// program's path, for StartOptions::program.
std::string programWithStandInTalker(const std::string& folder, const std::string& standIns);

// The application's id, which names its folder under the data home.
std::string applicationId();

// The application's own folder in a home: its settings and library database.
std::string supportFolderOf(const std::string& home);

// The recommended dictation model as a download leaves it in the
// application's folder under the data home: every file of its listed size,
// holding nothing (a stand-in recogniser reads none of it).
void installDictationModel(const std::string& home);

// The recommended dictation model's files, as the model service serves
// them: each name with its size.
std::vector<std::pair<std::string, std::int64_t>> dictationModelFiles();

// Where the application keeps that model once it is installed.
std::string dictationModelFolder(const std::string& home);

}  // namespace tavro::desktop
