#pragma once
// Runs a program of the machine itself, outside Wine (the QR decoder), from a test under Wine.
// Wine starts a Unix program named by its Unix path but hands back no process to wait on, so a
// shell writes the program's output and then its exit status to a file that appears whole
// once the program is done; the caller waits for that file.
#include <windows.h>

#include <string>

// The Unix path of a Windows path; empty when Wine cannot tell it.
std::string UnixPath(const std::string& windowsPath);

struct HostCommandResult {
    bool done = false;  // the command ran to its end within the time
    int status = -1;    // its exit status
    std::string output; // what it wrote to its standard output
    std::string errors; // and to its standard error
};

// Runs the shell command (no double quotes in it) and waits at most timeoutMs for its end. Its
// output goes to outputPath, a file of the test's own folder given by its Windows path, and its
// errors beside it (outputPath.err).
HostCommandResult RunHostCommand(const std::string& command, const std::string& outputPath, DWORD timeoutMs);
