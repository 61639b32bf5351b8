#include "TestSettings.h"

std::string ScratchIniPath(const char* name)
{
    char directory[MAX_PATH] = "";
    GetTempPathA(sizeof directory, directory);
    std::string path = std::string(directory) + "zelk-framework-" + name + ".ini";
    DeleteFileA(path.c_str());
    return path;
}

std::string BinDir()
{
    char path[MAX_PATH];
    std::string dir(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    dir = dir.substr(0, dir.find_last_of('\\'));
    return dir.substr(0, dir.find_last_of('\\') + 1) + "bin\\";
}
