/* Stand-in R.dll for the smoke test: it exports the names of the R.def that
   build.sh derives from the objects, so that the Windows loader can resolve
   Tarnwick.dll's imports on a machine with no R. The smoke test calls no
   R-facing entry point, so no function here may ever run: each one stops
   the process with a message. The data symbols are plain null dummies.
   r_symbols.h is generated from that R.def by build.sh: one
   R_FUNCTION(name) or R_DATA(name) line per export. */
#include <stdio.h>
#include <stdlib.h>

#define STUB_CALLED_STATUS 70

static void stub_called(const char *name)
{
    fprintf(stderr, "stub R.dll: %s() was called, but this stand-in holds no R\n", name);
    fflush(stderr);
    _exit(STUB_CALLED_STATUS);
}

#define R_FUNCTION(name) void name(void) { stub_called(#name); }
#define R_DATA(name) void *name = NULL;
#include "r_symbols.h"
