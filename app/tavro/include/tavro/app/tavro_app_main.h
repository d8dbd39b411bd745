#ifndef TAVRO_APP_TAVRO_APP_MAIN_H
#define TAVRO_APP_TAVRO_APP_MAIN_H

#include "tavro/runtime/tavro_view.h"

G_BEGIN_DECLS

/* Starts the application in view: the services, then the root view. The
 * view's window must hold the view already; the platform plugins register
 * before the main loop runs again. A start-up failure shows a dialog with
 * its message and ends the process with status 1. */
void tavro_app_main(TavroView *view);

G_END_DECLS

#endif
