// Paper-information files (.ldt): a 37-byte header naming the platform family that wrote it,
// a 32-bit count and the paper records. Export writes the tool's table; import replaces it
// and stores it to the printer.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "common/paper_record.h"
#include "papers/paper_tool.h"

namespace qv::papers {

inline constexpr std::size_t kPaperFileHeaderSize = 37;
inline constexpr std::size_t kPaperFileCountOffset = 37;
inline constexpr std::size_t kPaperFileRecordsOffset = 41;

// The label image, as far as import asks about it: its drawing objects go when a file is read.
class LabelImage {
 public:
  virtual ~LabelImage() = default;
  virtual bool hasObjects() const = 0;
  virtual void empty() = 0;  // also refreshes the frame's bars
};

// The file bytes of a table written on a family.
std::vector<BYTE> PaperFileBytes(const std::vector<PaperRecord>& table, PlatformFamily family);

// Writes the tool's table to path; "ファイルの書き込みに失敗しました。" when the file cannot
// be created. True when written; a write that fails later shows nothing and gives false.
bool ExportPapers(PaperTool& tool, const std::filesystem::path& path);

// Why a file could not be read, with the message import shows for it.
enum class PaperFileError { ReadFailed,
                            NotPaperFile };
struct ParsedPaperFile {
  std::optional<PaperFileError> error;
  std::vector<PaperRecord> table;  // names converted to the running family
};
// Checks and converts the bytes of a file for the running family. Nothing is allocated for
// more records than the bytes hold.
ParsedPaperFile ParsePaperFile(const std::vector<BYTE>& bytes, PlatformFamily family);

// Reads path and stores its papers as the tool's table. image may be null (no image). With
// askFirst the user is asked, once the file was read, whether its papers replace the current
// ones (and the image is emptied only after Yes). False when the user declined, the file was
// refused (message shown, nothing changed) or the store failed (the table stays in memory).
bool ImportPapers(PaperTool& tool, const std::filesystem::path& path, LabelImage* image, bool askFirst = false);

}  // namespace qv::papers
