// qv620 image: the header and objects of a label image file, as text or JSON. The file is read
// as the editor reads it, without looking for its paper or its bitmap files.
#include "cli/image_command.h"

#include <charconv>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "cli/arguments.h"
#include "cli/exit_status.h"
#include "cli/file_problem.h"
#include "cli/json_writer.h"
#include "cli/one_line_text.h"
#include "cli/usage.h"
#include "platform/codepage/codepage.h"
#include "label/image_texts.h"
#include "label/lim_file.h"
#include "label/lim_io.h"

namespace qv::cli {
namespace {

using image::DrawingObject;
using image::LimFile;
using image::ObjectKind;
using image::ObjectRecord;
using image::Rect;

// The name is looked up by the kind's number, so the table must keep the order of ObjectKind.
// IsObjectKind is asked first: a value it rejects gives "unknown" and never indexes the table.
const char* KindName(ObjectKind kind) {
  static const char* const kNames[] = {"", "image", "line", "rectangle", "round_rectangle", "ellipse", "text"};
  return image::IsObjectKind(kind) ? kNames[static_cast<int>(kind)] : "unknown";
}

// The style is unsigned, so one upper bound is enough. The table needs an entry for each value up
// to kPenNone, in the order of the style numbers.
const char* PenStyleName(std::uint32_t style) {
  static const char* const kNames[] = {"solid", "dash", "dot", "dash_dot", "dash_dot_dot", "none"};
  return style <= image::kPenNone ? kNames[style] : "unknown";
}

// Takes the value as the file holds it: a negative or large number falls to the default, so no
// range check is needed before the call.
const char* CornerMarkName(std::int32_t value) {
  switch (value) {
    case 0: return "off";
    case 1: return "crosses";
    case 2: return "edge_rectangle";
    default: return "unknown";
  }
}

// Goes by way of UTF-16, as the code page functions convert to and from wide text. Both listings
// pass the file's strings through here, so their output is UTF-8.
std::string Utf8(const std::string& ansi) { return WideToUtf8(AnsiToWide(ansi)); }

// Without a precision, to_chars gives the shortest text that reads back as the same float,
// whatever the locale: 0.1f gives "0.1", not 0.100000001. It writes no terminating zero, so the
// string is built up to result.ptr.
std::string Decimal(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The mask drops the top byte, which keeps the text at six digits: 0x010000FF gives "0x0000FF".
std::string Colour(std::uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour & 0xffffff));
  return text;
}

std::string RectText(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Writes the header lines, then one line per object with tabs between its parts. Strings from the
// file go through OneLine so that a line break in a label text does not split an object's line.
// Which parts follow the view rectangle depends on the kind, so a reader must go by the word that
// starts each part, not by its column.
void WriteText(const LimFile& file, std::ostream& out) {
  out << "version\t" << (file.version == 11 ? "1.1" : "1.0") << '\n';
  out << "paper\t\"" << OneLine(Utf8(file.paperNameText()), true) << "\"\t" << file.paperWidth << " x " << file.paperLength
      << " um\n";
  // The number follows the word in brackets, so a value other than 1 or 2 can still be read beside
  // "unknown".
  out << "orientation\t" << (file.orientation == 2 ? "landscape" : file.orientation == 1 ? "portrait"
                                                                                         : "unknown")
      << " (" << file.orientation << ")\n";
  out << "corner_marks\t" << CornerMarkName(file.cornerMarkValue);
  for (float dimension : file.cornerDimensions) out << ' ' << Decimal(dimension);
  out << " mm\n";
  out << "objects\t" << file.objects.size() << '\n';
  for (std::size_t i = 0; i < file.objects.size(); ++i) {
    const DrawingObject& object = file.objects[i];
    const ObjectRecord& r = object.record;
    const ObjectKind kind = r.kind();
    out << i << '\t' << KindName(kind) << "\tposition " << RectText(r.position()) << "\tview " << RectText(r.viewRect());
    if (image::HasPen(kind)) {
      out << "\tpen " << PenStyleName(r.pen().style) << ' ' << Decimal(r.penWidth()) << "mm " << Colour(r.pen().colour);
    }
    if (kind == ObjectKind::Line) {
      // What flag() means depends on the kind: for a line it is the direction, for a kind with a
      // fill it tells whether the fill is drawn.
      out << (r.flag() == 1 ? "\ttop-right to bottom-left" : "\ttop-left to bottom-right");
    }
    if (image::HasFill(kind)) out << (r.flag() != 0 ? "\tfilled " + Colour(r.brush().colour) : std::string("\ttransparent"));
    if (kind == ObjectKind::RoundRectangle) {
      out << "\tcorner " << r.cornerWidth() << 'x' << r.cornerHeight() << "mm";
    }
    if (kind == ObjectKind::Text) {
      const image::Font font = r.font();
      out << "\tfont \"" << OneLine(Utf8(font.face()), true) << "\" " << font.height << "pt weight " << font.weight
          << (font.italic ? " italic" : "") << (font.underline ? " underline" : "") << (font.strikeOut ? " strikeout" : "")
          << "\tcolour " << Colour(r.textColour()) << "\ttext \"" << OneLine(Utf8(object.text), true) << '"';
    }
    if (kind == ObjectKind::Image) out << "\tbitmap \"" << OneLine(Utf8(r.bitmapPath()), true) << '"';
    out << '\n';
  }
}

// The order left, top, right, bottom is the one RectText uses, so both listings give the same four
// numbers in the same places.
void WriteRect(JsonWriter& json, const char* name, const Rect& r) {
  json.key(name);
  json.beginArray();
  for (std::int32_t v : {r.left, r.top, r.right, r.bottom}) json.number(v);
  json.endArray();
}

// Gives the same header and objects as WriteText, but leaves some values as raw numbers where the
// text has words. Each key must be followed by exactly one value, and each begin call needs its
// end call on every path; a new optional part should therefore open and close inside its own
// condition, as the pen and font do.
void WriteJson(const LimFile& file, std::ostream& out) {
  JsonWriter json(out);
  json.beginObject();
  json.key("version");
  json.string(file.version == 11 ? "1.1" : "1.0");
  json.key("paper");
  json.beginObject();
  json.key("name");
  json.string(Utf8(file.paperNameText()));
  json.key("width");
  json.number(file.paperWidth);
  json.key("length");
  json.number(file.paperLength);
  json.endObject();
  json.key("orientation");
  // The number alone, without the words of the text listing: 1 is portrait and 2 is landscape.
  json.number(file.orientation);
  json.key("corner_marks");
  json.beginObject();
  json.key("value");
  json.number(file.cornerMarkValue);
  json.key("method");
  json.string(CornerMarkName(file.cornerMarkValue));
  // The names run parallel to cornerDimensions, and the loop is bounded by that array, not by this
  // table: another dimension there needs another name here.
  static const char* const kDimensionNames[] = {"horizontal_width", "vertical_width", "horizontal_distance",
                                                "vertical_distance", "horizontal_length", "vertical_length"};
  for (std::size_t i = 0; i < file.cornerDimensions.size(); ++i) {
    json.key(kDimensionNames[i]);
    json.decimal(file.cornerDimensions[i]);
  }
  json.endObject();
  json.key("objects");
  json.beginArray();
  for (const DrawingObject& object : file.objects) {
    const ObjectRecord& r = object.record;
    const ObjectKind kind = r.kind();
    json.beginObject();
    json.key("kind");
    json.string(KindName(kind));
    WriteRect(json, "position", r.position());
    WriteRect(json, "view", r.viewRect());
    if (image::HasPen(kind)) {
      json.key("pen");
      json.beginObject();
      json.key("style");
      json.string(PenStyleName(r.pen().style));
      json.key("width");
      json.decimal(r.penWidth());
      json.key("colour");
      json.string(Colour(r.pen().colour));
      json.endObject();
    }
    if (kind == ObjectKind::Line) {
      json.key("direction");
      // The raw flag: 1 runs from top right to bottom left, and WriteText shows any other value as
      // top left to bottom right.
      json.number(r.flag());
    }
    if (image::HasFill(kind)) {
      json.key("filled");
      json.boolean(r.flag() != 0);
      // The brush colour is written even when "filled" is false; the text listing then says only
      // "transparent".
      json.key("brush");
      json.string(Colour(r.brush().colour));
    }
    if (kind == ObjectKind::RoundRectangle) {
      json.key("corner");
      json.beginArray();
      json.number(r.cornerWidth());
      json.number(r.cornerHeight());
      json.endArray();
    }
    if (kind == ObjectKind::Text) {
      const image::Font font = r.font();
      json.key("font");
      json.beginObject();
      json.key("face");
      json.string(Utf8(font.face()));
      json.key("size");
      json.number(font.height);
      json.key("weight");
      json.number(font.weight);
      json.key("italic");
      json.boolean(font.italic != 0);
      json.key("underline");
      json.boolean(font.underline != 0);
      json.key("strike_out");
      json.boolean(font.strikeOut != 0);
      json.key("char_set");
      json.number(font.charSet);
      json.endObject();
      json.key("colour");
      json.string(Colour(r.textColour()));
      json.key("text");
      json.string(Utf8(object.text));
    }
    if (kind == ObjectKind::Image) {
      json.key("bitmap");
      json.string(Utf8(r.bitmapPath()));
    }
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

}  // namespace

int ImageCommand(CommandContext& context) {
  // The braces are filled by position: switches, options, command name. This command has one
  // switch and no options.
  const auto parsed = ParseArguments(context.args, {{"--json"}, {}, "image"}, context.err);
  if (!parsed) return kExitUsage;
  if (parsed->words.size() != 1) {
    return UsageError(context.err, "image", "image needs one label image file");
  }
  const std::string& path = parsed->words[0];
  bool tooLarge = false;
  // A missing result has two causes, and tooLarge tells them apart for the message.
  const auto bytes = image::ReadLimBytes(path, &tooLarge);
  if (!bytes) {
    if (tooLarge) {
      context.err << "qv620: " << path << ": larger than any label image file\n";
    } else {
      // ReadProblem looks at the path again after the failed read. When it finds no reason it
      // returns an empty text, and the message ends at the path.
      context.err << "qv620: cannot read " << path << ReadProblem(path) << '\n';
    }
    return kExitFailure;
  }
  // Both bad statuses must be turned away before read.file is used; each has its own message, but
  // the exit status is the same.
  const image::LimReadResult read = image::DecodeLimFile(*bytes);
  if (read.status == image::LimStatus::Unusable) {
    context.err << "qv620: " << path << ": " << image::ImageString(image::kStrFileUnusable) << " (not a label image file)\n";
    return kExitFailure;
  }
  if (read.status == image::LimStatus::Damaged) {
    context.err << "qv620: " << path << ": the label image file is damaged (its objects do not fit the file)\n";
    return kExitFailure;
  }
  // The listing is built in memory and handed over in one piece, so an exception while it is being
  // formatted leaves nothing half written in context.out.
  std::ostringstream listing;
  if (parsed->has("--json")) {
    WriteJson(read.file, listing);
  } else {
    WriteText(read.file, listing);
  }
  context.out << listing.str();
  return kExitSuccess;
}

}  // namespace qv::cli
