// The quarl command: see app/front_end.h.
#include "app/front_end.h"

int main(int argc, char** argv) { return quarl::app::RunFromCommandLine(argc, argv); }
