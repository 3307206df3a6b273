// Linked into the game and the GL test programs only in AddressSanitizer builds. The GL driver
// unloads libraries of its own when it shuts down; LeakSanitizer then no longer sees their
// globals, and the blocks those pointed to look leaked (two of 56 bytes, with no usable stack).
// Keeping every library loaded until the process ends leaves real leaks, ours, as the only ones
// reported.
extern "C" int dlclose(void*) { return 0; }
