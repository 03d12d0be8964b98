// A printer rendering engine library, loaded once per process and enabled with
// DrvEnableDriver; its hook table is what the print job calls, and nothing else.
#pragma once

#include <string>

#include "platform/ddi/ddi.h"

namespace qv::graphics {

struct EngineHooks {
  PFN_DrvEnablePDEV enablePDEV = nullptr;
  PFN_DrvCompletePDEV completePDEV = nullptr;
  PFN_DrvResetPDEV resetPDEV = nullptr;
  PFN_DrvDisablePDEV disablePDEV = nullptr;
  PFN_DrvEnableSurface enableSurface = nullptr;
  PFN_DrvDisableSurface disableSurface = nullptr;
  PFN_DrvStartDoc startDoc = nullptr;
  PFN_DrvStartPage startPage = nullptr;
  PFN_DrvSendPage sendPage = nullptr;
  PFN_DrvEndDoc endDoc = nullptr;
  PFN_DrvEscape escape = nullptr;
  PFN_DrvStartBanding startBanding = nullptr;
  PFN_DrvNextBand nextBand = nullptr;
};

// Loads the library at path (a bare name is looked up in the driver library directory), checks
// that it runs in user mode and enables it. The same path gives the same hooks for the rest of
// the process, as the library stays enabled once loaded; enableAgain enables a loaded one once
// more, so that its next document starts as the first one after loading does. Null with error
// set on failure.
const EngineHooks* LoadEngine(const std::string& path, std::string& error, bool enableAgain = false);

}  // namespace qv::graphics
