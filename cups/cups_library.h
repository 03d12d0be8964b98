// The CUPS client library, loaded when a command first talks to the scheduler: the programs
// that never do (printing, the store commands) start without it and the libraries it pulls in.
#pragma once

#include <cups/cups.h>

#include <string>

namespace qv::cups {

// The client calls the queue commands make, resolved from libcups.so.2.
struct CupsLibrary {
  decltype(&::cupsServer) server;
  decltype(&::cupsUser) user;
  decltype(&::ippPort) ippPort;
  decltype(&::httpConnect2) connect;
  decltype(&::httpClose) close;
  decltype(&::httpAssembleURIf) assembleUri;
  decltype(&::ippNewRequest) newRequest;
  decltype(&::ippAddString) addString;
  decltype(&::ippAddBoolean) addBoolean;
  decltype(&::ippAddInteger) addInteger;
  decltype(&::ippDelete) deleteMessage;
  decltype(&::cupsDoRequest) doRequest;
  decltype(&::cupsDoFileRequest) doFileRequest;
  decltype(&::cupsLastError) lastError;
  decltype(&::cupsLastErrorString) lastErrorString;
};

// The library, loaded on the first call and kept; null with error set when it cannot be loaded
// or lacks one of the calls.
const CupsLibrary* LoadCupsLibrary(std::string& error);

}  // namespace qv::cups
