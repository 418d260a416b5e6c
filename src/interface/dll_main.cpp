// The DLL entry hook: the library does nothing when it is loaded or unloaded.
#ifdef _WIN32
#  include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
