/*
 * Turns the options into a backend: a headless request is served first, in every build, while a
 * window request needs the code compiled under VELMO_HAVE_SDL and otherwise ends in an error text.
 */
#include "ui/platform/backend_factory.h"

#if VELMO_HAVE_SDL
#include "ui/platform/sdl_backend.h"
#endif

namespace velmo {

std::unique_ptr<Backend> createBackend(const BackendOptions& options, std::string* error) {
  if (options.kind == BackendKind::Headless) {
    HeadlessOptions headless = options.headless;
    headless.screenMode = options.screenMode;
    return std::make_unique<HeadlessBackend>(headless);
  }
#if VELMO_HAVE_SDL
  SdlOptions sdl;
  sdl.screenMode = options.screenMode;
  sdl.scale = options.windowScale;
  return SdlBackend::open(sdl, error);
#else
  if (error != nullptr) *error = "this program was built without a window backend (SDL2)";
  return nullptr;
#endif
}

}  // namespace velmo
