#include "TestSettings.h"

std::string ScratchIniPath(const char* name)
{
    char directory[MAX_PATH] = "";
    GetTempPathA(sizeof directory, directory);
    std::string path = std::string(directory) + "zelk-framework-" + name + ".ini";
    DeleteFileA(path.c_str());
    return path;
}
