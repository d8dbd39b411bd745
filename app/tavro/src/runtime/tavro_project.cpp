/*
 * Describes where an application lives on disk and which arguments it was started with. One
 * constructor finds the folder of the running executable and builds on the other, which derives
 * the lib and data folders from any folder given. The paths are fixed at construction; only the
 * entry arguments can be replaced later. The getters lend out strings the project owns.
 */
#include "tavro/runtime/tavro_project.h"

struct _TavroProject {
  GObject parent_instance;
  gchar *folder;
  gchar *library_folder;
  gchar *data_folder;
  // Owned, and never a NULL vector between init and finalize: no arguments is a vector holding
  // just the terminator.
  gchar **entry_arguments;
  // Set only by tavro_project_new; a project made for a given folder keeps the FALSE of its zeroed
  // instance, even if its data folder exists.
  gboolean has_application;
};

G_DEFINE_TYPE(TavroProject, tavro_project, G_TYPE_OBJECT)

static void tavro_project_finalize(GObject *object) {
  TavroProject *self = TAVRO_PROJECT(object);
  g_free(self->folder);
  g_free(self->library_folder);
  g_free(self->data_folder);
  g_strfreev(self->entry_arguments);
  G_OBJECT_CLASS(tavro_project_parent_class)->finalize(object);
}

static void tavro_project_class_init(TavroProjectClass *klass) {
  G_OBJECT_CLASS(klass)->finalize = tavro_project_finalize;
}

static void tavro_project_init(TavroProject *self) { self->entry_arguments = g_new0(gchar *, 1); }

// The folder of the running executable, or the working folder when the
// system does not say (then the assets are simply not found).
static gchar *executable_folder() {
  gchar *executable = g_file_read_link("/proc/self/exe", nullptr);
  if (executable == nullptr) {
    return g_get_current_dir();
  }
  // An executable at /opt/app/tavro gives /opt/app, and from that the data folder /opt/app/data.
  gchar *folder = g_path_get_dirname(executable);
  g_free(executable);
  return folder;
}

TavroProject *tavro_project_new(void) {
  gchar *folder = executable_folder();
  TavroProject *project = tavro_project_new_for_folder(folder);
  g_free(folder);
  project->has_application = g_file_test(project->data_folder, G_FILE_TEST_IS_DIR);
  return project;
}

TavroProject *tavro_project_new_for_folder(const gchar *folder) {
  g_return_val_if_fail(folder != nullptr, nullptr);
  auto *self = TAVRO_PROJECT(g_object_new(TAVRO_TYPE_PROJECT, nullptr));
  self->folder = g_strdup(folder);
  self->library_folder = g_build_filename(folder, "lib", nullptr);
  self->data_folder = g_build_filename(folder, "data", nullptr);
  return self;
}

const gchar *tavro_project_get_folder(TavroProject *self) {
  g_return_val_if_fail(TAVRO_IS_PROJECT(self), nullptr);
  return self->folder;
}

const gchar *tavro_project_get_library_folder(TavroProject *self) {
  g_return_val_if_fail(TAVRO_IS_PROJECT(self), nullptr);
  return self->library_folder;
}

const gchar *tavro_project_get_data_folder(TavroProject *self) {
  g_return_val_if_fail(TAVRO_IS_PROJECT(self), nullptr);
  return self->data_folder;
}

gboolean tavro_project_has_application(TavroProject *self) {
  g_return_val_if_fail(TAVRO_IS_PROJECT(self), FALSE);
  return self->has_application;
}

void tavro_project_set_entry_arguments(TavroProject *self, gchar **arguments) {
  g_return_if_fail(TAVRO_IS_PROJECT(self));
  // Copied before the old vector is freed, so a caller may pass back the very vector that
  // tavro_project_get_entry_arguments returned.
  gchar **copy = arguments != nullptr ? g_strdupv(arguments) : g_new0(gchar *, 1);
  g_strfreev(self->entry_arguments);
  self->entry_arguments = copy;
}

gchar **tavro_project_get_entry_arguments(TavroProject *self) {
  g_return_val_if_fail(TAVRO_IS_PROJECT(self), nullptr);
  // Borrowed: the next tavro_project_set_entry_arguments frees this vector.
  return self->entry_arguments;
}
