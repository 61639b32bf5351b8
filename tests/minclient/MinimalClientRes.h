#pragma once
// Resource ids of the minimal test client (MinimalClient.rc).
#define IDD_MIN_CHAT 3101
#define IDC_MIN_CHAT_LOG 1005
#define IDD_MIN_PLAYERS 3102
