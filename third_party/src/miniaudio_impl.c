// The one translation unit that compiles miniaudio; the audio and capture
// libraries each link its object in.
#define MINIAUDIO_IMPLEMENTATION
#include <miniaudio.h>
