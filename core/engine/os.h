// os.h: the few operating system services the game needs. One side per system:
// os_linux.cpp (dlopen, dlsym, a message box through SDL where a display exists),
// os_windows.cpp (LoadLibraryA, GetProcAddress, MessageBoxA) and os_web.cpp (the
// browser: dlopen and dlsym on a WebAssembly module, a message on the page).
#pragma once

// Loads a shared library by path; null on failure. Called by LoadEngine.
void* OsLoadLibrary(const char* path);
// Why the last OsLoadLibrary failed, naming the file; empty after a success.
const char* OsLoadError();
// Looks up an exported procedure by name; null when absent. Called by LoadEngine.
void* OsFindProcedure(void* library, const char* name);
// A modal error box with an OK button and the error icon, no owner window. The
// same text, and the detail when there is one (only there, the box keeps its
// text), goes to standard error first, so the record is there even while the
// box waits. A TERM or INT signal while the box is open ends the program at
// once. Called by LoadEngine and FatalError.
void OsErrorBox(const char* text, const char* caption, const char* detail = nullptr);
// Makes the folder of the running executable the working folder, as a
// double-click does, so that the relative data paths hold. Called by main.
void OsEnterExecutableFolder();
// Gives the engine's log and the error texts a place where the player finds
// them when the program has no standard error (on Windows a GUI program
// started from the desktop): the file valdrin.log in the executable's folder,
// or in the temporary folder where that cannot be written, made new at each
// start. Where standard error exists it stays the log. Called by main after
// OsEnterExecutableFolder.
void OsStartLog();
