#pragma once
// The framework's application object: the launch context, the room, table and user records,
// and the virtual operations through which the framework reaches the game's own objects.
#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "framework/GameKeySettings.h"
#include "framework/LaunchContext.h"
#include "framework/RecordFields.h"
#include "net/PvkLock.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afx.h"
#include "rules/protocol/HallLink.h"

class CGameCommThread;
class CGameConnection;
class CGameNotifyHandler;
class CGameSkinManager;

class CGameApp : public CWinApp {
public:
    // The one application object of the process, or null.
    static CGameApp* GetCurrent();

    CGameApp(const char* gameCode, int defaultPort, int versionMajor, int versionMinor);
    ~CGameApp() override;
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    // --- Start-up and shutdown ---
    static constexpr DWORD LOG_FLAGS = 0xA001D;
    static constexpr DWORD START_FAILURE_PAUSE_MS = 3000;
    static constexpr DWORD COMM_THREAD_STOP_MS = 1000;
    static constexpr DWORD COMM_THREAD_READY_MS = 5000;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The start-up chain for a given command line (InitInstance passes the process's).
    BOOL StartUp(const char* commandLine);
    bool StartCommThread();
    // Takes a started communication thread as the running one; false when it cannot be held.
    bool AdoptCommThread(CGameCommThread* thread);
    // Ends the running thread within COMM_THREAD_STOP_MS, else terminates it; false then.
    bool StopCommThread();
    // The running communication thread's id, 0 when none runs.
    DWORD GetCommThreadId() const;
    bool ConnectGameServer();
    // Called in the start-up chain once the application's own libraries are loaded, before it
    // connects: the game starts loading what its windows will need, on threads of its own.
    // Earlier, that loading would hold up this thread's libraries under the loader lock.
    virtual void PrefetchWindowResources() {}
    virtual void CloseConnection();
    virtual void LeaveAndDisconnect();
    // Wait texts of the communication thread's dialog (nothing when it does not run).
    void ShowWaitText(const char* text, BOOL show);
    bool ShowWaitTextFor(const char* text, int seconds);
    void SetRelaunchOnExit(BOOL relaunch) { m_relaunchOnExit = relaunch; }
    BOOL IsSmallScreen() const { return m_smallScreen; }
    void SetDroppedWhilePlaying(BOOL dropped) { m_droppedWhilePlaying = dropped; }
    int GetRequiredMajor() const { return m_requiredMajor; }
    int GetRequiredMinor() const { return m_requiredMinor; }

    // --- The game's objects ---
    // Whether the table pane's turn clock runs; 0 without a table pane.
    virtual BOOL IsGamePlaying();
    virtual CGameNotifyHandler* GetNotifyHandler();
    // The skin manager, made on first use by CreateSkinManager (the game makes its own).
    CGameSkinManager* GetSkin();
    virtual CGameSkinManager* CreateSkinManager();
    virtual void PlaySound(UINT soundId, DWORD flags);
    virtual int GetMaxPlayers() { return MAX_SEATS; }
    // Called after a money update.
    virtual void OnUserMoneyChanged() {}

    // --- Hall link ---
    // Tells the communication thread and the hall the main window.
    void AnnounceMainWindow(HWND mainWnd);
    void ReportToHall(HWND senderWnd);
    // The hall's sign for the own user, empty when the hall does not answer within 6 s.
    CString RequestHallSign();
    // The address, with the hall's sign appended when asked for and allowed for its host.
    virtual CString MakeUrl(const char* address, BOOL sign);
    // The hosts that may receive the hall's sign: those of the hall's allowed-domain list, by
    // the rule of the web panes' host filter.
    virtual bool IsSignAllowedHost(const char* host);
    void FreeSignRequests();
    // A sign reply record from the hall (the connecting dialog's WM_COPYDATA).
    bool AcceptSignReply(const COPYDATASTRUCT* data);
    int FindNeighbourRoom(bool previous);
    bool RequestRoomSwitch(int targetRoomId);
    virtual bool SwitchToPrevRoom();
    virtual bool SwitchToNextRoom();
    bool PostToHallFrame(UINT message, WPARAM wParam, LPARAM lParam);
    // Checks and deciphers one incoming hall record of any length into plain (its length bytes,
    // deciphered in a buffer of whole blocks); false for a record of another type, too short, or
    // without a hall key.
    bool DecipherHallRecord(ULONG_PTR type, const void* payload, DWORD length, std::vector<uint8_t>& plain) const;
    // A looker-on announced by the hall into the first free record; null when all are used.
    UserRecord* AddLookerOn(const UserRecord& user);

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
    // Reads the message and hall keys from the game's settings file; false with the reason
    // in error.
    bool LoadKeys(CString& error);
    bool IsHallKeyLoaded() const { return m_hallKeyLoaded; }
    const GameKey& GetMessageKey() const { return m_messageKey; }
    bool IsMessageKeyLoaded() const { return m_messageKeyLoaded; }

    // --- Play state and the game's objects ---
    void SetPlayEnabled(BOOL enabled) { m_playEnabled = enabled; }
    BOOL IsPlayEnabled() const { return m_playEnabled; }
    // The game's table-state buffer of GAME_INFO_RECORD_SIZE bytes; none in the framework.
    virtual void* GetGameInfoRecord();
    // An object of the game's own for games that need one; none in the framework, and this game
    // neither makes nor asks for one.
    virtual void* GetExtension();
    // Where a game keeps the advert page address it receives: ADVERT_TEXT_SIZE bytes, all zero
    // until the game writes them.
    static constexpr int ADVERT_TEXT_SIZE = 256;
    char* GetAdvertText() { return m_advertText; }
    // Written into the enter-game request.
    virtual int GetEnterOption();
    // The game's connection; none in the framework.
    virtual CGameConnection* GetConnection();
    // A player in a silver room whose flags allow the safe box.
    virtual BOOL IsSafeBoxEnabled();

    // The silver of the own user is below (above) the room's bounds (reply data of the code).
    virtual void PromptSilverTooLow(const uint8_t* data, int length);
    virtual void PromptSilverTooHigh(const uint8_t* data, int length);
    // The table pane's idle time-out (through the main frame's table pane, when there is one):
    // armed on entering as a player, stopped on a start.
    virtual void InitTableIdleTimeout();
    virtual void StopTableIdleTimer();
    // Appends a line with chat markup to the main frame's chat pane, when there is one.
    virtual void AddChatLine(const char* text);
    virtual void ShowSubsidyConfigError(BOOL success, const char* serverText);
    virtual void ShowSubsidyResult(BOOL success, const char* serverText, int amount);

    // --- Services ---
    // [SKIN] Path of the game's settings file, empty when absent.
    CString GetSkinIniPath() const;
    CString GetUserDataPath() const;
    // "<program dir>temp\", made when missing.
    CString GetTempDir() const;
    CString GetRulesUrl() const;
    CString GetSkinWebUrl() const;
    CString GetAdvertUrl() const;
    CString GetAreaName() const;
    CString GetRoomName() const;
    CString GetNoticeHost() const;
    int GetAreaId() const { return m_room.areaId; }
    BOOL IsSilverRoom() const { return (m_room.roomOptions & ROOM_OPTION_SILVER) != 0; }
    BOOL IsLeaveLocked() const { return (m_room.roomOptions & ROOM_OPTION_NO_LEAVE_IN_GAME) != 0; }
    BOOL IsRandomSeatRoom() const { return (m_room.roomFlags & ROOM_FLAG_RANDOM_SEATING) != 0; }
    BOOL IsHiddenTableRoom() const { return (m_room.roomFlags & ROOM_FLAG_HIDDEN_TABLES) != 0; }
    BOOL HasRoomFlag6() const { return (m_room.roomFlags & ROOM_FLAG_MANAGED_LEAVE) != 0; }
    BOOL AllowsTableChange() const { return (m_room.roomFlags & ROOM_FLAG_TABLE_CHANGE) != 0; }
    // Countdown boxes owned by the main window and titled with the game title. Every text
    // shown goes to the log as well.
    virtual int ShowModalBox(const char* text, const char* ok, const char* cancel, int& countdown, int type,
                             int extraHeight, int extraWidth, BOOL hideCancel, BOOL focusOk);
    virtual void ShowModelessBox(const char* text, const char* ok, const char* cancel, int countdown, int type,
                                 int extraHeight, int extraWidth, BOOL hideCancel, BOOL focusOk);
    virtual void ShowModelessUrlBox(const char* text, const char* ok, const char* cancel, const char* address,
                                    BOOL sign, int countdown, int type, int extraHeight, int extraWidth,
                                    BOOL hideCancel, BOOL focusOk);
    // Opens the address in the browser on a worker thread.
    virtual void OpenUrl(const char* address, BOOL sign);
    // The same at once, on the calling thread (a box's OK).
    void OpenUrlNow(const char* address, BOOL sign);
    virtual void ListSoundFolders(CStringList& list0, CStringList& list1);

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
    // The portrait's own picture file: "<portrait dir><number>_0.bmp".
    CString GetPortraitFile(int portraitId) const;
    // Adds the portrait's picture to the list: its own file when it exists and loads (mask colour
    // 0x808000), else the default portrait icon; its index, -1 when neither could be added.
    // fromFile (when given) tells whether the own file was taken.
    int AddPortraitPicture(CImageList& list, int portraitId, bool* fromFile = nullptr);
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
    // The skin library and the chosen skin at start; the skin released at the end.
    virtual void LoadSkin();
    virtual void UnloadSkin();
    // A stop-icon message box of a start-up failure.
    virtual void ShowStopBox(const char* text);

private:
    void ResetTablePane();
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
    GameKey m_hallKey;
    bool m_hallKeyLoaded = false;
    BOOL m_smallScreen = FALSE;
    BOOL m_relaunchOnExit = FALSE;
    BOOL m_droppedWhilePlaying = FALSE;
    int m_requiredMajor = 0;
    int m_requiredMinor = 0;
    HANDLE m_commThreadHandle = nullptr;  // our own: the thread's object deletes its handle
    DWORD m_commThreadId = 0;
    bool m_oleInitialized = false;
    bool m_socketsStarted = false;
    std::vector<SignRequest*> m_signRequests;
    std::unique_ptr<CGameSkinManager> m_skin;
    CPvkCriticalSection m_signLock;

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
    char m_advertText[ADVERT_TEXT_SIZE] = {};
};
