// qv620: printer administration, papers, settings and printing from the command line.
#include "cli/command_line.h"

int main(int argc, char** argv) { return qv::cli::Run(argc, argv); }
