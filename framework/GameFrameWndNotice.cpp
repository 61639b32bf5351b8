// The frame's notice download: jobs, their workers, and the finished notice into the chat.
#include "framework/GameFrameWnd.h"

#include <algorithm>
#include <string>

#include "framework/GameApp.h"
#include "framework/NoticeDownload.h"
#include "net/PvkTextField.h"

void CGameFrameWnd::StartNoticeDownload()
{
    // One download at a time: the jobs of one room and game share their local file.
    if (IsNoticeDownloading()) return;
    CGameApp& app = *CGameApp::GetCurrent();
    auto* job = new NoticeDownloadJob{};
    job->owner = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(m_hWnd));
    CopyTextToField(job->noticeHost, app.GetNoticeHost().GetString());
    CString text;
    text.Format("/notify/game/%d.txt", app.GetGameId());
    CopyTextToField(job->requestPath, text.GetString());
    text.Format("%s%d_%d.txt", app.GetTempDir().GetString(), app.GetAreaId(), app.GetGameId());
    CopyTextToField(job->localFile, text.GetString());
    m_noticeJobs.push_back(job);
    const HANDLE thread = CreateThread(nullptr, 0, &NoticeDownloadThread, job, 0, nullptr);
    if (!thread) {
        job->holder = NOTICE_JOB_UNREPORTED;
        return;
    }
    CloseHandle(thread);
    m_noticeUnderWay = job;
}

LRESULT CGameFrameWnd::OnNoticeReadyMessage(WPARAM wParam, LPARAM)
{
    OnNoticeReady(reinterpret_cast<NoticeDownloadJob*>(wParam));
    return 0;
}

void CGameFrameWnd::OnNoticeReady(NoticeDownloadJob* job)
{
    if (std::find(m_noticeJobs.begin(), m_noticeJobs.end(), job) == m_noticeJobs.end()) return;
    if (job == m_noticeUnderWay) m_noticeUnderWay = nullptr;
    if (!job->done) return;
    const HANDLE file = CreateFileA(job->localFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (text.size() < NOTICE_MAX_SIZE && ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, std::min<size_t>(read, NOTICE_MAX_SIZE - text.size()));
    }
    CloseHandle(file);
    DeleteFileA(job->localFile);
    AppendNoticeText(text.c_str());
}

bool CGameFrameWnd::IsNoticeDownloading() const
{
    // A worker that ended without its message will not tell the frame any more.
    return m_noticeUnderWay && m_noticeUnderWay->holder != NOTICE_JOB_UNREPORTED;
}

void CGameFrameWnd::AppendNoticeText(const char* text)
{
    // Without a chat pane the text is dropped.
    if (CGameChatHooks* chat = GetChatView()) chat->AppendNotice(text);
}

// Once the list is empty, late messages for these jobs fail the lookup in OnNoticeReady.
void CGameFrameWnd::FreeNoticeJobs()
{
    for (NoticeDownloadJob* job : m_noticeJobs) ReleaseNoticeJob(job);
    m_noticeJobs.clear();
    m_noticeUnderWay = nullptr;
}
