// Page geometry of a job (form description, quarter turn of landscape) and the device
// capabilities reported to the graphics engine.
#pragma once

#include "engine/device_instance.h"

namespace qv::engine {

// The form of a paper record: names, imageable area and page size in micrometres, turned a
// quarter for landscape.
FormDescription MakeForm(const PaperRecord& paper, int paperIndex, bool rotated);

// Printable width and height in pixels at the resolution.
LONG PageWidthPixels(const FormDescription& form, LONG resolution);
LONG PageHeightPixels(const FormDescription& form, LONG resolution);

void FillGdiInfo(GDIINFO& info, const FormDescription& form, LONG resolution, LONG logicalResolution);
void FillDevInfo(DEVINFO& info, LONG resolution, HPALETTE palette);

}  // namespace qv::engine
