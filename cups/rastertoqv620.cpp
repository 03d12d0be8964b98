// rastertoqv620: the CUPS filter program.
#include "cups/raster_filter.h"

int main(int argc, char** argv) { return qv::cups::RunRasterFilter(argc, argv); }
