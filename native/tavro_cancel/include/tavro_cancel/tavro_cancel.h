// libtavro_cancel: the cancellation poll that an outside speech library calls
// while it works, with the address of a flag that the application owns.
#ifndef TAVRO_CANCEL_TAVRO_CANCEL_H
#define TAVRO_CANCEL_TAVRO_CANCEL_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// True exactly when the flag is non-zero. The flag may be written by another
// thread at the same time; it is read once, atomically. It must not be null.
bool tavro_cancel_requested(const int32_t* flag);

#ifdef __cplusplus
}
#endif

#endif
