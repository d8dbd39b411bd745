// The one translation unit that compiles miniaudio into this library.
#define MINIAUDIO_IMPLEMENTATION
#include <miniaudio.h>
