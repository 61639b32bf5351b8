/*
 * Reads an enciphered list of host names and decides whether a host is covered by it. The readers
 * take the file record by record, decipher each one separately and append its lower-case text to
 * the caller's list. IsHostInDomainList then works on that list alone, so it must be filled first.
 */
#include "framework/DomainList.h"

#include <cstring>
#include <vector>

#include "net/PvkCipher.h"
#include "net/PvkCodecTypes.h"

namespace {
bool Listed(const CStringList& hosts, const char* host)
{
    for (POSITION pos = hosts.GetHeadPosition(); pos;) {
        if (hosts.GetNext(pos) == host) return true;
    }
    return false;
}
}  // namespace

int ReadDomainList(const char* path, const GameKey& key, CStringList& hosts)
{
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // The count includes what the caller's list held before, here and on every other return.
    if (file == INVALID_HANDLE_VALUE) return static_cast<int>(hosts.GetCount());
    uint8_t record[DOMAIN_RECORD_SIZE];
    // The cipher reports how much it may write; the buffer holds all of it and one NUL more.
    CPvkCipher sizing;
    uint32_t outLength = 0;
    // Called without an output buffer, only to learn the length for the allocation below.
    sizing.Transform(key.bytes, GAME_KEY_SIZE * 8, record, DOMAIN_RECORD_SIZE, nullptr, &outLength,
                     PVK_CIPHER_AES | PVK_DECODE);
    std::vector<uint8_t> plain(outLength + 1);
    DWORD read = 0;
    while (ReadFile(file, record, DOMAIN_RECORD_SIZE, &read, nullptr) && read == DOMAIN_RECORD_SIZE) {
        // Clears the previous record's text, so nothing of a longer host remains behind a shorter
        // one.
        std::fill(plain.begin(), plain.end(), 0);
        CPvkCipher cipher;
        uint32_t length = 0;
        if (!cipher.Transform(key.bytes, GAME_KEY_SIZE * 8, record, DOMAIN_RECORD_SIZE, plain.data(), &length,
                              PVK_CIPHER_AES | PVK_DECODE))
            break;
        // The host is the text before the first NUL, never more than the record's own bytes.
        const void* nul = std::memchr(plain.data(), 0, DOMAIN_RECORD_SIZE);
        // A record without a NUL gives a host of the full 64 bytes.
        const int size = nul ? static_cast<int>(static_cast<const uint8_t*>(nul) - plain.data()) : DOMAIN_RECORD_SIZE;
        CString host(reinterpret_cast<const char*>(plain.data()), size);
        // Listed compares exactly, so the case has to be settled here.
        host.MakeLower();
        hosts.AddTail(host);
    }
    SecureZeroMemory(plain.data(), plain.size());
    CloseHandle(file);
    return static_cast<int>(hosts.GetCount());
}

int ReadDomainListWithSettings(const char* path, const char* iniPath, CStringList& hosts)
{
    GameKey key;
    CString error;
    if (!LoadKeySetting(iniPath, KEY_DOMAIN_LIST, key, error)) return static_cast<int>(hosts.GetCount());
    const int count = ReadDomainList(path, key, hosts);
    // The key is needed only for this one read and is wiped from the stack afterwards.
    SecureZeroMemory(key.bytes, sizeof key.bytes);
    return count;
}

// Tries up to three forms, longest first. For "a.b.example.com" these are the host itself,
// "b.example.com" and "example.com". A host without a dot can match only as a whole.
bool IsHostInDomainList(const char* host, const CStringList& hosts)
{
    if (!host || !*host || hosts.IsEmpty()) return false;
    if (Listed(hosts, host)) return true;
    const char* firstDot = std::strchr(host, '.');
    if (!firstDot) return false;
    if (Listed(hosts, firstDot + 1)) return true;
    // The last two labels, when there are at least three.
    const char* last = std::strrchr(host, '.');
    const char* secondLast = nullptr;
    // Stops before the last dot, so a host with a single dot leaves secondLast null and has no
    // third form.
    for (const char* c = host; c < last; ++c) {
        if (*c == '.') secondLast = c;
    }
    return secondLast && Listed(hosts, secondLast + 1);
}
