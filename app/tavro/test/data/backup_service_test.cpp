#include "../generated_project.hpp"

#include "tavro/data/backup_service.hpp"

#include "../../src/data/backup_archive.hpp"
#include "../../src/data/staged_folder.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_format/sha256.hpp>
#include <tavro_platform/testing/fake_clock.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace tavro::data::testing {
namespace {

namespace fs = std::filesystem;
using tavro::testing::awaitTask;
using tavro::testing::GeneratedLibrary;

struct CommandRun {
  int status;
  std::string output;
};

// Runs a shell command of fixed text on paths the test made.
CommandRun run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, ""};
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  return {::pclose(pipe), output};
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The archive that script i of makeArchives writes.
fs::path madeArchive(const fs::path& folder, std::size_t i) { return folder / ("made-" + std::to_string(i) + ".zip"); }

// Runs every python3 script in one python3: each writes madeArchive(folder,
// i), named by sys.argv[1], with the arguments after it.
CommandRun makeArchives(const fs::path& folder, const std::vector<std::string>& scripts,
                        const std::vector<fs::path>& arguments) {
  std::string driver = "import sys\narguments = sys.argv[1:]\nfor script, archive in [";
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    const fs::path script = folder / ("made-" + std::to_string(i) + ".py");
    std::ofstream(script) << scripts[i];
    driver += "('" + script.string() + "', '" + madeArchive(folder, i).string() + "'), ";
  }
  driver += "]:\n  sys.argv = [script, archive, *arguments]\n  exec(open(script).read(), {})\n";
  const fs::path makeAll = folder / "make-archives.py";
  std::ofstream(makeAll) << driver;
  std::string command = "python3 " + quoted(makeAll);
  for (const fs::path& argument : arguments) command += " " + quoted(argument);
  return run(command);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// Every file under folder, by relative path, with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).generic_string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

std::map<std::string, std::string> withoutLocalState(std::map<std::string, std::string> files) {
  std::erase_if(files, [](const auto& file) { return file.first.starts_with(".tavro/local/"); });
  return files;
}

// A second device: an empty projects root and database.
struct EmptyLibrary {
  platform::testing::TempFolder folder;
  fs::path root = folder.path() / "projects";
  AppDatabase database{(folder.path() / "tavro.sqlite").string()};
  ProjectRepository projects{database, root.string(), platform::systemClock()};
  BackupService backups{projects};

  std::vector<std::string> rootEntries() const {
    std::vector<std::string> names;
    if (!fs::exists(root)) return names;
    for (const auto& entry : fs::directory_iterator(root)) names.push_back(entry.path().filename().string());
    return names;
  }
};

// A generated novel with a manuscript and three snapshots, open in its library.
struct BackupFixture : ::testing::Test {
  GeneratedLibrary library;
  BackupService backups{*library.projects};
  ProjectSummary project;
  platform::testing::TempFolder out;

  void SetUp() override {
    project = library.create("Night Train", format::ProjectType::novel);
    tavro::testing::generateManuscript(*library.session, {.chapters = 2, .scenesPerChapter = 2, .wordsPerScene = 120});
    tavro::testing::generateSnapshots(library.folder(), 3);
    project = *awaitTask(library.projects->get(project.id));
  }

  fs::path backUp() {
    const fs::path target = out.path() / backups.fileName(project.title);
    awaitTask(backups.backupProject(project.id, target.string()));
    return target;
  }
};

TEST_F(BackupFixture, ProjectArchiveHasTheManifestFirstAndOnlyRegular0644Files) {
  ASSERT_TRUE(fs::exists(fs::path(project.path) / ".tavro/local"));
  const fs::path archive = backUp();
  // The files opened for their sizes and kept for their bytes are all let go.
  for (const auto& open : fs::directory_iterator("/proc/self/fd")) {
    std::error_code gone;
    const std::string target = fs::read_symlink(open.path(), gone).string();
    EXPECT_FALSE(target.starts_with(project.path) && target.ends_with(".md")) << target << " is still open";
  }
  EXPECT_TRUE(std::regex_match(archive.filename().string(), std::regex(R"(Night Train \d{4}-\d\d-\d\d\.tavro\.zip)")));

  const CommandRun names = run("zipinfo -1 " + quoted(archive));
  ASSERT_EQ(names.status, 0) << names.output;
  const std::vector<std::string> entries = lines(names.output);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front(), "tavro-backup.json");
  std::size_t snapshotEntries = 0;
  for (const std::string& name : entries) {
    EXPECT_FALSE(name.starts_with("project/.tavro/local/")) << name;
    if (name.starts_with("project/.tavro/snapshots/")) ++snapshotEntries;
  }
  EXPECT_GE(snapshotEntries, 3u);
  EXPECT_TRUE(std::find(entries.begin(), entries.end(), "project/project.json") != entries.end());

  const CommandRun modes = run("zipinfo " + quoted(archive));
  std::size_t deflated = 0;
  for (const std::string& line : lines(modes.output)) {
    if (line.find("tavro-backup.json") == std::string::npos && line.find(" project/") == std::string::npos) continue;
    EXPECT_TRUE(line.starts_with("-rw-r--r--")) << line;
    // Deflated at the usual level ("defN"), as zip writes, never the slow best one ("defX").
    EXPECT_EQ(line.find(" defX "), std::string::npos) << line;
    if (line.find(" defN ") != std::string::npos) ++deflated;
  }
  EXPECT_GT(deflated, 0u) << modes.output;
  const CommandRun test = run("unzip -t -q " + quoted(archive));
  EXPECT_EQ(test.status, 0) << test.output;

  const nlohmann::json manifest =
      nlohmann::json::parse(run("unzip -p " + quoted(archive) + " tavro-backup.json").output);
  EXPECT_EQ(manifest["kind"], "project");
  EXPECT_EQ(manifest["projects"], nlohmann::json::parse(R"([{"id":")" + project.id + R"(","title":"Night Train"}])"));
  EXPECT_TRUE(std::regex_match(manifest["created"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?Z)")));
}

// Every file comes back byte for byte, through unzip and through a restore,
// wherever its size falls against the pieces the compressor reads and
// libzip asks for: empty, one byte, one read and one more, many reads of
// words and of noise that deflating makes larger.
TEST_F(BackupFixture, FilesOfEverySizeComeBackWholeThroughUnzipAndARestore) {
  const struct {
    const char* name;
    std::size_t size;
    bool noise;
  } files[] = {
      {"empty.md", 0, false},       {"one.md", 1, false},
      {"read.md", 64 << 10, false}, {"read-and-one.md", (64 << 10) + 1, false},
      {"long.md", 1 << 20, false},  {"noise.bin", (300 << 10) + 7, true},
  };
  const fs::path extras = fs::path(project.path) / "extras";
  fs::create_directories(extras);
  std::mt19937 random(11);
  const std::array<std::string, 6> words = {"night ", "train ", "to ", "the ", "coast, ", "slowly.\n"};
  for (const auto& file : files) {
    std::string bytes;
    while (bytes.size() < file.size) {
      if (file.noise)
        bytes += static_cast<char>(random());
      else
        bytes += words[random() % words.size()];
    }
    bytes.resize(file.size);
    std::ofstream(extras / file.name, std::ios::binary) << bytes;
  }
  const fs::path archive = backUp();

  const CommandRun test = run("unzip -t -q " + quoted(archive));
  EXPECT_EQ(test.status, 0) << test.output;
  const std::vector<std::string> listed = lines(run("zipinfo " + quoted(archive)).output);
  for (const auto& file : files) {
    const std::string name = std::string("project/extras/") + file.name;
    EXPECT_TRUE(std::ranges::any_of(listed, [&](const std::string& line) { return line.ends_with(" " + name); }))
        << name;
    EXPECT_EQ(run("unzip -p " + quoted(archive) + " " + name + " | cmp - " + quoted(extras / file.name)).status, 0)
        << name;
  }
  for (const std::string& line : listed) {
    if (line.find(" project/") != std::string::npos) {
      EXPECT_NE(line.find(" defN "), std::string::npos) << line;
    }
  }
  EmptyLibrary other;
  const std::vector<ProjectSummary> restored = awaitTask(other.backups.restore(archive.string(), "sizes.tavro.zip"));
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(withoutLocalState(filesUnder(restored[0].path)), withoutLocalState(filesUnder(project.path)));
}

TEST_F(BackupFixture, RestoresIntoAnEmptyLibraryThenAsACopyBesideIt) {
  const fs::path archive = backUp();
  EmptyLibrary other;

  const std::vector<ProjectSummary> first = awaitTask(other.backups.restore(archive.string(), "mine.tavro.zip"));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].id, project.id);
  EXPECT_EQ(first[0].title, "Night Train");
  EXPECT_EQ(first[0].path, (other.root / "Night Train.tavro").string());
  EXPECT_TRUE(first[0].lastBackupAt);
  EXPECT_TRUE(first[0].backedUp());
  EXPECT_EQ(withoutLocalState(filesUnder(first[0].path)), withoutLocalState(filesUnder(project.path)));
  const CommandRun row = run("sqlite3 " + quoted(other.folder.path() / "tavro.sqlite") +
                             " \"select id,title,last_backup_at is not null from projects\"");
  EXPECT_EQ(row.output, project.id + "|Night Train|1\n");
  format::ProjectFolder restored(std::make_shared<format::LocalFsBackend>(first[0].path));
  EXPECT_TRUE(awaitTask(restored.externalChanges()).empty());

  const std::vector<ProjectSummary> again = awaitTask(other.backups.restore(archive.string(), "mine.tavro.zip"));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(again[0].id, project.id);
  EXPECT_TRUE(std::regex_match(again[0].id, std::regex("[0-9a-f]{12}")));
  EXPECT_EQ(again[0].title, "Night Train (restored)");
  EXPECT_EQ(again[0].path, (other.root / "Night Train (2).tavro").string());
  format::ProjectFolder copy(std::make_shared<format::LocalFsBackend>(again[0].path));
  EXPECT_EQ(awaitTask(copy.readMeta()).id, again[0].id);
  EXPECT_TRUE(awaitTask(copy.externalChanges()).empty());
  EXPECT_EQ(awaitTask(restored.readMeta()).id, project.id);  // the first restore is untouched
}

// A name that is not UTF-8 fits no name of an archive: a backup once left
// such files out without a word. It names them now, as snapshots do, and
// keeps every other file, a name of accented letters among them.
TEST_F(BackupFixture, FilesWhoseNamesAreNotUtf8AreNamedAsLeftOut) {
  for (const char* name : {"text/bad\xff\xfe.md", "plan/x\xe9.md", "text/caf\xc3\xa9.md"}) {
    std::ofstream(fs::path(project.path) / name) << "Copied from an old archive.\n";
  }
  fs::create_directories(fs::path(project.path) / "old\xe9");
  std::ofstream(fs::path(project.path) / "old\xe9/inside.md") << "Inside.\n";
  const fs::path archive = out.path() / "named.tavro.zip";
  EXPECT_THAT(awaitTask(backups.backupProject(project.id, archive.string())).notUtf8,
              ::testing::ElementsAre("old\\xE9/", "plan/x\\xE9.md", "text/bad\\xFF\\xFE.md"));
  EmptyLibrary other;
  const std::vector<ProjectSummary> restored = awaitTask(other.backups.restore(archive.string(), "named.tavro.zip"));
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(fs::path(restored[0].path) / "text/caf\xc3\xa9.md"));

  // In a library's archive each is named after its project.
  awaitTask(library.projects->create("Clean", format::ProjectType::novel));
  EXPECT_THAT(awaitTask(backups.backupLibrary((out.path() / "library.zip").string())).notUtf8,
              ::testing::ElementsAre("Night Train/old\\xE9/", "Night Train/plan/x\\xE9.md",
                                     "Night Train/text/bad\\xFF\\xFE.md"));
}

// A name holding a control character is UTF-8, but the archive refuses it:
// such a file once failed every backup. It is left out and named, its
// control characters shown escaped; a tab, a line feed, a carriage return
// and DEL the archive takes, and they come back out of it.
TEST_F(BackupFixture, FilesWhoseNamesHoldControlCharactersAreNamedAsLeftOut) {
  for (const char* name : {"text/a\001b.md", "plan/bell\x07.md", "text/esc\x1b.md", "text/tab\tname.md",
                           "text/line\nfeed.md", "text/cr\rname.md", "text/del\x7f.md"}) {
    std::ofstream(fs::path(project.path) / name) << "Made by a script.\n";
  }
  const fs::path archive = out.path() / "controls.tavro.zip";
  const LeftOutFiles leftOut = awaitTask(backups.backupProject(project.id, archive.string()));
  EXPECT_THAT(leftOut.controlCharacters,
              ::testing::ElementsAre("plan/bell\\x07.md", "text/a\\x01b.md", "text/esc\\x1B.md"));
  EXPECT_TRUE(leftOut.notUtf8.empty());
  EmptyLibrary other;
  const std::vector<ProjectSummary> restored = awaitTask(other.backups.restore(archive.string(), "controls.tavro.zip"));
  ASSERT_EQ(restored.size(), 1u);
  for (const char* kept : {"text/tab\tname.md", "text/line\nfeed.md", "text/cr\rname.md", "text/del\x7f.md"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::path(restored[0].path) / kept)) << kept;
  }
  for (const char* leftOutName : {"text/a\001b.md", "text/esc\x1b.md"}) {
    EXPECT_FALSE(fs::exists(fs::path(restored[0].path) / leftOutName)) << leftOutName;
  }

  awaitTask(library.projects->create("Clean", format::ProjectType::novel));
  EXPECT_THAT(awaitTask(backups.backupLibrary((out.path() / "library.zip").string())).controlCharacters,
              ::testing::ElementsAre("Night Train/plan/bell\\x07.md", "Night Train/text/a\\x01b.md",
                                     "Night Train/text/esc\\x1B.md"));
}

// Archives made by other tools: folder entries, data descriptors, stored and deflated entries.
TEST_F(BackupFixture, RestoresArchivesMadeByOtherZipTools) {
  const fs::path staging = out.path() / "staging";
  fs::create_directories(staging);
  fs::copy(project.path, staging / "project", fs::copy_options::recursive);
  fs::remove_all(staging / "project/.tavro/local");
  std::ofstream(staging / "tavro-backup.json") << R"({"kind":"project","projects":[]})" << '\n';

  const std::vector<std::pair<std::string, std::string>> tools = {
      {"zip deflated", "zip -r -q"},
      {"zip stored", "zip -r -q -0"},
      {"bsdtar deflated", "bsdtar --format zip -cf"},
      {"bsdtar stored", "bsdtar --format zip --options zip:compression=store -cf"},
  };
  for (const auto& [label, tool] : tools) {
    SCOPED_TRACE(label);
    const fs::path archive = out.path() / (label + ".zip");
    const CommandRun made =
        run("cd " + quoted(staging) + " && " + tool + " " + quoted(archive) + " tavro-backup.json project");
    ASSERT_EQ(made.status, 0) << made.output;
    EmptyLibrary other;
    const std::vector<ProjectSummary> restored = awaitTask(other.backups.restore(archive.string(), label + ".zip"));
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(withoutLocalState(filesUnder(restored[0].path)), withoutLocalState(filesUnder(project.path)));
  }
}

// An archive that carries another device's lock, write record and a stray
// temporary: the restored folder holds none of them and nothing looks
// changed outside.
TEST_F(BackupFixture, ARestoreLeavesOutTheLocalStateAnArchiveCarries) {
  const fs::path staging = out.path() / "staging";
  fs::create_directories(staging);
  fs::copy(project.path, staging / "project", fs::copy_options::recursive);
  const fs::path local = staging / "project/.tavro/local";
  fs::create_directories(local);
  std::ofstream(local / "lock") << "pid 1 on another-device\n";
  std::ofstream(local / "written.json") << R"({"text/forged.md":"0000"})" << '\n';
  std::ofstream(staging / "project/text/draft.md.tavro-tmp") << "half a write\n";
  std::ofstream(staging / "tavro-backup.json") << R"({"kind":"project","projects":[]})" << '\n';
  const fs::path archive = out.path() / "carried.zip";
  const CommandRun made =
      run("cd " + quoted(staging) + " && zip -r -q " + quoted(archive) + " tavro-backup.json project");
  ASSERT_EQ(made.status, 0) << made.output;

  EmptyLibrary other;
  const std::vector<ProjectSummary> restored = awaitTask(other.backups.restore(archive.string(), "carried.zip"));
  ASSERT_EQ(restored.size(), 1u);
  const std::map<std::string, std::string> files = filesUnder(restored[0].path);
  EXPECT_EQ(files.count(".tavro/local/lock"), 0u);
  EXPECT_NE(files.count(".tavro/local/written.json"), 0u);  // the restore's own record
  EXPECT_EQ(files.at(".tavro/local/written.json").find("forged"), std::string::npos);
  EXPECT_EQ(files.count("text/draft.md.tavro-tmp"), 0u);
  EXPECT_EQ(withoutLocalState(files), withoutLocalState(filesUnder(project.path)));
  format::ProjectFolder folder(std::make_shared<format::LocalFsBackend>(restored[0].path));
  EXPECT_TRUE(awaitTask(folder.externalChanges()).empty());
}

// The record of the folder's own writes that a restore leaves is the one
// hashing the whole folder afresh writes: tracked files only, the copy's new
// project file included, byte for byte.
TEST_F(BackupFixture, ARestoredFolderRecordsItsFilesAsHashingThemAfreshWould) {
  const fs::path staging = out.path() / "staging";
  fs::create_directories(staging);
  fs::copy(project.path, staging / "project", fs::copy_options::recursive);
  fs::remove_all(staging / "project/.tavro/local");
  fs::create_directories(staging / "project/audio");
  std::ofstream(staging / "project/audio/take.wav") << "RIFF and a little sound";
  std::ofstream(staging / "project/text/empty.md");
  std::ofstream(staging / "tavro-backup.json") << R"({"kind":"project","projects":[]})" << '\n';
  const fs::path archive = out.path() / "recorded.zip";
  const CommandRun made =
      run("cd " + quoted(staging) + " && zip -r -q " + quoted(archive) + " tavro-backup.json project");
  ASSERT_EQ(made.status, 0) << made.output;

  EmptyLibrary other;
  for (const char* label : {"into an empty library", "as a copy beside the first"}) {
    SCOPED_TRACE(label);
    const std::vector<ProjectSummary> restored = awaitTask(other.backups.restore(archive.string(), "recorded.zip"));
    ASSERT_EQ(restored.size(), 1u);
    const std::string left = filesUnder(restored[0].path).at(format::ProjectFolder::writtenRecordPath);
    const nlohmann::json hashes = nlohmann::json::parse(left);
    EXPECT_EQ(hashes.at("text/empty.md"), format::sha256Hex({}));
    EXPECT_EQ(hashes.at("project.json"),
              format::sha256Hex(format::bytesOf(filesUnder(restored[0].path).at("project.json"))));
    for (const auto& [path, hash] : hashes.items()) {
      EXPECT_FALSE(path.starts_with("audio/") || path.starts_with(".tavro/")) << path;
    }
    format::ProjectFolder folder(std::make_shared<format::LocalFsBackend>(restored[0].path));
    awaitTask(folder.acknowledgeExternalChanges());
    EXPECT_EQ(filesUnder(restored[0].path).at(format::ProjectFolder::writtenRecordPath), left);
  }
}

// Python writes archives that no backup of ours would hold.
TEST_F(BackupFixture, RefusesHostileArchivesBeforeWritingAnything) {
  const std::string manifest = "  z.writestr('tavro-backup.json', '{}')\n";
  const std::string projectJson = "  z.writestr('project/project.json', open(sys.argv[2]).read())\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"parent segment", manifest + projectJson + "  z.writestr('project/../x', 'x')\n"},
      {"parent in a library group",
       manifest + "  z.writestr('projects/0/project.json', '{}')\n  z.writestr('projects/0/../../x', 'x')\n"},
      {"absolute name", manifest + projectJson + "  z.writestr('/tmp/tavro-absolute-x', 'x')\n"},
      {"backslash", manifest + projectJson + "  z.writestr('project\\\\..\\\\x', 'x')\n"},
      {"no manifest", projectJson + "  z.writestr('project/structure.json', '{}')\n"},
      {"bomb", manifest + projectJson + "  z.writestr('project/big.md', bytes(64 << 20))\n"},
      // Each entry under the size where one entry's ratio counts: together
      // they once filled gigabytes from a few megabytes.
      {"many small bombs",
       manifest + projectJson + "  for i in range(40): z.writestr('project/zeros%d.md' % i, bytes(1 << 20))\n"},
      {"link, then a file through it",
       manifest + projectJson +
           "  link = zipfile.ZipInfo('project/autostart')\n  link.external_attr = 0o120777 << 16\n"
           "  z.writestr(link, sys.argv[3])\n  z.writestr('project/autostart/evil.desktop', 'x')\n"},
      {"a file, then a file inside it",
       manifest + projectJson + "  z.writestr('project/text', 'x')\n  z.writestr('project/text/a.md', 'x')\n"},
      {"a link alone", manifest + projectJson +
                           "  link = zipfile.ZipInfo('project/notes')\n  link.external_attr = 0o120777 << 16\n"
                           "  z.writestr(link, sys.argv[3])\n"},
      // The file system's own refusal once came through raw.
      {"a name longer than a file name may be", manifest + projectJson + "  z.writestr('project/' + 'n' * 256, 'x')\n"},
      {"a folder name longer than a file name may be",
       manifest + projectJson + "  z.writestr('project/' + 'n' * 256 + '/a.md', 'x')\n"},
      // The zip library reads such an entry to its end without complaint.
      {"an entry shorter than the size it declares",
       manifest + projectJson + "  z.writestr('project/notes.md', 'x' * 1000)\n" +
           "import struct\nd = bytearray(open(sys.argv[1], 'rb').read())\nname = b'project/notes.md'\n"
           "local = d.find(name)\ncentral = d.find(name, local + 1)\n"
           "struct.pack_into('<I', d, local - 30 + 22, 2000)\nstruct.pack_into('<I', d, central - 46 + 24, 2000)\n"
           "open(sys.argv[1], 'wb').write(d)\n"},
  };
  const fs::path meta = fs::path(project.path) / "project.json";
  const fs::path outside = out.path() / "config";
  fs::create_directories(outside);
  std::vector<std::string> scripts;
  for (const auto& [label, entries] : cases) {
    scripts.push_back("import zipfile, sys\nwith zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n" +
                      entries);
  }
  const CommandRun made = makeArchives(out.path(), scripts, {meta, outside});
  ASSERT_EQ(made.status, 0) << made.output;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    const fs::path archive = madeArchive(out.path(), i);
    EmptyLibrary other;
    fs::create_directories(other.root);
    try {
      awaitTask(other.backups.restore(archive.string(), "hostile.zip"));
      ADD_FAILURE() << "restored";
    } catch (const BackupException& error) {
      EXPECT_EQ(error.message(), "Couldn't read this backup: hostile.zip");
    }
    EXPECT_TRUE(other.rootEntries().empty());
    EXPECT_TRUE(awaitTask(other.projects.list()).empty());
    EXPECT_FALSE(fs::exists(out.path() / "x"));
    EXPECT_FALSE(fs::exists("/tmp/tavro-absolute-x"));
    EXPECT_TRUE(fs::is_empty(outside));
  }
}

TEST_F(BackupFixture, AProjectFileThatIsNoProjectFailsThatProjectAndLeavesNoFolder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a list", "'[]'"},
      {"no JSON", "'{'"},
      {"not UTF-8", "b'{\"title\": \"\\xff\"}'"},
      {"an object without a project", "'{\"colour\": 1}'"},
  };
  std::vector<std::string> scripts;
  for (const auto& [label, text] : cases) {
    scripts.push_back(
        "import os, zipfile, sys\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "  z.writestr('tavro-backup.json', '{}')\n"
        "  for folder, _, names in os.walk(sys.argv[2]):\n"
        "    for name in names:\n"
        "      path = os.path.join(folder, name)\n"
        "      z.write(path, 'projects/0/' + os.path.relpath(path, sys.argv[2]))\n"
        "  z.writestr('projects/1/project.json', " +
        text +
        ")\n"
        "  z.writestr('projects/1/text/a.md', 'a')\n");
  }
  const CommandRun made = makeArchives(out.path(), scripts, {fs::path(project.path)});
  ASSERT_EQ(made.status, 0) << made.output;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    const fs::path archive = madeArchive(out.path(), i);
    EmptyLibrary other;
    EXPECT_THROW(awaitTask(other.backups.restore(archive.string(), "odd.zip")), BackupException);
    // The group before it is restored; the one that is no project leaves nothing.
    EXPECT_EQ(other.rootEntries(), std::vector<std::string>{"Night Train.tavro"});
    EXPECT_EQ(awaitTask(other.projects.list()).size(), 1u);
  }
}

TEST_F(BackupFixture, ALibraryArchiveRestoresItsGroupsUpToOneWithoutAProjectFile) {
  library.create("Night Train", format::ProjectType::screenplay);
  library.create("Other", format::ProjectType::novel);
  const fs::path archive = out.path() / "library.zip";
  awaitTask(backups.backupLibrary(archive.string()));

  EmptyLibrary other;
  const std::vector<ProjectSummary> restored = awaitTask(other.backups.restore(archive.string(), "library.zip"));
  // In library order; the two of one title in two folders.
  const std::vector<ProjectSummary> listed = awaitTask(library.projects->list());
  ASSERT_EQ(restored.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(restored[i].title, listed[i].title);
  std::vector<std::string> folders = other.rootEntries();
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<std::string>{"Night Train (2).tavro", "Night Train.tavro", "Other.tavro"}));

  // The third group loses its project file.
  const CommandRun dropped = run("zip -q -d " + quoted(archive) + " projects/2/project.json");
  ASSERT_EQ(dropped.status, 0) << dropped.output;
  EmptyLibrary third;
  try {
    awaitTask(third.backups.restore(archive.string(), "library.zip"));
    ADD_FAILURE() << "restored";
  } catch (const BackupException& error) {
    EXPECT_EQ(error.message(), "Couldn't read this backup: library.zip (no project.json)");
  }
  EXPECT_EQ(awaitTask(third.projects.list()).size(), 2u);
  EXPECT_EQ(third.rootEntries().size(), 2u);
}

TEST_F(BackupFixture, ACancelledRestoreLeavesNoFolderAndNoRow) {
  const fs::path archive = backUp();
  EmptyLibrary other;
  platform::CancellationSource cancel;
  std::vector<double> reported;
  EXPECT_THROW(awaitTask(other.backups.restore(archive.string(), "mine.tavro.zip", cancel.token(),
                                               [&](double done) {
                                                 reported.push_back(done);
                                                 cancel.cancel();
                                               })),
               platform::CancelledError);
  EXPECT_FALSE(reported.empty());
  EXPECT_TRUE(other.rootEntries().empty());
  EXPECT_TRUE(awaitTask(other.projects.list()).empty());
}

TEST_F(BackupFixture, ACancelledBackupKeepsTheEarlierArchive) {
  const fs::path archive = backUp();
  const std::string before = filesUnder(out.path()).at(archive.filename().string());
  awaitTask(library.projects->markChanged(project.id));
  platform::CancellationSource cancel;
  cancel.cancel();
  EXPECT_THROW(awaitTask(backups.backupProject(project.id, archive.string(), cancel.token())),
               platform::CancelledError);
  const auto files = filesUnder(out.path());
  EXPECT_EQ(files.size(), 1u);
  EXPECT_EQ(files.at(archive.filename().string()), before);
}

// An archive that cannot take the chosen name (a folder stands there here;
// an earlier archive made immutable refuses the same move) once left its
// projects recorded as backed up beside the sentence that the backup
// failed. A project's backup, the library's and the automatic one each put
// the record back as it was, and leave whatever stood at the name.
TEST(BackupRecordTest, AnArchiveThatCannotTakeItsNameLeavesTheProjectsAsBackedUpAsBefore) {
  platform::testing::FakeClock clock;
  GeneratedLibrary library(clock);
  BackupService backups(*library.projects);
  platform::testing::TempFolder out;
  const ProjectSummary project = library.create("Night Train", format::ProjectType::novel);
  const fs::path earlier = out.path() / "earlier.zip";
  awaitTask(
      backups.backupProject(project.id, earlier.string(), {}, {}, [&] { return backups.markSaved({project.id}); }));
  const std::optional<DbTime> backedUpAt = awaitTask(library.projects->get(project.id))->lastBackupAt;
  ASSERT_TRUE(backedUpAt);
  clock.advance(std::chrono::seconds(2));
  awaitTask(library.projects->markChanged(project.id));
  clock.advance(std::chrono::seconds(2));
  const std::vector<std::string> ids = awaitTask(backups.libraryIds());
  const BackupRecord record = [&] { return backups.markSaved(ids); };
  // The folder in the way is told as one, not as the disk's error.
  const auto throwsFolderInTheWay = [](const std::function<void()>& backUp) {
    try {
      backUp();
      ADD_FAILURE() << "backed up over a folder";
    } catch (const std::system_error& error) {
      EXPECT_EQ(error.code(), std::errc::is_a_directory) << error.what();
    }
  };

  struct Road {
    const char* what;
    fs::path target;
    std::function<void(const fs::path&)> backUp;
  };
  const Road roads[] = {
      {"a project's backup", out.path() / "Night Train.zip",
       [&](const fs::path& target) {
         throwsFolderInTheWay([&] { awaitTask(backups.backupProject(project.id, target.string(), {}, {}, record)); });
       }},
      {"the library's backup", out.path() / "Library.zip",
       [&](const fs::path& target) {
         throwsFolderInTheWay([&] { awaitTask(backups.backupLibrary(target.string(), {}, {}, record)); });
       }},
      {"the automatic backup", out.path() / backups.fileName(project.title),
       [&](const fs::path&) {
         EXPECT_EQ(awaitTask(backups.autoBackup(out.path().string())), std::vector<std::string>{});
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    fs::create_directories(road.target);
    std::ofstream(road.target / "kept.txt") << "kept";
    road.backUp(road.target);
    const ProjectSummary after = *awaitTask(library.projects->get(project.id));
    EXPECT_EQ(after.lastBackupAt, backedUpAt);
    EXPECT_FALSE(after.backedUp());
    const auto files = filesUnder(out.path());
    EXPECT_EQ(files.size(), 2u) << "the earlier archive and the folder's file, and no part of a new archive";
    EXPECT_EQ(files.at(fs::relative(road.target / "kept.txt", out.path()).string()), "kept");
    fs::remove_all(road.target);
  }
}

TEST(BackupFileNameTest, MakesTheTitleSafeAndAddsTheDate) {
  GeneratedLibrary library;
  BackupService backups{*library.projects};
  const std::string date = localDate(platform::systemClock().wallNow());
  EXPECT_EQ(backups.fileName("a/b: c?"), "a b c " + date + ".tavro.zip");
  EXPECT_EQ(backups.fileName(""), "Untitled " + date + ".tavro.zip");
}

// A pipe or a link that takes a listed file's place before the backup comes
// to it is refused by name: the backup's worker never waits on the pipe nor
// reads through the link, and no archive is left, whole or partial.
TEST(BackupArchiveTest, AFileSwappedForAPipeOrALinkIsRefusedAndLeavesNoArchive) {
  using Refusal = bool (*)(const std::exception&);
  const struct {
    const char* what;
    std::function<void(const fs::path& place, const fs::path& outside)> plant;
    Refusal expected;
  } cases[] = {
      {"a pipe", [](const fs::path& place, const fs::path&) { ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0); },
       [](const std::exception& e) { return dynamic_cast<const format::NotAFileException*>(&e) != nullptr; }},
      {"a link",
       [](const fs::path& place, const fs::path& outside) { fs::create_symlink(outside / "diary.md", place); },
       [](const std::exception& e) { return dynamic_cast<const format::SymbolicLinkException*>(&e) != nullptr; }},
  };
  for (const auto& c : cases) {
    platform::testing::TempFolder project;
    platform::testing::TempFolder outside;
    platform::testing::TempFolder archives;
    fs::create_directories(project.path() / "text");
    std::ofstream(project.path() / "text/a.md") << "Alpha";
    std::ofstream(outside.path() / "diary.md") << "Private";
    const std::vector<backup_archive::Entry> entries = {{"project/text/a.md", project.path().string(), "text/a.md"},
                                                        {"project/text/b.md", project.path().string(), "text/b.md"}};
    const fs::path place = project.path() / "text/b.md";
    c.plant(place, outside.path());

    const fs::path target = archives.path() / "Moon.tavro.zip";
    auto writing =
        std::async(std::launch::async, [&] { backup_archive::write(target.string(), "{}\n", entries, {}, {}); });
    if (writing.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << c.what << ": the backup waited on it";
      ::close(::open(place.c_str(), O_WRONLY | O_NONBLOCK));  // lets a reader held on the pipe go
    }
    try {
      writing.get();
      ADD_FAILURE() << c.what << " was backed up";
    } catch (const std::exception& refusal) {
      EXPECT_TRUE(c.expected(refusal)) << c.what << ": " << refusal.what();
      EXPECT_NE(std::string(refusal.what()).find("text/b.md"), std::string::npos) << refusal.what();
    }
    EXPECT_TRUE(fs::is_empty(archives.path())) << c.what;
  }
}

// A write cancelled once it has reported progress stops there: the earlier
// archive stays as it was and nothing of the new one is left beside it.
TEST(BackupArchiveTest, AWriteCancelledPartWayLeavesTheEarlierArchiveAndNoPartOfTheNewOne) {
  platform::testing::TempFolder project;
  platform::testing::TempFolder archives;
  std::vector<backup_archive::Entry> entries;
  for (const char* name : {"a.md", "b.md", "c.md", "d.md"}) {
    std::ofstream(project.path() / name) << "The " << name << " scene.\n";
    entries.push_back({std::string("project/") + name, project.path().string(), name});
  }
  const fs::path target = archives.path() / "Moon.tavro.zip";
  std::vector<double> whole;
  backup_archive::write(target.string(), "{}\n", entries, {}, [&](double done) { whole.push_back(done); });
  ASSERT_FALSE(whole.empty());
  EXPECT_TRUE(std::ranges::is_sorted(whole));
  EXPECT_DOUBLE_EQ(whole.back(), 1.0);
  const std::string before = filesUnder(archives.path()).at("Moon.tavro.zip");

  platform::CancellationSource cancel;
  std::vector<double> reported;
  EXPECT_THROW(backup_archive::write(target.string(), "{\"later\": true}\n", entries, cancel.token(),
                                     [&](double done) {
                                       reported.push_back(done);
                                       if (done > 0) cancel.cancel();
                                     }),
               platform::CancelledError);
  ASSERT_FALSE(reported.empty());
  EXPECT_LT(reported.back(), 1.0);
  const auto files = filesUnder(archives.path());
  EXPECT_EQ(files.size(), 1u);
  EXPECT_EQ(files.at("Moon.tavro.zip"), before);
}

// Staged files are flushed beside the writing; every file is whole once
// flush returns, a flush that fails is reported, and a folder left
// unflushed lets its threads go.
TEST(StagedFolderTest, FlushesEveryFileBesideTheWritingAndReportsAFailedFlush) {
  const auto writeFiles = [](StagedFolder& staged, int count, int first = 0) {
    for (int i = first; i < first + count; ++i) {
      const std::string path = "part" + std::to_string(i % 3) + "/scenes/" + std::to_string(i) + ".md";
      format::beneath::FileDescriptor fd = staged.create(path);
      format::beneath::writeAll(fd.get(), path.data(), path.size(), path);
      staged.written(std::move(fd), path);
    }
  };
  platform::testing::TempFolder folder;
  // Rounds of 128 held files: 300 files take three.
  constexpr std::size_t kRound = 128;
  // Fewer files than go to the flushing thread together, and more than two rounds.
  for (const int count : {5, 300}) {
    SCOPED_TRACE(std::to_string(count) + " files");
    const fs::path whole = folder.path() / ("whole" + std::to_string(count));
    fs::create_directories(whole);
    {
      StagedFolder staged(whole.string(), kRound);
      writeFiles(staged, count);
      staged.flush();
      EXPECT_NO_THROW(staged.flush());  // nothing left but the folders
    }
    const std::map<std::string, std::string> files = filesUnder(whole);
    EXPECT_EQ(files.size(), static_cast<std::size_t>(count));
    for (const auto& [path, content] : files) EXPECT_EQ(content, path);
  }

  // A pipe cannot be flushed: its failure reaches the writer, whether it
  // is flushed with the first batch, with a later one by threads that
  // flushed a batch before it, or with the last one as flush() returns.
  for (const int before : {0, 150, 299}) {
    SCOPED_TRACE("a pipe after " + std::to_string(before) + " files");
    const fs::path failing = folder.path() / ("failing" + std::to_string(before));
    fs::create_directories(failing);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    format::beneath::FileDescriptor reading(pipe[0]);
    EXPECT_THROW(
        {
          StagedFolder staged(failing.string(), kRound);
          writeFiles(staged, before);
          staged.written(format::beneath::FileDescriptor(pipe[1]), "pipe");
          writeFiles(staged, 300 - before, before);
          staged.flush();
        },
        std::system_error);
  }

  // Cancelled before its flush, as a restore is: nothing waits on the thread.
  const fs::path left = folder.path() / "left";
  fs::create_directories(left);
  {
    StagedFolder staged(left.string(), kRound);
    writeFiles(staged, 200);
  }
  EXPECT_EQ(filesUnder(left).size(), 200u);
}

// Files are held open until their round is flushed: under a low limit of
// open files, as some sessions set, staging many files stays within it.
TEST(StagedFolderTest, HoldsNoMoreFilesOpenThanTheProcessMayOpen) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  constexpr rlim_t kLimit = 256;
  if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < kLimit) GTEST_SKIP() << "the hard limit is lower";
  struct Restored {
    rlimit limit;
    ~Restored() { ::setrlimit(RLIMIT_NOFILE, &limit); }
  } restored{saved};
  rlimit low = saved;
  low.rlim_cur = kLimit;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  platform::testing::TempFolder folder;
  // More files than the limit, in one folder as a project's stored texts are.
  constexpr int kFiles = 600;
  {
    StagedFolder staged(folder.path().string());
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = "objects/" + std::to_string(i);
      format::beneath::FileDescriptor fd = staged.create(path);
      format::beneath::writeAll(fd.get(), path.data(), path.size(), path);
      staged.written(std::move(fd), path);
    }
    staged.flush();
  }
  const std::map<std::string, std::string> files = filesUnder(folder.path());
  EXPECT_EQ(files.size(), static_cast<std::size_t>(kFiles));
  for (const auto& [path, content] : files) EXPECT_EQ(content, path);
}

// What is picked as the archive may be a pipe or a folder: refused as no
// backup at once, rather than waiting on a pipe for a writer that never comes.
TEST(BackupArchiveTest, APipeOrFolderPickedAsTheArchiveIsRefusedAtOnce) {
  platform::testing::TempFolder folder;
  const fs::path pipe = folder.path() / "Moon.tavro.zip";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path staging = folder.path() / "staging";
  fs::create_directories(staging);
  for (const fs::path& picked : {pipe, staging}) {
    SCOPED_TRACE(picked.string());
    try {
      backup_archive::extract(picked.string(), "Moon.tavro.zip", staging.string(), backup_archive::Bounds{}, {}, {});
      ADD_FAILURE() << "restored";
    } catch (const BackupException& error) {
      EXPECT_EQ(error.message(), "Couldn't read this backup: Moon.tavro.zip");
    }
    EXPECT_TRUE(fs::is_empty(staging));
  }
}

// A restore that would not fit on the disk is refused before anything is
// staged, with a message saying why.
TEST(BackupArchiveTest, ARestoreLargerThanTheFreeSpaceIsRefusedBeforeWriting) {
  platform::testing::TempFolder project;
  platform::testing::TempFolder staging;
  platform::testing::TempFolder archives;
  std::ofstream(project.path() / "project.json") << "{}";
  // Bytes that do not compress, so that only the free space refuses them.
  std::mt19937 noise(7);
  std::string notes(3 << 20, '\0');
  for (char& c : notes) c = static_cast<char>(noise());
  std::ofstream(project.path() / "notes.md") << notes;
  const std::vector<backup_archive::Entry> entries = {{"project/project.json", project.path().string(), "project.json"},
                                                      {"project/notes.md", project.path().string(), "notes.md"}};
  const fs::path archive = archives.path() / "Moon.tavro.zip";
  backup_archive::write(archive.string(), "{}\n", entries, {}, {});
  try {
    backup_archive::extract(archive.string(), "Moon.tavro.zip", staging.path().string(),
                            backup_archive::Bounds{.freeBytes = 2u << 20}, {}, {});
    ADD_FAILURE() << "restored";
  } catch (const BackupException& error) {
    EXPECT_EQ(error.message(), "There isn't enough free space to restore Moon.tavro.zip: it needs 4 MB.");
  }
  EXPECT_TRUE(fs::is_empty(staging.path()));
}

// A process killed while it replaces the day's archive leaves the earlier
// archive whole: the new one is written beside it and moved over it.
TEST(BackupArchiveTest, AKilledWriteLeavesTheEarlierArchiveWhole) {
  platform::testing::TempFolder folder;
  const fs::path source = folder.path() / "noise.bin";
  {
    // Noise does not compress: writing its archive takes a tenth of a
    // second, far longer than the kill takes to arrive once the temporary
    // file is there.
    std::mt19937 random(7);
    std::ofstream out(source, std::ios::binary);
    for (int i = 0; i < (4 << 20) / 4; ++i) {
      const std::uint32_t word = random();
      out.write(reinterpret_cast<const char*>(&word), sizeof word);
    }
  }
  const fs::path target = folder.path() / "Busy 2026-03-07.tavro.zip";
  const std::vector<backup_archive::Entry> entries = {{"project/noise.bin", folder.path().string(), "noise.bin"}};
  backup_archive::write(target.string(), "{}\n", entries, {}, {});

  for (int attempt = 0; attempt < 3; ++attempt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) backup_archive::write(target.string(), "{\"later\": true}\n", entries, {}, {});
    }
    // Kill it once its temporary file has appeared, mid-write.
    auto temporaries = [&] {
      std::size_t count = 0;
      for (const auto& entry : fs::directory_iterator(folder.path()))
        count += entry.path().filename().string().starts_with(".");
      return count;
    };
    while (temporaries() == 0) std::this_thread::yield();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const CommandRun test = run("unzip -t -q " + quoted(target));
    EXPECT_EQ(test.status, 0) << test.output;
    EXPECT_EQ(run("unzip -p " + quoted(target) + " project/noise.bin | cmp - " + quoted(source)).status, 0);
    // What the killed write left beside it is not the archive; the next run starts afresh.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      if (entry.path().filename().string().starts_with(".")) fs::remove(entry.path());
    }
  }
}

struct AutoBackupTest : ::testing::Test {
  GeneratedLibrary library;
  BackupService backups{*library.projects};
  platform::testing::TempFolder out;
};

TEST_F(AutoBackupTest, WritesChangedProjectsOnlyAndSkipsOneThatFails) {
  const ProjectSummary unchanged = library.create("Quiet", format::ProjectType::novel);
  const ProjectSummary broken = library.create("Broken", format::ProjectType::novel);
  const ProjectSummary changed = library.create("Busy", format::ProjectType::novel);
  awaitTask(library.projects->markChanged(changed.id));
  awaitTask(library.projects->markChanged(broken.id));
  library.session->close();
  fs::remove_all(broken.path);

  const std::vector<std::string> written = awaitTask(backups.autoBackup(out.path().string()));
  const std::string busy = (out.path() / backups.fileName("Busy")).string();
  EXPECT_EQ(written, std::vector<std::string>{busy});
  EXPECT_EQ(run("unzip -t -q " + quoted(fs::path(busy))).status, 0);
  EXPECT_TRUE(awaitTask(library.projects->get(changed.id))->backedUp());
  EXPECT_FALSE(awaitTask(library.projects->get(broken.id))->backedUp());
  EXPECT_FALSE(awaitTask(library.projects->get(unchanged.id))->lastBackupAt);
  EXPECT_EQ(filesUnder(out.path()).size(), 1u);  // no temporary left behind

  // Nothing changed since: nothing written again.
  EXPECT_EQ(awaitTask(backups.autoBackup(out.path().string())), std::vector<std::string>{});
  EXPECT_TRUE(awaitTask(backups.autoBackup((out.path() / "gone").string())).empty());
}

TEST_F(AutoBackupTest, ASecondRunOnTheSameDayReplacesTheFileWithTheLaterState) {
  platform::testing::FakeClock clock;
  ProjectRepository projects(*library.database, (library.root / "projects").string(), clock);
  BackupService service(projects);
  const ProjectSummary project = library.create("Busy", format::ProjectType::novel);
  awaitTask(projects.markChanged(project.id));
  const std::vector<std::string> first = awaitTask(service.autoBackup(out.path().string()));
  ASSERT_EQ(first.size(), 1u);

  std::ofstream(fs::path(project.path) / "text/later.md") << "later\n";
  clock.advance(std::chrono::seconds(2));
  awaitTask(projects.markChanged(project.id));
  EXPECT_EQ(awaitTask(service.autoBackup(out.path().string())), first);
  EXPECT_EQ(filesUnder(out.path()).size(), 1u);
  EXPECT_EQ(run("unzip -p " + quoted(fs::path(first[0])) + " project/text/later.md").output, "later\n");
}

}  // namespace
}  // namespace tavro::data::testing
