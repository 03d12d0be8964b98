// qv620 decode: reads a command stream file, lists its commands (text or JSON) and writes
// per page one PNG per head in use and a composite picture.
#include "cli/decode_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

#include "cli/arguments.h"
#include "cli/bounded_read.h"
#include "cli/colour_argument.h"
#include "cli/exit_status.h"
#include "cli/file_problem.h"
#include "stream/head_picture.h"
#include "stream/stream_decoder.h"
#include "stream/stream_png.h"
#include "cli/usage.h"

namespace qv::cli {
namespace {

// Whether the last command issues the last page: nothing may follow it.
bool EndsWithAnIssue(const stream::Decoded& decoded) {
  return !decoded.commands.empty() && decoded.commands.back().name == "XS";
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void PrintText(std::ostream& out, const stream::Decoded& decoded) {
  for (const stream::Command& command : decoded.commands) {
    char offset[24];
    std::snprintf(offset, sizeof offset, "%8zu  ", command.offset);
    out << offset;
    if (command.name == "zeros") {
      out << "(" << command.fields[0].value << " zero bytes)\n";
      continue;
    }
    std::string text = command.text;
    // Fields line up in a column; a command without fields ends its line at its text.
    if (text.size() < 24 && (command.name == "area" || !command.fields.empty())) text.resize(24, ' ');
    out << text;
    // The area block reads like a raster block of head 1; say which it is.
    if (command.name == "area") out << "  solid area";
    for (const stream::Field& field : command.fields) {
      out << "  " << field.name << '=';
      if (field.isText) {
        out << field.text;
      } else {
        out << field.value;
      }
    }
    out << '\n';
  }
  for (const stream::Page& page : decoded.pages) {
    out << "page " << page.number << ": " << page.copies << (page.copies == 1 ? " copy, " : " copies, ") << page.width
        << " x " << page.height << " dots";
    for (std::size_t h = 0; h < 2; ++h) {
      if (page.headInUse[h]) out << ", head " << h + 1 << ' ' << page.dots[h] << " dots";
    }
    out << '\n';
  }
}

void PrintJson(std::ostream& out, const stream::Decoded& decoded) {
  out << "{\"commands\":[";
  bool first = true;
  for (const stream::Command& command : decoded.commands) {
    out << (first ? "" : ",") << "\n  {\"offset\":" << command.offset << ",\"command\":" << JsonString(command.name);
    first = false;
    if (command.name != "zeros") out << ",\"text\":" << JsonString(command.text);
    for (const stream::Field& field : command.fields) {
      out << ',' << JsonString(field.name) << ':';
      if (field.isText) {
        out << JsonString(field.text);
      } else {
        out << field.value;
      }
    }
    out << '}';
  }
  out << "\n],\"pages\":[";
  first = true;
  for (const stream::Page& page : decoded.pages) {
    out << (first ? "" : ",") << "\n  {\"page\":" << page.number << ",\"offset\":" << page.offset
        << ",\"copies\":" << page.copies << ",\"width\":" << page.width << ",\"height\":" << page.height
        << ",\"heads\":[";
    first = false;
    bool firstHead = true;
    for (std::size_t h = 0; h < 2; ++h) {
      if (!page.headInUse[h]) continue;
      out << (firstHead ? "" : ",") << "{\"head\":" << h + 1 << ",\"dots\":" << page.dots[h] << '}';
      firstHead = false;
    }
    out << "]}";
  }
  out << "\n]}\n";
}

}  // namespace

int DecodeCommand(CommandContext& context) {
  // Each argument is checked where it stands: a second file or a wrong colour before anything after it.
  const auto take = [](const ParsedArguments& before, std::string_view name, const std::string& value) {
    if (name.empty()) {
      const bool haveFile = std::any_of(before.words.begin(), before.words.end(), [](const std::string& word) {
        return !word.empty();
      });
      return haveFile ? std::string("decode takes one file") : std::string();
    }
    if (name == "--png" && value.empty()) return std::string("--png needs a file name prefix");
    if (name == "--colours" && !ParseHeadColours(value)) {
      return "--colours takes a colour for both heads or HEAD1,HEAD2, each " + HeadColourChoices() + ", not \"" +
             value + "\"";
    }
    return std::string();
  };
  // --png and --colours may come again: the last one counts.
  const std::optional<ParsedArguments> parsed = ParseArguments(
      context.args,
      {.switches = {"--json"},
       .options = {{"--png", "a file name prefix"}, {"--colours", "HEAD1,HEAD2 colours"}},
       .command = "decode",
       .repeatable = {"--png", "--colours"},
       .take = take,
       .asWritten = true},
      context.err);
  if (!parsed) return kExitUsage;
  // An empty word names no file: the file is the one word that is not empty.
  std::string file;
  for (const std::string& word : parsed->words) {
    if (!word.empty()) file = word;
  }
  const bool json = parsed->has("--json");
  const bool havePrefix = parsed->option("--png") != nullptr;
  const std::string prefix = havePrefix ? *parsed->option("--png") : std::string();
  std::optional<stream::HeadColours> colours;
  if (const std::string* given = parsed->option("--colours")) colours = ParseHeadColours(*given);
  if (file.empty()) {
    return UsageError(context.err, "decode", "decode needs a stream file");
  }
  if (colours && !havePrefix) {
    return UsageError(context.err, "decode", "--colours colours the --png pictures: give --png PREFIX too");
  }

  std::error_code error;
  // A folder opens as a stream on Linux; only reading it would fail.
  if (const std::string problem = ReadProblem(file); !problem.empty()) {
    context.err << "qv620: cannot read " << file << problem << '\n';
    return kExitFailure;
  }
  std::ifstream input(file, std::ios::binary);
  if (!input) {
    context.err << "qv620: cannot read " << file << '\n';
    return kExitFailure;
  }
  // A device or pipe may never end (/dev/zero): it is read up to a bound.
  const bool regular = std::filesystem::is_regular_file(file, error);
  std::vector<std::uint8_t> bytes;
  if (!ReadBounded(input, regular ? kMostFileBytes : kMostDeviceBytes, bytes)) {
    context.err << "qv620: cannot read " << file << ": more than " << (regular ? kMostFileBytes : kMostDeviceBytes) / kMegabyte
                << " MB" << (regular ? "" : " from a device or pipe") << ", not a printer stream\n";
    return kExitFailure;
  }
  if (input.bad()) {
    context.err << "qv620: cannot read " << file << '\n';
    return kExitFailure;
  }
  if (bytes.empty()) {
    context.err << "qv620: " << file << " is empty, not a printer stream\n";
    return kExitFailure;
  }
  // The pictures' folder must be there before anything is listed.
  const std::filesystem::path folder = std::filesystem::path(prefix).parent_path();
  if (havePrefix && !folder.empty() && !std::filesystem::is_directory(folder, error)) {
    context.err << "qv620: cannot write the pictures " << prefix << "-pN-*.png: no such folder\n";
    return kExitFailure;
  }

  stream::Decoded decoded;
  stream::DecodeError malformed;
  if (!stream::Decode(bytes, decoded, malformed)) {
    if (!json) PrintText(context.out, decoded);
    context.err << "qv620: malformed stream at byte " << malformed.offset << ": " << malformed.message << '\n';
    return kExitFailure;
  }
  if (json) {
    PrintJson(context.out, decoded);
  } else {
    PrintText(context.out, decoded);
  }
  if (!EndsWithAnIssue(decoded)) {
    // Cut off at a command boundary: the printer would wait for the rest and print nothing.
    context.err << "qv620: incomplete job: the last page has no issue command\n";
    return kExitFailure;
  }
  if (!havePrefix) return kExitSuccess;

  // The stream is known to be well formed: decode it again, writing the pictures page by page.
  std::string failedPath;
  stream::Decode(bytes, decoded, malformed, [&](const stream::Page& page) {
    if (!failedPath.empty()) return;
    const std::string base = prefix + "-p" + std::to_string(page.number);
    for (std::size_t h = 0; h < 2 && failedPath.empty(); ++h) {
      if (!page.headInUse[h]) continue;
      const std::string path = base + "-head" + std::to_string(h + 1) + ".png";
      if (!stream::WriteFileBytes(path, stream::HeadPng((*page.heads)[h]))) failedPath = path;
    }
    const std::string composite = base + "-composite.png";
    const stream::HeadColours& headColours = colours ? *colours : stream::kStreamHeadColours;
    if (failedPath.empty() &&
        !stream::WriteFileBytes(composite, stream::PicturePng(stream::PictureOfPage(page, headColours)))) {
      failedPath = composite;
    }
  });
  if (!failedPath.empty()) {
    context.err << "qv620: cannot write " << failedPath << '\n';
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace qv::cli
