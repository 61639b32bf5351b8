#include "framework/NoticeDownload.h"

#include <memory>
#include <string>

#include "framework/GameMessages.h"
#include "framework/GameUtil.h"
#include "platform/mfc/CInternetSession.h"

namespace {

// A successful reply: only its body may be a notice.
bool IsHttpOk(CStdioFile* file)
{
    auto* internetFile = dynamic_cast<CInternetFile*>(file);
    if (!internetFile) return false;
    DWORD status = 0;
    DWORD size = sizeof status;
    return AfxHttpQueryInfo(internetFile->m_hFile, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                            nullptr) &&
           status == 200;
}

bool WriteAll(HANDLE file, const char* data, size_t length)
{
    DWORD written = 0;
    return WriteFile(file, data, static_cast<DWORD>(length), &written, nullptr) && written == length;
}

}  // namespace

bool CopyNotice(CStdioFile& reply, HANDLE file)
{
    char chunk[NOTICE_CHUNK_SIZE];
    // The first reads may be shorter than the prefix: gather enough of them before deciding.
    std::string head;
    size_t total = 0;
    for (;;) {
        const UINT read = reply.Read(chunk, sizeof chunk);
        if (read == 0) break;
        total += read;
        if (total > NOTICE_MAX_SIZE) return false;
        if (head.size() < NOTICE_PREFIX_LENGTH) {
            head.append(chunk, read);
            if (head.size() < NOTICE_PREFIX_LENGTH) continue;
            if (_strnicmp(head.data(), NOTICE_PREFIX, NOTICE_PREFIX_LENGTH) != 0) return false;
            if (!WriteAll(file, head.data(), head.size())) return false;
            continue;
        }
        if (!WriteAll(file, chunk, read)) return false;
    }
    return head.size() >= NOTICE_PREFIX_LENGTH && SetEndOfFile(file);
}

void DownloadNotice(NoticeDownloadJob& job)
{
    CString url;
    url.Format("%s/%s", job.noticeHost, job.requestPath);
    EnsureHttpPrefix(url);
    try {
        CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS);
        // A host that stops answering must not hold the worker (and its job) for long.
        DWORD timeout = NOTICE_TIMEOUT_MS;
        AfxInternetSetOption(session, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
        AfxInternetSetOption(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
        std::unique_ptr<CStdioFile> reply(session.OpenURL(url, 1, INTERNET_FLAG_TRANSFER_BINARY));
        if (!IsHttpOk(reply.get())) return;
        const HANDLE file = CreateFileA(job.localFile, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        // Closed on every way out, a read that throws included.
        const std::unique_ptr<void, decltype(&CloseHandle)> open(file, &CloseHandle);
        if (CopyNotice(*reply, file)) job.done = 1;
    } catch (CException* e) {
        e->Delete();
    }
}

DWORD WINAPI NoticeDownloadThread(LPVOID parameter)
{
    return RunNoticeWorker(static_cast<NoticeDownloadJob*>(parameter), &DownloadNotice);
}

DWORD RunNoticeWorker(NoticeDownloadJob* job, NoticeDownloadFn download)
{
    bool reported = false;
    try {
        download(*job);
        // Posted while the worker still holds the job: the frame only reads it, and a frame that
        // let go of it meanwhile never finds it in its list.
        const HWND owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(job->owner));
        reported = IsWindow(owner) && PostMessageA(owner, WM_NOTICE_READY, reinterpret_cast<WPARAM>(job), 0);
    } catch (...) {
        // The download takes the internet's errors itself; anything else ends the worker
        // quietly, without the message.
    }
    const LONG left = reported ? NOTICE_JOB_FINISHED : NOTICE_JOB_UNREPORTED;
    if (InterlockedCompareExchange(&job->holder, left, NOTICE_JOB_WORKING) == NOTICE_JOB_ABANDONED) delete job;
    return 0;
}

bool ReleaseNoticeJob(NoticeDownloadJob* job)
{
    // The exchange returns the earlier value. If that was working, the worker will find the
    // abandoned mark and free the job, so the caller must not use the pointer again; if it was
    // finished, the job is freed here.
    if (InterlockedCompareExchange(&job->holder, NOTICE_JOB_ABANDONED, NOTICE_JOB_WORKING) == NOTICE_JOB_WORKING)
        return false;
    delete job;
    return true;
}
