/*
 * Prompts, then discards input up to a newline; EOF also ends the wait, or it would loop forever.
 */
#include "core/Console.h"

#include "core/Log.h"

#include <cstdio>
#include <unistd.h>

namespace core {

void waitForKeyIfInteractive()
{
    if (!isatty(STDIN_FILENO))
        return;
    printLine("Press Enter to continue...");
    for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
    }
}

} // namespace core
