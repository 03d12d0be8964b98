// The font configuration read once per process, in the background.
#include "platform/graphics/font_setup.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>
#include <system_error>

namespace qv::graphics {
namespace {

std::mutex g_lock;
std::shared_future<void> g_setup;  // valid once started

// Reading the configuration and scanning the font folders takes several milliseconds: a job
// has read its settings and opened its document by the time it is done.
std::shared_future<void> Setup() {
  std::lock_guard lock(g_lock);
  if (!g_setup.valid()) {
    try {
      g_setup = std::async(std::launch::async, [] { FcInit(); }).share();
    } catch (const std::system_error&) {
      // No thread to spare: the configuration is read where it is first waited for.
      g_setup = std::async(std::launch::deferred, [] { FcInit(); }).share();
    }
  }
  return g_setup;
}

}  // namespace

void StartFontSetup() { Setup(); }

void WaitForFontSetup() { Setup().wait(); }

}  // namespace qv::graphics
