// qv620 caps PRINTER [--json]: every capability the printer's driver answers, with the
// printer's default settings as input.
#include <algorithm>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_context.h"
#include "cli/exit_status.h"
#include "cli/json_writer.h"
#include "cli/printer_access.h"
#include "cli/usage.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {
namespace {

// Asks a printer's driver for each capability in kCapabilities and prints the answers as JSON or
// tab-separated text. RunCapsCommand opens the printer, reads its info block for the default
// settings and calls Ask once per table row. Ask uses the row's DataKind to size the buffer and to
// decode it into Elements, and both writers work from the resulting list in table order. The exit
// status is settled last, so the answers are printed even when the command fails.
constexpr char kCommand[] = "caps";

// How a capability's output buffer is laid out.
enum class DataKind {
  None,     // the answer is the result itself
  Words,    // 16-bit numbers
  Points,   // POINTL pairs
  Point,    // one POINTL, asked for with a buffer only
  Pairs,    // 32-bit resolution pairs
  Names24,  // names in 24-unit cells
  Names64,  // names in 64-unit cells
};

struct Capability {
  WORD number;
  const char* name;
  DataKind kind;
};

// The order here is the order of the output. The kind must match what the driver writes for that
// number, since it sets both the buffer size and the decoding.
constexpr Capability kCapabilities[] = {
    {DC_FIELDS, "DC_FIELDS", DataKind::None},
    {DC_PAPERS, "DC_PAPERS", DataKind::Words},
    {DC_PAPERSIZE, "DC_PAPERSIZE", DataKind::Points},
    {DC_MINEXTENT, "DC_MINEXTENT", DataKind::Point},
    {DC_MAXEXTENT, "DC_MAXEXTENT", DataKind::Point},
    {DC_BINS, "DC_BINS", DataKind::Words},
    {DC_DUPLEX, "DC_DUPLEX", DataKind::None},
    {DC_SIZE, "DC_SIZE", DataKind::None},
    {DC_EXTRA, "DC_EXTRA", DataKind::None},
    {DC_VERSION, "DC_VERSION", DataKind::None},
    {DC_DRIVER, "DC_DRIVER", DataKind::None},
    {DC_BINNAMES, "DC_BINNAMES", DataKind::Names24},
    {DC_ENUMRESOLUTIONS, "DC_ENUMRESOLUTIONS", DataKind::Pairs},
    {DC_FILEDEPENDENCIES, "DC_FILEDEPENDENCIES", DataKind::Names64},
    {DC_TRUETYPE, "DC_TRUETYPE", DataKind::None},
    {DC_PAPERNAMES, "DC_PAPERNAMES", DataKind::Names64},
    {DC_ORIENTATION, "DC_ORIENTATION", DataKind::None},
    {DC_COPIES, "DC_COPIES", DataKind::None},
};

// One element of a capability's data: a number, an [x, y] pair or a name.
struct Element {
  // The writers tell the two cases apart by size: one number prints alone, otherwise as a pair.
  std::vector<long long> numbers;  // one number or a pair
  std::u16string name;
  bool isName = false;
};

struct Answer {
  // Points into kCapabilities, which is static, so answers can be copied and kept.
  const Capability* capability;
  int result;
  // True with an empty list when the driver answered but had no elements: JSON then shows an empty
  // array, while text leaves the column out.
  bool hasData = false;
  std::vector<Element> data;
};

// Counted in 16-bit WCHAR units, not bytes, because Ask allocates and steps through a WCHAR
// buffer.
std::size_t UnitsPerElement(DataKind kind) {
  switch (kind) {
    case DataKind::Words: return 1;
    case DataKind::Points:
    case DataKind::Point:
    case DataKind::Pairs: return 4;  // two 32-bit values
    case DataKind::Names24: return 24;
    case DataKind::Names64: return 64;
    case DataKind::None: return 0;
  }
  return 0;
}

Answer Ask(const Capability& capability, const std::u16string& device, const DEVMODEW* settings) {
  // Starts at -1, the result that RunCapsCommand treats as no answer.
  Answer answer{&capability, -1};
  if (capability.kind == DataKind::None) {
    answer.result = DeviceCapabilitiesW(device.c_str(), nullptr, capability.number, nullptr, settings);
    return answer;
  }
  // The first call has no buffer and returns the element count; the second fills a buffer of that
  // size. A Point skips the first call, as its count is known to be one.
  int count = capability.kind == DataKind::Point
                  ? 1
                  : DeviceCapabilitiesW(device.c_str(), nullptr, capability.number, nullptr, settings);
  if (count < 0) {
    answer.result = count;
    return answer;
  }
  // One spare element, so a driver writing a terminator after an empty list stays inside.
  const std::size_t units = UnitsPerElement(capability.kind);
  // Three paper names, for example, need (3 + 1) × 64 = 256 units. Zero filling leaves unwritten
  // cells as empty names or zeros.
  std::vector<WCHAR> buffer((static_cast<std::size_t>(count) + 1) * units, 0);
  answer.result = DeviceCapabilitiesW(device.c_str(), nullptr, capability.number, buffer.data(), settings);
  if (answer.result < 0) return answer;
  answer.hasData = true;
  // The second call may return another number than the first. With a count of 3 and a result of 5,
  // only 3 elements are read, while the reported result stays 5.
  const int elements = std::min(answer.result, count);
  for (int i = 0; i < elements; ++i) {
    const WCHAR* at = buffer.data() + static_cast<std::size_t>(i) * units;
    Element element;
    switch (capability.kind) {
      case DataKind::Words:
        element.numbers = {static_cast<long long>(static_cast<WORD>(*at))};
        break;
      case DataKind::Points:
      case DataKind::Point:
      case DataKind::Pairs: {
        LONG pair[2];
        // Copied because the buffer holds 16-bit units and may not be read through a LONG pointer;
        // the 8 bytes of the pair are the 4 units of one element.
        std::memcpy(pair, at, sizeof(pair));
        element.numbers = {pair[0], pair[1]};
        break;
      }
      case DataKind::Names24:
      case DataKind::Names64:
        element.isName = true;
        // The cell size goes along as a bound, since a name that fills its cell has no terminator.
        element.name = std::u16string(at, WideLength(at, units));
        break;
      case DataKind::None:
        break;
    }
    answer.data.push_back(std::move(element));
  }
  return answer;
}

void WriteJson(std::ostream& out, const std::vector<Answer>& answers) {
  JsonWriter json(out);
  json.beginObject();
  for (const Answer& answer : answers) {
    json.key(answer.capability->name);
    json.beginObject();
    json.key("result");
    json.number(answer.result);
    if (answer.hasData) {
      json.key("data");
      json.beginArray();
      for (const Element& element : answer.data) {
        if (element.isName) {
          json.string(std::u16string_view(element.name));
        } else if (element.numbers.size() == 1) {
          json.number(element.numbers[0]);
        } else {
          // A pair is nested, so the 550x910 of the text output becomes [550, 910] here.
          json.beginArray();
          for (long long n : element.numbers) json.number(n);
          json.endArray();
        }
      }
      json.endArray();
    }
    json.endObject();
  }
  json.endObject();
}

// "DC_NAME<TAB>result[<TAB>data]", data elements separated by spaces: 257, 550x910, "name".
void WriteText(std::ostream& out, const std::vector<Answer>& answers) {
  for (const Answer& answer : answers) {
    out << answer.capability->name << '\t' << answer.result;
    if (answer.hasData && !answer.data.empty()) {
      out << '\t';
      bool first = true;
      for (const Element& element : answer.data) {
        if (!first) out << ' ';
        first = false;
        if (element.isName) {
          // Quoted because names may contain spaces, which also separate the elements.
          out << JsonQuoted(std::u16string_view(element.name));
        } else if (element.numbers.size() == 1) {
          out << element.numbers[0];
        } else {
          out << element.numbers[0] << 'x' << element.numbers[1];
        }
      }
    }
    out << '\n';
  }
}

}  // namespace

int RunCapsCommand(CommandContext& context) {
  const auto parsed = ParseArguments(context.args, {{"--json"}, {}, kCommand}, context.err);
  if (!parsed) return kExitUsage;
  if (parsed->words.size() != 1) return UsageError(context.err, kCommand, "caps needs one printer name");
  const std::string& printerName = parsed->words[0];
  ScopedPrinter printer = OpenPrinterByName(printerName, PRINTER_ACCESS_USE, context.err);
  if (!printer) return kExitFailure;
  const auto printerBuffer = GetPrinterInfo2(printer.get());
  if (!printerBuffer) {
    context.err << "qv620: printer \"" << printerName << "\" cannot be read" << LastErrorSuffix() << "\n";
    return kExitFailure;
  }
  // A view into printerBuffer, as is the pDevMode passed to Ask, so the buffer must outlive the
  // loop below.
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(printerBuffer->data());
  const std::u16string device = Utf8ToWide(printerName);

  std::vector<Answer> answers;
  for (const Capability& capability : kCapabilities) answers.push_back(Ask(capability, device, info->pDevMode));
  if (parsed->has("--json")) {
    WriteJson(context.out, answers);
  } else {
    WriteText(context.out, answers);
  }
  // A driver that answers nothing has failed: say why when its description is the cause.
  const bool noneAnswered =
      std::all_of(answers.begin(), answers.end(), [](const Answer& answer) { return answer.result == -1; });
  // One result other than -1 is enough for success, and 0 counts as an answer.
  if (!noneAnswered) return kExitSuccess;
  // Collects the loader's message instead of printing it at once. It is shown only when the
  // description cannot be loaded; otherwise the general message about the driver is written.
  std::ostringstream unreadable;
  if (LoadPrinterDescription(printer.get(), printerName, unreadable)) {
    context.err << "qv620: the driver of printer \"" << printerName << "\" answers no capabilities\n";
  } else {
    context.err << unreadable.str();
  }
  return kExitFailure;
}

}  // namespace qv::cli
