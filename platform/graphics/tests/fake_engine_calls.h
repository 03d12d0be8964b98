// The hook calls the stand-in engine (fake_engine.cpp) recorded, for the print-job tests.
#pragma once

#include <dlfcn.h>

#include <string>

namespace qv::graphics::testing {

// The calls since they were last asked for; empty when the engine is not loaded.
inline std::string FakeEngineCalls() {
  void* library = dlopen(QV620_FAKE_ENGINE_DIR "/libqv620eng.so", RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return {};
  auto calls = reinterpret_cast<const char* (*)()>(dlsym(library, "FakeEngineCalls"));
  std::string result = calls ? calls() : "";
  dlclose(library);
  return result;
}

}  // namespace qv::graphics::testing
