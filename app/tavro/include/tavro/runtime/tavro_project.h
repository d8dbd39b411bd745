#ifndef TAVRO_RUNTIME_TAVRO_PROJECT_H
#define TAVRO_RUNTIME_TAVRO_PROJECT_H

#include <glib-object.h>

G_BEGIN_DECLS

#define TAVRO_TYPE_PROJECT (tavro_project_get_type())
G_DECLARE_FINAL_TYPE(TavroProject, tavro_project, TAVRO, PROJECT, GObject)

/* The compiled application as it is laid out next to the running
 * executable: its libraries in the folder "lib", its assets in "data". */
TavroProject *tavro_project_new(void);

/* The same for a program laid out in another folder. */
TavroProject *tavro_project_new_for_folder(const gchar *folder);

const gchar *tavro_project_get_folder(TavroProject *self);
const gchar *tavro_project_get_library_folder(TavroProject *self);
const gchar *tavro_project_get_data_folder(TavroProject *self);

/* Whether a view of this project starts the application: true for the
 * running program's own project when its assets are laid out beside it.
 * A program without them (a test program, say), or a project made for
 * another folder, shows only the view's empty root. */
gboolean tavro_project_has_application(TavroProject *self);

/* The command-line arguments after the program name, handed on to the
 * application. The project keeps a copy; NULL stands for none. */
void tavro_project_set_entry_arguments(TavroProject *self, gchar **arguments);

/* A NULL-terminated vector, never NULL itself; owned by the project. */
gchar **tavro_project_get_entry_arguments(TavroProject *self);

G_END_DECLS

#endif
