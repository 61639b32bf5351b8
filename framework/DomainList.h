#pragma once
// The hall's allowed-domain list and the one host rule that both the web panes and the signing
// of addresses follow. The list file holds records of 64 bytes, each an AES-128-ECB enciphered,
// NUL-terminated host name under [KEYS] DomainListKey of the game's settings; the client only
// reads it, and reads it again for every question (the hall may rewrite it at any time).
#include "framework/GameKeySettings.h"
#include "platform/mfc/CList.h"

constexpr int DOMAIN_RECORD_SIZE = 64;

// Appends the hosts of the list file (lower case) to hosts and returns how many it holds then;
// a file that cannot be read adds none, a short last record is ignored.
int ReadDomainList(const char* path, const GameKey& key, CStringList& hosts);
// The same with the key of the game's settings file at iniPath; none without a valid key.
int ReadDomainListWithSettings(const char* path, const char* iniPath, CStringList& hosts);
// Whether a host (lower case, as GetAddressHost gives it) is allowed by the list: the host
// itself, the host without its first label, or its last two labels is listed.
bool IsHostInDomainList(const char* host, const CStringList& hosts);
