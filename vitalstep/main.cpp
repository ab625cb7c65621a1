/*
 * Entry point: passes the arguments to RunVitalstep and returns its result.
 */
#include "vitalstep/Startup.h"

int main(int argc, char** argv) {
    return RunVitalstep(argc, argv);
}
