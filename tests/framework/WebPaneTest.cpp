// The web panes: the allowed-domain list and its host filter (the rule that signing follows
// too), navigation through the filter, and the in-pane link actions of the client's schemes.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "HeapCount.h"
#include "TestGameApp.h"
#include "TestSettings.h"
#include "framework/DomainList.h"
#include "framework/FixHtmlView.h"
#include "framework/GameHallLink.h"
#include "framework/GameHtmlCtrl.h"
#include "framework/GameUtil.h"
#include "net/PvkCipher.h"
#include "net/PvkCodecTypes.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/afxwin.h"
#include "rules/protocol/HallLink.h"
#include "tests/support/Pump.h"

namespace {

GameKey DomainKey()
{
    GameKey key;
    ParseHexKey(kTestDomainListKeyHex, key.bytes, GAME_KEY_SIZE);
    return key;
}

// One 64-byte record as the hall writes it: the host, NUL-completed, enciphered block by block.
std::string DomainRecord(const std::string& host)
{
    uint8_t plain[DOMAIN_RECORD_SIZE] = {};
    std::memcpy(plain, host.data(), std::min<size_t>(host.size(), DOMAIN_RECORD_SIZE));
    uint8_t out[DOMAIN_RECORD_SIZE + 16] = {};
    uint32_t length = 0;
    CPvkCipher cipher;
    EXPECT_TRUE(cipher.Transform(DomainKey().bytes, 128, plain, DOMAIN_RECORD_SIZE, out, &length,
                                 PVK_CIPHER_AES | PVK_ENCODE));
    return std::string(reinterpret_cast<char*>(out), DOMAIN_RECORD_SIZE);
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::vector<std::string> Hosts(const CStringList& list)
{
    std::vector<std::string> hosts;
    for (POSITION pos = list.GetHeadPosition(); pos;) hosts.push_back(list.GetNext(pos).GetString());
    return hosts;
}

// An application with the domain-list key in its settings, and a list file of two domains.
class CWebApp : public CTestGameApp {
public:
    std::string listPath;
    std::vector<std::string> opened;  // what OpenUrl was given: "<address> <sign>"
    CWebApp()
    {
        WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_DOMAIN_LIST, kTestDomainListKeyHex, GetGameIniPath());
        listPath = ScratchIniPath("domain-list") + ".dat";
        WriteFileBytes(listPath, DomainRecord("allowed.example") + DomainRecord("Games.Example"));
    }
    ~CWebApp() override
    {
        DeleteFileA(listPath.c_str());
        WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_DOMAIN_LIST, nullptr, GetGameIniPath());
    }
    void OpenUrl(const char* address, BOOL sign) override { opened.push_back(std::string(address) + " " + std::to_string(sign)); }
    // Signs every address the base would sign, with a mark instead of the hall's sign.
    CString MakeUrl(const char* address, BOOL sign) override
    {
        CString url(address);
        if (sign) AppendUrlQuery(url, "signed");
        return url;
    }
};

// Records the navigations that were not cancelled.
template <class Base>
class CRecordingPane : public Base {
public:
    std::vector<std::string> completed;
    void OnNavigateComplete2(LPCSTR url) override { completed.push_back(url); }
};

class CRecordingFixView : public CRecordingPane<CFixHtmlView> {
    DECLARE_DYNCREATE(CRecordingFixView)
};
IMPLEMENT_DYNCREATE(CRecordingFixView, CFixHtmlView)

}  // namespace

TEST(DomainList, RecordsAreDecipheredLowerCasedAndAShortLastRecordIsIgnored)
{
    const std::string path = ScratchIniPath("domain-records") + ".dat";
    const std::string longest(DOMAIN_RECORD_SIZE, 'h');  // no NUL at all: the record's own bytes
    WriteFileBytes(path, DomainRecord("A.Example") + DomainRecord(longest) + DomainRecord("c.example").substr(0, 2));
    CStringList hosts;
    EXPECT_EQ(ReadDomainList(path.c_str(), DomainKey(), hosts), 2);
    EXPECT_EQ(Hosts(hosts), (std::vector<std::string>{"a.example", longest}));

    CStringList none;
    EXPECT_EQ(ReadDomainList((path + ".missing").c_str(), DomainKey(), none), 0);
    // Without the key in the settings nothing is read.
    const std::string ini = ScratchIniPath("no-domain-key");
    EXPECT_EQ(ReadDomainListWithSettings(path.c_str(), ini.c_str(), none), 0);
    DeleteFileA(path.c_str());
}

TEST(DomainList, HostFilterTableOfAddresses)
{
    CWebApp app;
    CFixHtmlView view;
    view.SetDomainListPath(app.listPath.c_str());
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://allowed.example/", true},
        {"http://www.allowed.example/page", true},           // without its first label
        {"http://a.b.allowed.example/", true},               // its last two labels
        {"HTTP://WWW.GAMES.EXAMPLE/Page", true},             // scheme and host in capitals
        {"https://www.allowed.example/", false},             // only http addresses name a host
        {"http://www.allowed.example:8080/x", true},         // the port is not part of the host
        {"http://user:pass@www.allowed.example/", true},     // nor is a user part
        {"http://evil.example?.allowed.example/", false},    // the host ends at a query,
        {"http://evil.example#.allowed.example/", false},    // a fragment,
        {"http://evil.example\\.allowed.example/", false},   // a backslash
        {"http://allowed.example@evil.example/", false},     // and follows the user part
        {"http://allowed.example.evil.example/", false},
        {"http://notallowed.example/", false},
        {"http://example/", false},
        {"ftp://allowed.example/", false},
        {"about:blank", false},
        {"", false},
        {"javascript:void(0)", true},
        {"JavaScript:go()", true},
    };
    for (const Case& c : cases) EXPECT_EQ(view.IsHostAllowed(c.url) != FALSE, c.allowed) << c.url;

    // A missing list refuses everything but script addresses.
    view.SetDomainListPath((app.listPath + ".missing").c_str());
    EXPECT_FALSE(view.IsHostAllowed("http://allowed.example/"));
    EXPECT_TRUE(view.IsHostAllowed("javascript:void(0)"));
}

TEST(DomainList, SigningFollowsTheListOfTheHallFolder)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    const std::string hall = std::string(temp) + "zelk-web-hall\\";
    for (const char* part : {"", "Share\\", "Share\\advert\\"}) CreateDirectoryA((hall + part).c_str(), nullptr);
    const std::string settings = GetHallSettingsPath().GetString();
    ASSERT_TRUE(WritePrivateProfileStringA("SYSTEM", "ExePath", (hall + "Hall.exe").c_str(), settings.c_str()));
    CWebApp app;
    WriteFileBytes(GetDomainListPath().GetString(), DomainRecord("games.example"));
    EXPECT_TRUE(app.IsSignAllowedHost("www.games.example"));
    EXPECT_TRUE(app.IsSignAllowedHost("games.example"));
    EXPECT_FALSE(app.IsSignAllowedHost("evil.example"));
    EXPECT_FALSE(app.IsSignAllowedHost(""));
    DeleteFileA(GetDomainListPath());
    DeleteFileA(settings.c_str());
}

TEST(WebPane, TheFilterCancelsNavigationsToHostsOutsideTheList)
{
    CWebApp app;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CRecordingFixView);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "web", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, nullptr, 0, &context));
    auto* view = dynamic_cast<CRecordingFixView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    view->SetDomainListPath(app.listPath.c_str());

    view->NavigateWithPost("http://evil.example/");  // the filter is off
    view->EnableHostFilter(TRUE);
    view->NavigateWithPost("http://evil.example/again");
    view->NavigateWithPost("http://www.allowed.example/", 0, nullptr, nullptr, "a=1");
    PumpFor(100);
    EXPECT_EQ(view->completed, (std::vector<std::string>{"http://evil.example/", "http://www.allowed.example/"}));
    frame->DestroyWindow();
}

namespace {
// The hall's frame window: records what the link actions post to it.
struct HallFrame {
    static std::vector<std::pair<UINT, WPARAM>>& Posted()
    {
        static std::vector<std::pair<UINT, WPARAM>> posted;
        return posted;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_HALL_CHANGE_CLOTHING || message == WM_HALL_BECOME_MEMBER) Posted().push_back({message, wParam});
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    HallFrame()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = HALL_FRAME_CLASS;
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, HALL_FRAME_CLASS, "", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        Posted().clear();
    }
    ~HallFrame() { DestroyWindow(hwnd); }
    HWND hwnd;
};

// A form with a static control at (10, 20, 210, 120) that the pane takes the place of.
struct PaneForm {
    static constexpr UINT STATIC_ID = 1234;
    CFrameWnd* frame = new CFrameWnd;
    CStatic placeholder;
    CRecordingPane<CGameHtmlCtrl> pane;
    PaneForm()
    {
        EXPECT_TRUE(frame->Create(nullptr, "form", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        EXPECT_TRUE(placeholder.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 20, 210, 120), frame, STATIC_ID));
        placeholder.Detach();
        EXPECT_TRUE(pane.CreateOverStatic(STATIC_ID, frame));
    }
    ~PaneForm()
    {
        pane.DestroyWindow();
        frame->DestroyWindow();
    }
};
}  // namespace

TEST(WebPane, TheControlTakesThePlaceOfTheStaticAndOutlivesItsWindow)
{
    CWebApp app;
    PaneForm form;
    EXPECT_EQ(form.frame->GetDlgItem(PaneForm::STATIC_ID), &form.pane);
    CRect rect;
    form.pane.GetWindowRect(&rect);
    form.frame->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(10, 20, 210, 120));
    EXPECT_TRUE(form.pane.GetStyle() & WS_VISIBLE);
    CRecordingPane<CGameHtmlCtrl> other;
    EXPECT_FALSE(other.CreateOverStatic(PaneForm::STATIC_ID + 1, form.frame));
    // No document without an HTML engine: clicking a link by its text does nothing.
    EXPECT_FALSE(form.pane.HasBrowser());
    form.pane.ClickLinkByText("刷新排名");
    EXPECT_TRUE(form.pane.completed.empty());
    form.pane.DestroyWindow();
    EXPECT_EQ(form.pane.m_hWnd, nullptr);  // and the member object is still there
}

TEST(WebPane, LinkActionsTable)
{
    CWebApp app;
    HallFrame hall;
    PaneForm form;
    struct Case {
        const char* url;
        std::vector<std::string> completed;  // navigations of the pane that went through
        std::vector<std::string> opened;     // addresses opened in the browser
        UINT hallMessage;                    // 0 for none
    };
    const Case cases[] = {
        {"vsnold://games.example/p?a=1", {"http://games.example/p?a=1&signed"}, {}, 0},
        {"VSNOLD://games.example/q", {"http://games.example/q?signed"}, {}, 0},
        {"vsnnew://games.example/p", {}, {"http://games.example/p 1"}, 0},
        {"VsnNew://games.example/r", {}, {"http://games.example/r 1"}, 0},
        {"vsnapp://changeclothing/", {}, {}, WM_HALL_CHANGE_CLOTHING},
        {"VSNAPP://BECOMEMEMBER/", {}, {}, WM_HALL_BECOME_MEMBER},
        {"vsnapp://memberclose/", {}, {}, 0},
        {"vsnapp://changeclothing", {"vsnapp://changeclothing"}, {}, 0},  // no trailing slash: the browser's
        {"vsnapp://other/", {"vsnapp://other/"}, {}, 0},
        {"http://games.example/x", {"http://games.example/x"}, {}, 0},
    };
    for (const Case& c : cases) {
        form.pane.completed.clear();
        app.opened.clear();
        HallFrame::Posted().clear();
        form.pane.NavigateWithPost(c.url);
        PumpFor(50);
        EXPECT_EQ(form.pane.completed, c.completed) << c.url;
        EXPECT_EQ(app.opened, c.opened) << c.url;
        if (c.hallMessage) {
            ASSERT_EQ(HallFrame::Posted().size(), 1u) << c.url;
            EXPECT_EQ(HallFrame::Posted()[0], std::make_pair(c.hallMessage, WPARAM(CTestGameApp::kUserId))) << c.url;
        } else {
            EXPECT_TRUE(HallFrame::Posted().empty()) << c.url;
        }
    }
    // Without a hall frame the hall links still keep the browser off them.
    DestroyWindow(hall.hwnd);
    form.pane.completed.clear();
    form.pane.NavigateWithPost("vsnapp://becomemember/");
    PumpFor(50);
    EXPECT_TRUE(form.pane.completed.empty());
}

// An action posted to the pane is the pane's until its message comes: when the pane's window
// goes first, the action is freed with it and never opened.
TEST(WebPane, AnActionWaitingForAPaneThatGoesIsFreed)
{
    CWebApp app;
    const auto postAndGo = [&] {
        PaneForm form;
        form.pane.NavigateWithPost("vsnnew://games.example/late");
        EXPECT_EQ(form.pane.GetPendingActionCount(), 1);
        form.pane.DestroyWindow();
        EXPECT_EQ(form.pane.GetPendingActionCount(), 0);
        PumpPending();
    };
    postAndGo();  // the first round fills what lives on (window maps, class registrations)
    const int64_t before = LiveHeapBlocks();
    postAndGo();
    EXPECT_EQ(LiveHeapBlocks(), before);
    EXPECT_TRUE(app.opened.empty());

    // A message naming an action the pane did not post is not taken.
    PaneForm form;
    form.pane.NavigateWithPost("vsnnew://games.example/mine");
    CGameUrlAction stranger(&form.pane, "vsnnew://games.example/stranger");
    form.pane.SendMessage(WM_URL_ACTION, reinterpret_cast<WPARAM>(&stranger));
    PumpPending();
    EXPECT_EQ(app.opened, (std::vector<std::string>{"http://games.example/mine 1"}));
}

namespace {
// An automation object with named members, standing in for the browser's document, its link
// collection and its links; it counts the references it hands out.
class CAutomationObject : public IDispatch {
public:
    using Member = std::function<HRESULT(DISPPARAMS*, VARIANT*)>;
    std::vector<std::pair<std::wstring, Member>> members;
    ULONG refs = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = iid == IID_IUnknown || iid == IID_IDispatch ? this : nullptr;
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        for (size_t i = 0; i < members.size(); ++i) {
            if (members[i].first == names[0]) {
                ids[0] = static_cast<DISPID>(i + 1);
                return S_OK;
            }
        }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        if (id < 1 || static_cast<size_t>(id) > members.size()) return DISP_E_MEMBERNOTFOUND;
        return members[id - 1].second(parameters, result);
    }
    // A member that answers this object.
    static HRESULT Give(IDispatch* object, VARIANT* result)
    {
        result->vt = VT_DISPATCH;
        result->pdispVal = object;
        object->AddRef();
        return S_OK;
    }
};

// A link of the page: its text, and how often it was clicked.
struct FakeLink {
    CAutomationObject object;
    int clicks = 0;
    explicit FakeLink(const wchar_t* text)
    {
        object.members = {
            {L"innerText", [text](DISPPARAMS*, VARIANT* result) {
                 result->vt = VT_BSTR;
                 result->bstrVal = SysAllocString(text);
                 return S_OK;
             }},
            {L"click", [this](DISPPARAMS*, VARIANT*) {
                 ++clicks;
                 return S_OK;
             }},
        };
    }
};
}  // namespace

// Every link whose text is the given one is clicked, in the page's order; the others are not,
// and every reference taken on the way is given back.
TEST(WebPane, LinksAreClickedByTheirText)
{
    FakeLink links[] = {FakeLink(L"刷新排名"), FakeLink(L"刷新排名 "), FakeLink(L"其他"), FakeLink(L"刷新排名")};
    CAutomationObject collection;
    collection.members = {
        {L"length", [&](DISPPARAMS*, VARIANT* result) {
             result->vt = VT_I4;
             result->lVal = static_cast<LONG>(std::size(links));
             return S_OK;
         }},
        {L"item", [&](DISPPARAMS* parameters, VARIANT* result) {
             if (parameters->cArgs != 1 || parameters->rgvarg[0].vt != VT_I4) return DISP_E_BADPARAMCOUNT;
             return CAutomationObject::Give(&links[parameters->rgvarg[0].lVal].object, result);
         }},
    };
    CAutomationObject document;
    document.members = {{L"links", [&](DISPPARAMS*, VARIANT* result) { return CAutomationObject::Give(&collection, result); }}};

    ClickDocumentLinks(&document, "刷新排名");
    EXPECT_EQ(links[0].clicks, 1);
    EXPECT_EQ(links[1].clicks, 0);  // the whole text must match
    EXPECT_EQ(links[2].clicks, 0);
    EXPECT_EQ(links[3].clicks, 1);
    ClickDocumentLinks(&document, "没有这个链接");
    EXPECT_EQ(links[0].clicks + links[1].clicks + links[2].clicks + links[3].clicks, 2);
    for (const FakeLink& link : links) EXPECT_EQ(link.object.refs, 1u);
    EXPECT_EQ(collection.refs, 1u);

    // A document without links, or no document at all, does nothing.
    CAutomationObject blank;
    ClickDocumentLinks(&blank, "刷新排名");
    ClickDocumentLinks(nullptr, "刷新排名");
    EXPECT_EQ(links[0].clicks, 1);
}

TEST(WebPane, SchemeTestsAndTheHttpForm)
{
    struct Case {
        const char* url;
        bool old, fresh, app, blank, http;
        const char* httpUrl;
    };
    const Case cases[] = {
        {"vsnold://a.example/p", true, false, false, false, false, "http://a.example/p"},
        {"VSNNEW://a.example/p", false, true, false, false, false, "http://a.example/p"},
        {"vsnapp://memberclose/", false, false, true, false, false, "http://memberclose/"},
        {"About:Blank", false, false, false, true, false, "http:Blank"},
        {"HTTP://a.example/", false, false, false, false, true, "http://a.example/"},
        {"a.example/p", false, false, false, false, false, "httpa.example/p"},  // no colon: "http" in front
    };
    for (const Case& c : cases) {
        CGameUrlAction action(nullptr, c.url);
        EXPECT_EQ(action.IsOldScheme(), c.old) << c.url;
        EXPECT_EQ(action.IsNewScheme(), c.fresh) << c.url;
        EXPECT_EQ(action.IsAppScheme(), c.app) << c.url;
        EXPECT_EQ(action.IsBlank(), c.blank) << c.url;
        EXPECT_EQ(action.IsHttp(), c.http) << c.url;
        EXPECT_EQ(std::string(action.ToHttpUrl()), c.httpUrl) << c.url;
    }
}
