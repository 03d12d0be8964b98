// Creating, updating and removing a CUPS queue through the scheduler's IPP interface, the
// requests lpadmin sends.
#pragma once

#include <string>

namespace qv::cups {

struct QueueRequest {
  std::string server;     // HOST:PORT, or empty for the default scheduler
  std::string queue;      // queue name
  std::string deviceUri;  // socket://…, file:…, usb:…
  std::string ppdPath;    // the PPD file to install
  std::string info;       // description shown by print dialogs
};

// Creates or updates the queue with the PPD and device, enabled and accepting jobs. False with
// error set to the scheduler's reason.
bool InstallQueue(const QueueRequest& request, std::string& error);
bool RemoveQueue(const std::string& server, const std::string& queue, std::string& error);

// Whether a name is a valid CUPS queue name: 1 to 127 printable characters, no space, "/",
// "\\", "?", "'", "\"" or "#".
bool ValidQueueName(const std::string& name);

}  // namespace qv::cups
