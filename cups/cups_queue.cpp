// Queue administration over IPP: CUPS-Add-Modify-Printer with the PPD, CUPS-Delete-Printer.
#include "cups/cups_queue.h"

#include <cups/cups.h>

#include <cstdlib>
#include <memory>

namespace qv::cups {
namespace {

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

Connection Connect(const std::string& server, std::string& error) {
  std::string host = server.empty() ? cupsServer() : server;
  int port = ippPort();
  const auto colon = host.rfind(':');
  const bool hasPort = colon != std::string::npos && colon + 1 < host.size() && host[0] != '/' &&
                       host.find_first_not_of("0123456789", colon + 1) == std::string::npos &&
                       (host.find(':') == colon || host[colon - 1] == ']');
  if (hasPort) {
    port = std::atoi(host.c_str() + colon + 1);
    host.resize(colon);
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  http_t* http = httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
  if (http == nullptr) error = "cannot reach the CUPS scheduler at " + host + ":" + std::to_string(port);
  return Connection(http);
}

std::string PrinterUri(const std::string& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue.c_str());
  return uri;
}

bool Succeeded(ipp_t* response, std::string& error) {
  const ipp_status_t status = cupsLastError();
  ippDelete(response);
  if (status <= IPP_STATUS_OK_CONFLICTING) return true;
  error = cupsLastErrorString();
  if (status == IPP_STATUS_ERROR_NOT_POSSIBLE && error.find("file") != std::string::npos) {
    error += " (the scheduler refuses file: devices unless its cups-files.conf has FileDevice Yes)";
  }
  return false;
}

}  // namespace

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
  Connection http = Connect(request.server, error);
  if (!http) return false;
  ipp_t* ipp = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
  ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(request.queue).c_str());
  ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(ipp, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, request.deviceUri.c_str());
  if (!request.info.empty()) {
    ippAddString(ipp, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, request.info.c_str());
  }
  ippAddBoolean(ipp, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
  ippAddInteger(ipp, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
  ipp_t* response = cupsDoFileRequest(http.get(), ipp, "/admin/", request.ppdPath.c_str());
  return Succeeded(response, error);
}

bool RemoveQueue(const std::string& server, const std::string& queue, std::string& error) {
  if (!ValidQueueName(queue)) {
    error = "\"" + queue + "\" is not a valid queue name";
    return false;
  }
  Connection http = Connect(server, error);
  if (!http) return false;
  ipp_t* ipp = ippNewRequest(IPP_OP_CUPS_DELETE_PRINTER);
  ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(queue).c_str());
  ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  return Succeeded(cupsDoRequest(http.get(), ipp, "/admin/"), error);
}

}  // namespace qv::cups
