#pragma once
// Functions of the system's libraries that the client calls only now and then (the colour chooser,
// the shell's open, the adapter list, the internet session): looked up on their first call, so
// that starting the client neither loads those libraries nor the ones they bring in. A library,
// once loaded, stays.
#include <windows.h>

#include <string>

// The function, or null when the system has no such library or function. Only the system folder
// is searched: a file of that name beside the program or in the current folder is never loaded.
template <typename Fn>
Fn GetSystemFunction(const char* library, const char* name)
{
    char folder[MAX_PATH] = "";
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const HMODULE module = LoadLibraryA((std::string(folder) + "\\" + library).c_str());
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
