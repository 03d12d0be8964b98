// Queue administration over IPP: CUPS-Add-Modify-Printer with the PPD, CUPS-Delete-Printer.
#include "cups/cups_queue.h"

#include <cstdlib>
#include <memory>

#include "cups/cups_library.h"

namespace qv::cups {
namespace {

// Creates, updates or removes a queue by sending the scheduler an IPP request on "/admin/".
// InstallQueue and RemoveQueue take the same path: check the name, load the CUPS library, connect,
// build the message, send it, and let Succeeded turn the outcome into a result and an error text.
// The loaded library is passed to each helper, and the connection keeps a pointer to it so that it
// can close itself. The outcome comes from the library's last error, so no other request may come
// between sending and Succeeded.
struct HttpCloser {
  const CupsLibrary* cups;
  void operator()(http_t* http) const { cups->close(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

// Splits an optional port off the server name: "printhost:8631" gives printhost and 8631,
// "[::1]:631" gives ::1 and 631. A bare "::1" has two colons and no bracket, so it stays whole
// with the default port, and a socket path starting with "/" is never split.
Connection Connect(const CupsLibrary& cups, const std::string& server, std::string& error) {
  std::string host = server.empty() ? cups.server() : server;
  int port = cups.ippPort();
  const auto colon = host.rfind(':');
  const bool hasPort = colon != std::string::npos && colon + 1 < host.size() && host[0] != '/' &&
                       host.find_first_not_of("0123456789", colon + 1) == std::string::npos &&
                       (host.find(':') == colon || host[colon - 1] == ']');
  if (hasPort) {
    port = std::atoi(host.c_str() + colon + 1);
    host.resize(colon);
  }
  // Works only after the port is cut off, since "[::1]:631" does not end in a bracket before that.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  // Tries IPv4 and IPv6 alike and gives up after 30000 ms.
  http_t* http = cups.connect(host.c_str(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
  if (http == nullptr) error = "cannot reach the CUPS scheduler at " + host + ":" + std::to_string(port);
  return Connection(http, HttpCloser{&cups});
}

std::string PrinterUri(const CupsLibrary& cups, const std::string& queue) {
  char uri[HTTP_MAX_URI];
  cups.assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue.c_str());
  return uri;
}

bool Succeeded(const CupsLibrary& cups, ipp_t* response, std::string& error) {
  // Read from the library rather than from response, which is null when no answer came.
  const ipp_status_t status = cups.lastError();
  cups.deleteMessage(response);
  if (status <= IPP_STATUS_OK_CONFLICTING) return true;
  error = cups.lastErrorString();
  if (status == IPP_STATUS_ERROR_NOT_POSSIBLE && error.find("file") != std::string::npos) {
    error += " (the scheduler refuses file: devices unless its cups-files.conf has FileDevice Yes)";
  }
  return false;
}

}  // namespace

// Length counts bytes, so a name of three-byte UTF-8 characters ends at 42. The unsigned char lets
// bytes from 0x80 up pass; as signed values they would fall below the space and be refused.
bool ValidQueueName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  for (unsigned char c : name) {
    if (c <= ' ' || c == 0x7F || c == '/' || c == '\\' || c == '?' || c == '\'' || c == '"' || c == '#') return false;
  }
  return true;
}

bool InstallQueue(const QueueRequest& request, std::string& error) {
  if (!ValidQueueName(request.queue)) {
    error = "\"" + request.queue + "\" is not a valid queue name";
    return false;
  }
  const CupsLibrary* cups = LoadCupsLibrary(error);
  if (cups == nullptr) return false;
  Connection http = Connect(*cups, request.server, error);
  if (!http) return false;
  ipp_t* ipp = cups->newRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
  cups->addString(ipp, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(*cups, request.queue).c_str());
  cups->addString(ipp, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups->user());
  cups->addString(ipp, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, request.deviceUri.c_str());
  if (!request.info.empty()) {
    cups->addString(ipp, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, request.info.c_str());
  }
  cups->addBoolean(ipp, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
  cups->addInteger(ipp, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
  // Sends the PPD as the request's body. The call frees ipp itself, which leaves just the response
  // for Succeeded to delete.
  ipp_t* response = cups->doFileRequest(http.get(), ipp, "/admin/", request.ppdPath.c_str());
  return Succeeded(*cups, response, error);
}

bool RemoveQueue(const std::string& server, const std::string& queue, std::string& error) {
  if (!ValidQueueName(queue)) {
    error = "\"" + queue + "\" is not a valid queue name";
    return false;
  }
  const CupsLibrary* cups = LoadCupsLibrary(error);
  if (cups == nullptr) return false;
  Connection http = Connect(*cups, server, error);
  if (!http) return false;
  ipp_t* ipp = cups->newRequest(IPP_OP_CUPS_DELETE_PRINTER);
  cups->addString(ipp, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(*cups, queue).c_str());
  cups->addString(ipp, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups->user());
  return Succeeded(*cups, cups->doRequest(http.get(), ipp, "/admin/"), error);
}

}  // namespace qv::cups
