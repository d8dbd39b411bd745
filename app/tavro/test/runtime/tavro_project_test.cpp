/*
 * Checks where a project finds its folders, when it reports an application to start, and who owns
 * its entry arguments. The expected folders are worked out afresh from the running executable,
 * while a project made for an explicit folder stands in for one that is not the program's own.
 * Each test releases its project with g_object_unref and frees the GLib strings it made.
 */
#include "tavro/runtime/tavro_project.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> entry_arguments(TavroProject *project) {
  std::vector<std::string> result;
  // The result is dereferenced at once, so the getter has to return a NULL-terminated vector even
  // when there are no arguments.
  for (gchar **argument = tavro_project_get_entry_arguments(project); *argument != nullptr; ++argument) {
    result.emplace_back(*argument);
  }
  return result;
}

TEST(TavroProject, FindsItsFoldersNextToTheRunningExecutable) {
  TavroProject *project = tavro_project_new();
  // This link names the running binary whatever the working directory or argv[0].
  gchar *executable = g_file_read_link("/proc/self/exe", nullptr);
  gchar *folder = g_path_get_dirname(executable);
  EXPECT_STREQ(tavro_project_get_folder(project), folder);
  gchar *library_folder = g_build_filename(folder, "lib", nullptr);
  gchar *data_folder = g_build_filename(folder, "data", nullptr);
  EXPECT_STREQ(tavro_project_get_library_folder(project), library_folder);
  EXPECT_STREQ(tavro_project_get_data_folder(project), data_folder);
  g_free(data_folder);
  g_free(library_folder);
  g_free(folder);
  g_free(executable);
  g_object_unref(project);
}

// Only the running program's own project, with its assets beside it, starts
// the application: test programs have no "data" folder, and a project made
// for another folder is a description, never a second application.
TEST(TavroProject, StartsTheApplicationOnlyWhereItsAssetsAreBesideTheProgram) {
  TavroProject *own = tavro_project_new();
  // Compared with the disk and not with a fixed FALSE, so the check holds whether or not the test
  // binary has a "data" folder beside it.
  EXPECT_EQ(tavro_project_has_application(own), g_file_test(tavro_project_get_data_folder(own), G_FILE_TEST_IS_DIR));
  g_object_unref(own);

  gchar *folder = g_dir_make_tmp("tavro-project-XXXXXX", nullptr);
  gchar *data = g_build_filename(folder, "data", nullptr);
  // With the assets in place, only the folder being another than the program's can make the answer
  // below false.
  g_mkdir(data, 0700);
  TavroProject *elsewhere = tavro_project_new_for_folder(folder);
  EXPECT_FALSE(tavro_project_has_application(elsewhere));
  g_object_unref(elsewhere);
  // g_rmdir removes only empty folders, so "data" has to go before its parent.
  g_rmdir(data);
  g_rmdir(folder);
  g_free(data);
  g_free(folder);
}

TEST(TavroProject, EntryArgumentsAreAnOwnedCopyAndNeverNull) {
  TavroProject *project = tavro_project_new_for_folder("/opt/tavro");
  EXPECT_EQ(entry_arguments(project), std::vector<std::string>{}) << "none before any are set";

  gchar **arguments = g_strsplit("a b", " ", -1);
  tavro_project_set_entry_arguments(project, arguments);
  // The replacement is on the heap as well, since g_strfreev later frees every element.
  g_free(arguments[0]);
  arguments[0] = g_strdup("changed");  // the caller's vector is not the project's
  EXPECT_EQ(entry_arguments(project), (std::vector<std::string>{"a", "b"}));
  g_strfreev(arguments);

  tavro_project_set_entry_arguments(project, nullptr);
  EXPECT_EQ(entry_arguments(project), std::vector<std::string>{}) << "NULL stands for none";
  g_object_unref(project);
}

}  // namespace
