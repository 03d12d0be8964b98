// The CUPS raster filter rastertoqv620: CUPS raster pages in, the printer's command stream out,
// through the same rendering engine and print-job layer as qv620 print.
#pragma once

namespace qv::cups {

// Runs the filter as CUPS runs it: argv is "job user title copies options [file]", the PPD
// and the device URI come from the environment, the raster from the file or standard input,
// the stream goes to standard output and the messages to standard error. Returns the exit
// status: 0 for a printed (or cancelled) job, 1 for a failure.
int RunRasterFilter(int argc, char** argv);

}  // namespace qv::cups
