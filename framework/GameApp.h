#pragma once
// The framework's application object: the launch context, the room, table and user records,
// and the virtual operations through which the framework reaches the game's own objects.
#include <windows.h>

#include <map>
#include <vector>

#include "framework/GameKeySettings.h"
#include "framework/GameRecords.h"
#include "framework/LaunchContext.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afx.h"

class CGameConnection;

class CGameApp : public CWinApp {
public:
    // The one application object of the process, or null.
    static CGameApp* GetCurrent();

    CGameApp(const char* gameCode, int defaultPort, int versionMajor, int versionMinor);
    ~CGameApp() override;
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    // --- Launch string ---
    // Fills the launch context from the process command line; without a launch string it
    // offers to start the hall and returns false.
    bool ParseLaunchString();
    // The same for a given command line.
    bool ParseLaunchText(const char* commandLine);
    // Starts a new instance with the launch string rebuilt from the current values.
    virtual void Relaunch();
    // Starts the hall program named in hbrn.ini.
    virtual void StartHall();
    // Starts the own program with "<own path> <text>" as its command line.
    virtual void RestartWithCommandLine(const char* text);

    int GetGameId() const { return m_launch.gameId; }
    const char* GetServerHost() const { return m_launch.serverHost; }
    int GetRoomId() const { return m_launch.roomId; }
    HWND GetHallWnd() const { return m_launch.hallWnd; }
    int GetUserId() const { return m_launch.userId; }
    int GetTableNo() const { return m_launch.tableNo; }
    int GetChairNo() const { return m_launch.chairNo; }
    BOOL IsLookerOn() const { return m_launch.isLookerOn; }
    BOOL IsRelaunched() const { return m_launch.isRelaunched; }
    const char* GetGameTitle() const { return m_launch.gameTitle; }
    int GetServerPort() const { return m_launch.serverPort; }
    uint32_t GetRoomOptions() const { return m_room.roomOptions; }
    uint32_t GetRoomFlags() const { return m_room.roomFlags; }
    int GetRoomParam() const { return m_room.roomParam; }
    void SetRoomOptions(uint32_t options) { m_room.roomOptions = options; }
    BOOL IsStandalone() const { return m_standalone; }
    int GetVersionMajor() const { return m_versionMajor; }
    int GetVersionMinor() const { return m_versionMinor; }
    const CString& GetGameCode() const { return m_gameCode; }

    // --- Settings ---
    // "<program dir><game code>.ini".
    CString GetGameIniPath() const;
    // The hall's settings file, "<hall dir>RariVero.ini" (its [PROXY] section).
    CString GetHallIniPath() const;
    // Reads the message key from the game's settings file; false with the reason in error.
    bool LoadKeys(CString& error);
    const GameKey& GetMessageKey() const { return m_messageKey; }
    bool IsMessageKeyLoaded() const { return m_messageKeyLoaded; }

    // --- Play state and the game's objects ---
    void SetPlayEnabled(BOOL enabled) { m_playEnabled = enabled; }
    BOOL IsPlayEnabled() const { return m_playEnabled; }
    // The game's table-state buffer of GAME_INFO_RECORD_SIZE bytes; none in the framework.
    virtual void* GetGameInfoRecord();
    // Written into the enter-game request.
    virtual int GetEnterOption();
    // The game's connection; none in the framework.
    virtual CGameConnection* GetConnection();
    // A player in a silver room whose flags allow the safe box.
    virtual BOOL IsSafeBoxEnabled();

    // Hooks of the requests into the panes and boxes that the frame window brings; until a
    // frame with those panes exists there is nobody to tell, and they do nothing.
    // The silver of the own user is below (above) the room's bounds (reply data of the code).
    virtual void PromptSilverTooLow(const uint8_t* data, int length);
    virtual void PromptSilverTooHigh(const uint8_t* data, int length);
    // The table pane's idle time-out: armed on entering as a player, stopped on a start.
    virtual void InitTableIdleTimeout();
    virtual void StopTableIdleTimer();
    // Appends a line with chat markup to the chat pane.
    virtual void AddChatLine(const char* text);

    // --- Records ---
    const RoomInfo& GetRoomInfo() const { return m_room; }
    const TableInfo& GetTableInfo() const { return m_table; }
    // The seat record of a chair 0..7, null for any other chair.
    UserRecord* GetSeatRecord(int chair);
    UserRecord* GetLookerOnRecord(int index);

    // Conversions.
    void WireToUserRecord(UserRecord& user, const WireUserRecord& wire) const;

    // Look-ups by user id, seats first, then looker-ons; id 0 never matches.
    UserRecord* FindUser(int userId);
    int GetUserChair(int userId);
    int GetUserPortraitId(int userId);
    CString GetUserName(int userId);
    CString GetUserDisplayName(int userId);
    int GetSeatUserId(int chair);
    CString GetSeatName(int chair);
    CString GetSeatDisplayName(int chair);
    BOOL IsMember(int userId);
    BOOL IsFriend(int userId);
    BOOL IsUnwelcome(int userId);
    BOOL IsAcquaintance(int userId);
    BOOL IsLookerUser(int userId);
    CString GetLevelName(int levelId) const;

    // Updates. Every body comes with its length; a body shorter than what it must hold is
    // ignored.
    bool ApplyStartData(const void* data, int length);
    virtual void ApplyUserList(const void* data, int length);
    virtual void ApplyRandomSeating(const void* data, int length);
    virtual void ApplyTableChange(const void* data, int length);
    virtual void ApplySeatNames(const void* data, int length);
    virtual void ApplyRecharge(const void* data, int length);
    virtual void ApplyMoneyUpdate(const void* data, int length);
    virtual void AddSeatScore(const void* data, int length);
    virtual bool ApplyClothingChange(const void* data, int length);
    virtual bool ApplyMembershipChange(const void* data, int length);

    // Portraits: one index per portrait number in both lists (32 x 32 and 16 x 16).
    CString GetPortraitDir() const;
    void LoadPortrait(int portraitId);
    int GetPortraitIndex(int portraitId) const;
    void LoadSeatPortraits();
    CImageList* GetPortraitList(bool large) { return large ? &m_portraits32 : &m_portraits16; }

    void ClearRoomList(int mode);
    void AddRoomEntry(const RoomEntry& entry);
    const std::vector<RoomEntry>& GetRoomList() const { return m_roomList; }
    int GetRoomListMode() const { return m_roomListMode; }

protected:
    // The question asked when the program was not started by the hall; true for Yes.
    virtual bool AskStartHall();

private:
    void ApplyMoneyNotice(const void* data, int length, int chairOffset);
    // The own table number and the table's player count of a new seat list; every seat empty.
    void MoveToTable(int32_t tableNo, int playerCount);
    // Shared by the look-ups by user id and by chair; empty for no record.
    static CString Name(const UserRecord* user);
    static CString DisplayName(const UserRecord* user);

    CString m_gameCode;
    int m_defaultPort;
    int m_versionMajor;
    int m_versionMinor;
    BOOL m_standalone = FALSE;  // never set in this client
    BOOL m_playEnabled = FALSE;
    GameKey m_messageKey;
    bool m_messageKeyLoaded = false;

    LaunchContext m_launch;
    RoomInfo m_room = {};
    TableInfo m_table = {};
    UserRecord m_seats[MAX_SEATS] = {};
    UserRecord m_lookerOns[MAX_LOOKER_ONS] = {};
    std::map<int, CString> m_levelNames;
    CImageList m_portraits32;
    CImageList m_portraits16;
    std::map<int, int> m_portraitIndex;
    std::vector<RoomEntry> m_roomList;
    int m_roomListMode = 0;
};
