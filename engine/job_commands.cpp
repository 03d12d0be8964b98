// Job setup, clear, issue and area block commands in their exact byte form.
#include "engine/job_commands.h"

#include <algorithm>
#include <vector>

#include "common/draw_type.h"
#include "engine/command_text.h"
#include "engine/position.h"

namespace qv::engine {
namespace {

// Turns the job settings into printer command bytes: a command's text is built in a CommandText
// and appended to the sink, while the area block adds binary data of its own. Draw type, printer
// model and the area print flag decide which heads take part, and the two range functions give
// that answer for setup and for band data separately. Positions are worked out in tenths of a
// millimetre: paper sizes arrive in micrometres and are divided by 100, margins arrive in whole
// millimetres and are multiplied by 10.
struct HeadValues {
  LONG density, horizontal, vertical, ribbonType, takeup, supply;
};

HeadValues ValuesOfHead(const PaperRecord& paper, int head) {
  if (head == 0)
    return {paper.head1Density, paper.head1HorizontalAdjustment, paper.head1VerticalAdjustment,
            paper.head1RibbonType, paper.head1TakeupVoltage, paper.head1SupplyVoltage};
  return {paper.head2Density, paper.head2HorizontalAdjustment, paper.head2VerticalAdjustment,
          paper.head2RibbonType, paper.head2TakeupVoltage, paper.head2SupplyVoltage};
}

// Paper width beyond 108.0 mm is centred: half of the excess, tenths of a millimetre.
std::int64_t WideExcessTenths(std::int64_t paperWidthTenths) {
  // Paper 120.0 mm wide gives (1200 - 1080) / 2 = 60, which is 6.0 mm on each side.
  return paperWidthTenths > 1080 ? (paperWidthTenths - 1080) / 2 : 0;
}

bool Send(ByteSink& sink, CommandText& command) { return sink.append(command.end().view()); }
bool Send(ByteSink& sink, std::string_view text) {
  CommandText command;
  command.text(text);
  return Send(sink, command);
}

}  // namespace

bool IsSingleHead(const JobSettings& settings) { return ModelFromCode(settings.priv.model) == PrinterModel::OneHead; }

namespace {

// Heads of the job's draw type; a code outside the table uses both heads (and prints nothing).
bool OnlyHead1(LONG drawType) {
  const DrawType* t = FindDrawType(drawType);
  return t && !t->usesHead2();
}
bool OnlyHead2(LONG drawType) {
  const DrawType* t = FindDrawType(drawType);
  return t && !t->usesHead1();
}
// Scratch-card printing needs both heads; codes above the table count as two-head types.
bool TwoHeadDrawType(LONG drawType) {
  const DrawType* t = FindDrawType(drawType);
  return t ? t->usesBothHeads() : drawType >= kDrawTypeCount;
}

}  // namespace

HeadRange SetupHeadRange(const JobSettings& settings) {
  const LONG d = settings.priv.drawType;
  // The only head of a single-head model goes by number 1, so it takes the head 2 fields in
  // ValuesOfHead and sends the digit 1.
  if (IsSingleHead(settings)) return {1, 1};
  if (OnlyHead1(d)) return {0, 0};
  // With area printing on, a type that uses only head 2 still sets up head 0 as well, since
  // EmitAreaBlock addresses its block to head 0.
  if (!settings.priv.areaPrint && OnlyHead2(d)) return {1, 1};
  return {0, 1};
}

HeadRange SentHeadRange(const JobSettings& settings) {
  const LONG d = settings.priv.drawType;
  // A type that uses only head 1 gives {1, 0} on a single-head model: an empty range, so no plane
  // is sent.
  const int first = (IsSingleHead(settings) || OnlyHead2(d)) ? 1 : 0;
  const int last = OnlyHead1(d) ? 0 : 1;
  return {first, last};
}

std::int64_t BlockXOffsetTenths(const PaperRecord& paper) {
  const std::int64_t excess = WideExcessTenths(paper.width / 100);
  // On 120.0 mm paper the excess is 60, so a left margin of 10 mm leaves 100 - 60 = 40 and one of
  // 5 mm is held at 0.
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(paper.leftMargin) * 10 - excess);
}

bool EmitJobSetup(ByteSink& sink, const JobSettings& settings) {
  const PrivateSettings& p = settings.priv;
  const PaperRecord& paper = p.paper;
  const bool singleHead = IsSingleHead(settings);
  const LONG d = p.drawType;
  // Results are gathered with &=, which does not short-circuit: after a failed command the later
  // ones are still offered to the sink, and the return value tells whether all of them went
  // through.
  bool ok = true;

  if (!singleHead) ok &= Send(sink, TwoHeadDrawType(d) && p.scratch == 1 ? "\x1bRO;040,1,0,000" : "\x1bRO;040,0,0,000");
  ok &= Send(sink, "\x1bRO;040,0,1,000");
  if (OnlyHead1(d))
    ok &= Send(sink, "\x1bRO;020,0,0");
  else if (OnlyHead2(d) && !p.areaPrint)
    ok &= Send(sink, "\x1bRO;020,0,1");
  else
    ok &= Send(sink, "\x1bRO;020,1,0");

  const std::int64_t length = paper.length / 100, width = paper.width / 100;
  const std::int64_t top = static_cast<std::int64_t>(paper.topMargin) * 10;
  const std::int64_t bottom = static_cast<std::int64_t>(paper.bottomMargin) * 10;
  // Length, width and the length left between the margins: a sheet 100 mm long with margins of 2
  // mm at top and bottom sends 1000 and 960 for its lengths.
  CommandText size;
  size.text(
          "\x1b"
          "D")
      .digits4(length)
      .text(",")
      .digits4(width)
      .text(",")
      .digits4(length - (top + bottom));
  ok &= Send(sink, size);
  CommandText margins;
  margins.text("\x1bRO;014,").digits4(top).text(",").digits4(bottom);
  ok &= Send(sink, margins);
  CommandText adjust;
  adjust.text(
            "\x1b"
            "AX;")
      .signed3(paper.verticalAdjustment)
      .text(",+000,+00,+0000,")
      .signed3(paper.horizontalAdjustment);
  ok &= Send(sink, adjust);

  const HeadRange heads = SetupHeadRange(settings);
  for (int h = heads.first; h <= heads.last; ++h) {
    const HeadValues v = ValuesOfHead(paper, h);
    CommandText density;
    density.text(
               "\x1b"
               "AY;")
        .signed2(v.density)
        .text(",0,")
        .digit(h);
    ok &= Send(sink, density);
    if (!singleHead) {
      CommandText position;
      position.text(
                  "\x1b"
                  "AZ;")
          .digit(h)
          .text(",")
          .signed3(v.horizontal)
          .text(",")
          .signed3(v.vertical);
      ok &= Send(sink, position);
    }
    // A single head knows two ribbon codes, 1 and 2. The double remainder keeps a negative type in
    // range: -1 gives (-1 + 2) % 2 + 1 = 2. Two-head models send the type plus one without folding
    // it.
    const std::int64_t ribbon = singleHead ? ((v.ribbonType % 2) + 2) % 2 + 1 : static_cast<std::int64_t>(v.ribbonType) + 1;
    CommandText ribbonCode;
    ribbonCode.text("\x1bRM;").digit(ribbon).text(",+00+00").digit(h);
    ok &= Send(sink, ribbonCode);
    CommandText voltage;
    voltage.text("\x1bRM;9,").signed2(v.takeup).signed2(v.supply).digit(h);
    ok &= Send(sink, voltage);
  }

  CommandText whiteText;
  whiteText.text("\x1bRO;011,").digit(paper.whiteText).text("1");
  ok &= Send(sink, whiteText);
  CommandText quality;
  quality.text("\x1bRO;005,").digit(p.quality);
  ok &= Send(sink, quality);
  CommandText thinLines;
  thinLines.text("\x1bRO;025,").digit(paper.thinLineEmphasis());
  ok &= Send(sink, thinLines);
  ok &= EmitClear(sink);
  return ok;
}

bool EmitClear(ByteSink& sink) { return Send(sink,
                                             "\x1b"
                                             "C"); }

bool EmitIssue(ByteSink& sink, std::int64_t copies, std::int64_t ribbonSave, bool rotate180) {
  static constexpr int kRibbonSaveCode[4] = {3, 5, 4, 2};
  // A setting outside 0 to 3 gets the same code as setting 0, so the table is never read out of
  // bounds.
  const int code = ribbonSave >= 0 && ribbonSave <= 3 ? kRibbonSaveCode[ribbonSave] : kRibbonSaveCode[0];
  CommandText issue;
  // The rotation digit is inverted: 0 stands for rotate180 and 1 for the normal direction.
  issue.text("\x1bXS;I,").digits4(copies).text(",0000C2").digit(code).digit(rotate180 ? 0 : 1).text("0");
  return Send(sink, issue);
}

// The area holds left, top, right and bottom in whole millimetres. An area with nothing to print
// returns true without sending, so false means only that the sink failed.
bool EmitAreaBlock(ByteSink& sink, const JobSettings& settings, bool rotated) {
  const PrivateSettings& p = settings.priv;
  const std::int64_t paperWidthTenths = p.paper.width / 100;
  std::int64_t x0, x1, y0, y1;
  // Quarter turn: the vertical edges, counted from the far side of the paper, become X and the
  // horizontal ones become Y. On paper 100 mm wide the area {10, 20, 50, 40} covers X 60 to 80 and
  // Y 10 to 50.
  if (rotated) {
    const std::int64_t widthMm = paperWidthTenths / 10;
    x0 = widthMm - p.area[3];
    x1 = widthMm - p.area[1];
    y0 = p.area[0];
    y1 = p.area[2];
  } else {
    x0 = p.area[0];
    x1 = p.area[2];
    y0 = p.area[1];
    y1 = p.area[3];
  }
  // Y counts from the top margin. The start is held at 0 but the end is not, so that an area
  // wholly inside the margin shows as an end of 0 or less.
  y0 = std::max<std::int64_t>(0, y0 - p.paper.topMargin);
  y1 -= p.paper.topMargin;
  if (y1 <= 0) return true;
  x0 *= 10, x1 *= 10, y0 *= 10, y1 *= 10;
  const std::int64_t excess = WideExcessTenths(paperWidthTenths);
  x0 = std::max<std::int64_t>(0, x0 - excess);
  x1 -= excess;
  if (x1 <= 0) return true;

  // The edges move outward to multiples of 8 dots so that rows are whole bytes. X from 100 to 200
  // tenths is dots 236 to 472; the start drops to 232, so the width is 240.
  const std::int64_t dotX0 = TenthsToAreaDots(x0) / 8 * 8, dotY0 = TenthsToAreaDots(y0) / 8 * 8;
  std::int64_t width = (TenthsToAreaDots(x1) + 7) / 8 * 8 - dotX0;
  std::int64_t height = (TenthsToAreaDots(y1) + 7) / 8 * 8 - dotY0;
  if (width <= 0 || height <= 0) return true;  // an empty or inverted area prints nothing
  // The header holds four digits; a damaged area larger than any paper is cut to that.
  width = std::min<std::int64_t>(width, 9999);
  height = std::min<std::int64_t>(height, 9999);

  // Each row: runs of 126 bytes 0xFF; rows go in groups of one row and a repeat count.
  const std::int64_t runs = (width + 1003) / 1004;
  const std::int64_t groups = (height + 254) / 255;
  std::vector<std::uint8_t> data;
  data.reserve(static_cast<std::size_t>(groups * (runs * 2 + 2)));
  for (std::int64_t g = 0; g < groups; ++g) {
    // 0x83 is 1 - 126 as a byte, the same repeat code EncodeRow writes for 126 equal bytes.
    for (std::int64_t r = 0; r < runs; ++r) data.insert(data.end(), {0x83, 0xFF});
    const bool last = g == groups - 1;
    data.insert(data.end(), {0x7F, static_cast<std::uint8_t>(last && height % 255 != 0 ? height % 255 : 255)});
  }
  CommandText header;
  // The position goes out in tenths of a millimetre, the size in dots.
  header.text("\x1bSG0;").digits4(x0).text(",").digits4(y0).text(",").digits4(width).text(",").digits4(height).text(",A,");
  const std::size_t size = data.size();
  const std::uint8_t length[5] = {static_cast<std::uint8_t>(size / 1000 % 10), static_cast<std::uint8_t>(size / 100 % 10),
                                  static_cast<std::uint8_t>(size / 10 % 10), static_cast<std::uint8_t>(size % 10), ','};
  // The terminator is appended separately because it must follow the binary data; Send would end
  // the command right after its text.
  return sink.append(header.view()) && sink.append(length, sizeof length) && sink.append(data.data(), size) &&
         sink.append(kCommandEnd);
}

}  // namespace qv::engine
