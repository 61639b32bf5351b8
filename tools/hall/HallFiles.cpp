/*
 * Prepares a hall folder on disk: creates the directories, writes the settings, copies the built
 * files in, and finally derives the emoticon tooltips from the pictures just copied. The order
 * matters, since copying needs its target folders and the tooltips need the copied pictures. The
 * first failure ends the work with a message in error, and what was written before it stays.
 */
#include "tools/hall/HallFiles.h"

#include <windows.h>

#include <cstdlib>

#include "net/PvkProxySocket.h"
#include "net/PvkUtil.h"

namespace {

bool WriteSetting(const char* section, const char* key, const std::string& value, const std::string& path,
                  std::string& error)
{
    if (WritePrivateProfileStringA(section, key, value.c_str(), path.c_str())) return true;
    error = "cannot write " + path;
    return false;
}

// Copies every file of the built folder "<hall program dir>share\<part>" into the hall's
// folder; a folder that was not built is skipped.
bool CopyShareFolder(const std::string& part, const std::string& target, std::string& error)
{
    char programDir[PVK_PATH_MAX_OUT] = "";
    // The folder is joined to "share" without a separator, so it has to end in a backslash.
    PvkGetModuleDir(programDir);
    const std::string source = std::string(programDir) + "share\\" + part + "\\";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((source + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    bool ok = true;
    do {
        // In a do-while, continue goes on to the loop condition, so the search still advances past
        // "." and "..".
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // FALSE lets the copy replace a file left by an earlier run.
        if (!CopyFileA((source + found.cFileName).c_str(), (target + found.cFileName).c_str(), FALSE)) {
            error = "cannot copy " + source + found.cFileName;
            ok = false;
        }
    } while (ok && FindNextFileA(search, &found));
    FindClose(search);
    return ok;
}

}  // namespace

bool WriteHallFiles(const HallOptions& options, std::string& error)
{
    const std::string dir = options.dir + "\\";
    for (const char* folder : {"Share", "Share\\Image", "Share\\Image\\portrait", "Share\\Image\\face", "Share\\advert"}) {
        const std::string path = dir + folder;
        // CreateDirectoryA makes one level only, hence parents come before children in the list; a
        // folder that already exists is accepted, so the same hall folder can be used again.
        if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            error = "cannot create " + path;
            return false;
        }
    }
    char system[MAX_PATH] = "";
    GetSystemDirectoryA(system, sizeof system);
    if (!WriteSetting("SYSTEM", "ExePath", dir + "RariVero.exe", std::string(system) + "\\hbrn.ini", error)) return false;

    const std::string settings = dir + "RariVero.ini";
    const bool proxy = !options.proxyHost.empty();
    if (!WriteSetting("PROXY", "Need", proxy ? "1" : "0", settings, error)) return false;
    // Without a proxy only Need is written, and any Sock, Host or Port already in the file stays
    // as it was.
    if (proxy && !(WriteSetting("PROXY", "Sock", std::to_string(PROXY_TYPE_SOCKS5), settings, error) &&
                   WriteSetting("PROXY", "Host", options.proxyHost, settings, error) &&
                   WriteSetting("PROXY", "Port", std::to_string(options.proxyPort), settings, error))) {
        return false;
    }
    const std::string faces = dir + "Share\\Image\\face\\";
    // The platform's own files of the hall's folder (the card-image library), then its pictures.
    if (!CopyShareFolder("hall", dir, error) || !CopyShareFolder("portrait", dir + "Share\\Image\\portrait\\", error) ||
        !CopyShareFolder("face", faces, error)) {
        return false;
    }
    // A tooltip for each emoticon, by its number.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((faces + "*.bmp").c_str(), &found);
    // No pictures means no tooltips to write, which counts as success.
    if (search == INVALID_HANDLE_VALUE) return true;
    bool ok = true;
    do {
        // atoi stops at the first non-digit: "12.bmp" gives key "12", and "007.bmp" gives "7".
        const std::string number = std::to_string(std::atoi(found.cFileName));
        ok = WriteSetting("Remark", number.c_str(), "表情" + number, faces + "face.ini", error);
    } while (ok && FindNextFileA(search, &found));
    FindClose(search);
    return ok;
}
