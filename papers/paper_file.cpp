// Export and import of paper-information files.
#include "papers/paper_file.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "common/paper_table.h"
#include "platform/base/little_endian.h"
#include "papers/tool_texts.h"

namespace qv::papers {

namespace {
std::string HeaderOf(PlatformFamily family) {
  return ToolString(family == PlatformFamily::Nt ? kStrFileHeaderNt : kStrFileHeader9x);
}

// Reads a file, up to a little more than the largest table a file could hold.
std::optional<std::vector<BYTE>> ReadWholeFile(const std::filesystem::path& path) {
  constexpr std::uintmax_t kLargestFile = 64u << 20;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<BYTE> bytes;
  BYTE chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    // Beyond any table's size the rest cannot matter: the count is checked against what was read.
    if (bytes.size() > kLargestFile) break;
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}
}  // namespace

std::vector<BYTE> PaperFileBytes(const std::vector<PaperRecord>& table, PlatformFamily family) {
  std::string header = HeaderOf(family);
  std::vector<BYTE> bytes(header.begin(), header.end());
  std::vector<BYTE> data = PaperTable(table).toLabelData();
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

bool ExportPapers(PaperTool& tool, const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    Warn(tool.messages(), ToolString(kStrExportCaption), ToolString(kStrWriteFailed));
    return false;
  }
  std::vector<BYTE> bytes = PaperFileBytes(tool.records(), tool.platform);
  // A write that fails after the file was created shows no message; the caller still learns of it.
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fclose(file) == 0 && written;
  return written;
}

ParsedPaperFile ParsePaperFile(const std::vector<BYTE>& bytes, PlatformFamily family) {
  ParsedPaperFile parsed;
  if (bytes.size() < kPaperFileHeaderSize) {
    parsed.error = PaperFileError::ReadFailed;
    return parsed;
  }
  std::string header(bytes.begin(), bytes.begin() + kPaperFileHeaderSize);
  PlatformFamily written;
  if (header == ToolString(kStrFileHeader9x)) {
    written = PlatformFamily::Win9x;
  } else if (header == ToolString(kStrFileHeaderNt)) {
    written = PlatformFamily::Nt;
  } else {
    parsed.error = PaperFileError::NotPaperFile;
    return parsed;
  }
  if (bytes.size() < kPaperFileRecordsOffset) {
    parsed.error = PaperFileError::ReadFailed;
    return parsed;
  }
  std::uint64_t count = le::Read32(bytes.data() + kPaperFileCountOffset);
  // The records present bound the count before anything is allocated for it.
  if ((bytes.size() - kPaperFileRecordsOffset) / kPaperRecordSize < count) {
    parsed.error = PaperFileError::ReadFailed;
    return parsed;
  }
  // A file without papers would leave the printer with an empty table, which its driver
  // replaces with the built-in papers: it is not taken as a paper-information file.
  if (count == 0) {
    parsed.error = PaperFileError::NotPaperFile;
    return parsed;
  }
  try {
    std::vector<PaperRecord> table(static_cast<std::size_t>(count));
    std::memcpy(table.data(), bytes.data() + kPaperFileRecordsOffset, kPaperRecordSize * table.size());
    for (PaperRecord& record : table) {
      // Records the drivers would not read, and names that cannot be carried over, make the
      // whole file unusable rather than a table with broken papers.
      // A nameless paper is refused as well: every later edit of it would be refused.
      if (record.recordSize != kPaperRecordSize || !NameFieldTerminated(record, written) ||
          NameOfRecord(record, written).empty()) {
        parsed.error = PaperFileError::NotPaperFile;
        return parsed;
      }
      if (written == family) continue;
      std::optional<PaperRecord> converted =
          family == PlatformFamily::Nt ? NameFieldToWide(record) : NameFieldToAnsi(record);
      if (!converted || NameOfRecord(*converted, family).empty()) {
        parsed.error = PaperFileError::NotPaperFile;
        return parsed;
      }
      record = *converted;
    }
    parsed.table = std::move(table);
  } catch (const std::bad_alloc&) {
    parsed.error = PaperFileError::ReadFailed;
  }
  return parsed;
}

bool ImportPapers(PaperTool& tool, const std::filesystem::path& path, LabelImage* image, bool askFirst) {
  const bool emptyImage = image && image->hasObjects();
  if (emptyImage) {
    if (!AskYesNo(tool.messages(), ToolString(kStrObjectCaption), ToolString(kStrObjectQuestion))) return false;
    if (!askFirst) image->empty();
  }
  const std::string caption = ToolString(kStrImportCaption);
  std::optional<std::vector<BYTE>> bytes = ReadWholeFile(path);
  if (!bytes) {
    Warn(tool.messages(), caption, ToolString(kStrReadFailed));
    return false;
  }
  ParsedPaperFile parsed = ParsePaperFile(*bytes, tool.platform);
  if (parsed.error) {
    Warn(tool.messages(), caption,
         ToolString(*parsed.error == PaperFileError::ReadFailed ? kStrReadFailed : kStrNotPaperFile));
    return false;
  }
  if (askFirst) {
    const std::string question = FormatImportQuestion(static_cast<int>(parsed.table.size()), tool.paperCount());
    if (!AskYesNo(tool.messages(), caption, question)) return false;
    if (emptyImage) image->empty();
  }
  return tool.edit([&](PaperEdit& draft) {
    draft.papers.clear();
    for (const PaperRecord& record : parsed.table) draft.papers.push_back({record, NameOfRecord(record, tool.platform)});
    if (draft.currentPaper >= static_cast<int>(draft.papers.size())) draft.currentPaper = 0;
    return true;
  });
}

}  // namespace qv::papers
