// libtavro_audio loaded with dlopen, as the stream player loads it.
#pragma once

#include <dlfcn.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "tavro_audio/tavro_audio.h"

namespace tavro::audio {

struct AudioLibrary {
  AudioLibrary() {
    handle = dlopen(TAVRO_AUDIO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(dlerror());
    bind(open, "tao_open");
    bind(error, "tao_error");
    bind(write, "tao_write");
    bind(set_tempo, "tao_set_tempo");
    bind(written, "tao_written");
    bind(position, "tao_position");
    bind(clear, "tao_clear");
    bind(close, "tao_close");
  }
  ~AudioLibrary() { dlclose(handle); }
  AudioLibrary(const AudioLibrary&) = delete;
  AudioLibrary& operator=(const AudioLibrary&) = delete;

  // Polls the position as the stream player does. The deadline only keeps a
  // broken build from hanging the suite; no test depends on the pace.
  bool wait_for_position(tao_stream* stream, int64_t target) const {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (position(stream) < target) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::yield();
    }
    return true;
  }

  void* handle = nullptr;
  decltype(&tao_open) open = nullptr;
  decltype(&tao_error) error = nullptr;
  decltype(&tao_write) write = nullptr;
  decltype(&tao_set_tempo) set_tempo = nullptr;
  decltype(&tao_written) written = nullptr;
  decltype(&tao_position) position = nullptr;
  decltype(&tao_clear) clear = nullptr;
  decltype(&tao_close) close = nullptr;

 private:
  template <typename Function>
  void bind(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function) throw std::runtime_error(std::string("missing ") + name);
  }
};

}  // namespace tavro::audio
