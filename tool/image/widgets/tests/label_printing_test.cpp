// Printing the label through the printer's engine, and the preview of what it prints.
#include <gtest/gtest.h>
