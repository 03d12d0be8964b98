// A counting hook for tests: these definitions come before the spooler library's in this test
// program, count the calls that name LabelData and hand every call on to the spooler.
#include "papers/tests/label_data_calls.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

#include "platform/spooler/spooler.h"

namespace qv::papers::testing {

// Keeps one tally for the whole process and defines three printer-data functions under the
// spooler's own names, so that calls resolve here first. Each wrapper finds the next definition of
// its own name once, adds to the tally when the value name matches, then passes its arguments on
// and returns the result unchanged. The count goes up before the forwarded call, so a call that
// fails is counted too.
LabelDataCalls& CountedLabelDataCalls() {
  static LabelDataCalls calls;
  return calls;
}

namespace {

template <typename Fn>
Fn Next(const char* name) {
  // RTLD_NEXT searches past the object that holds this code; a default lookup could return the
  // wrapper itself, which would then call itself without end.
  void* found = dlsym(RTLD_NEXT, name);
  if (found == nullptr) std::abort();
  return reinterpret_cast<Fn>(found);
}

bool IsLabelData(LPCSTR name) { return name != nullptr && std::string_view(name) == "LabelData"; }
bool IsLabelData(LPCWSTR name) { return name != nullptr && std::u16string_view(name) == u"LabelData"; }

}  // namespace
}  // namespace qv::papers::testing

using qv::papers::testing::CountedLabelDataCalls;
using qv::papers::testing::IsLabelData;
using qv::papers::testing::Next;

extern "C" DWORD GetPrinterDataA(HANDLE printer, LPCSTR valueName, DWORD* type, BYTE* data, DWORD size,
                                 DWORD* needed) {
  // Looked up on the first call and then kept.
  static const auto next = Next<decltype(&GetPrinterDataA)>("GetPrinterDataA");
  if (IsLabelData(valueName)) ++CountedLabelDataCalls().reads;
  return next(printer, valueName, type, data, size, needed);
}

extern "C" DWORD SetPrinterDataA(HANDLE printer, LPCSTR valueName, DWORD type, const BYTE* data, DWORD size) {
  static const auto next = Next<decltype(&SetPrinterDataA)>("SetPrinterDataA");
  if (IsLabelData(valueName)) ++CountedLabelDataCalls().stores;
  return next(printer, valueName, type, data, size);
}

extern "C" DWORD SetPrinterDataW(HANDLE printer, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD size) {
  static const auto next = Next<decltype(&SetPrinterDataW)>("SetPrinterDataW");
  if (IsLabelData(valueName)) ++CountedLabelDataCalls().stores;
  return next(printer, valueName, type, data, size);
}
