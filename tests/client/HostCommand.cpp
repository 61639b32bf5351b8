// A command of the machine outside Wine, run through the shell, its output read from a file.
#include "tests/client/HostCommand.h"

#include "tests/mfc/TestPump.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Runs the command by turning paths into Unix form, starting a shell through CreateProcess and
// polling for the output file, which is then split at this mark. The mark must match what the
// shell line's printf writes. Each early return leaves done false.
constexpr char kStatusMark[] = "\nexit ";

}  // namespace

std::string UnixPath(const std::string& windowsPath)
{
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    // Only Wine exports this function; elsewhere the path comes back empty.
    if (!toUnix) return "";
    wchar_t wide[MAX_PATH] = L"";
    if (!MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH)) return "";
    char* unix = toUnix(wide);
    if (!unix) return "";
    std::string path = unix;
    // The string is Wine's allocation on the process heap, freed once copied.
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

HostCommandResult RunHostCommand(const std::string& command, const std::string& outputPath, DWORD timeoutMs)
{
    HostCommandResult result;
    // A file left from an earlier run would end the wait at once with old output.
    DeleteFileA(outputPath.c_str());
    // The folder exists; the file does not yet, so its folder's Unix path names it.
    const size_t slash = outputPath.find_last_of('\\');
    const std::string folder = UnixPath(outputPath.substr(0, slash));
    // A double quote would close the shell's quoted argument early.
    if (folder.empty() || command.find('"') != std::string::npos) return result;
    const std::string out = folder + "/" + outputPath.substr(slash + 1), part = out + ".part", errors = out + ".err";
    // The status is taken before printf replaces it, and the rename comes last so that the awaited
    // name never shows a half-written file.
    std::string line = "/bin/sh -c \"(" + command + ") > '" + part + "' 2> '" + errors +
                       "'; status=$?; printf '\\nexit %d\\n' $status >> '" + part + "'; mv '" + part + "' '" + out + "'\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return result;
    }
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);
    // A timeout ends only the waiting; the command may run on.
    if (!PumpUntil([&] { return GetFileAttributesA(outputPath.c_str()) != INVALID_FILE_ATTRIBUTES; }, timeoutMs)) {
        return result;
    }
    std::ifstream file(outputPath, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The last mark is the shell's, even if the output holds the same text.
    const size_t mark = text.rfind(kStatusMark);
    if (mark == std::string::npos) return result;
    result.done = true;
    // sizeof counts the terminator, hence the minus 1: in "abc\nexit 0\n" the mark is at 3, the
    // status at 9 and the output is "abc".
    result.status = std::atoi(text.c_str() + mark + sizeof kStatusMark - 1);
    result.output = text.substr(0, mark);
    std::ifstream errorFile(outputPath + ".err", std::ios::binary);
    result.errors.assign(std::istreambuf_iterator<char>(errorFile), std::istreambuf_iterator<char>());
    return result;
}
