// Picture readers that are told the format when a file's name and first bytes agree on it.
#pragma once

#include <QImageReader>

namespace qv::graphics {

// Sets the reader's format to its file's suffix when the file starts with that format's
// signature (PNG, BMP, JPEG) and stops it probing other formats by content. Probing loads
// every image plugin installed (SVG, GIF, ICO ...), none of which would take such a file, so the
// handler read with is the one probing finds. Any other file is left to probing as before.
void TellAgreedFormat(QImageReader& reader);

}  // namespace qv::graphics
