/*
 * Starts the program with no start-up hook and returns its exit code.
 */
#include "app/Program.h"

int main(int argc, char* argv[]) {
    return plotvane::runProgram(argc, argv);
}
