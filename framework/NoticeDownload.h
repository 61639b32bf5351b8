#pragma once
// The notice download: a short worker thread fetches the room's notice text by HTTP into a local
// file and tells the frame (WM_NOTICE_READY), which shows it in the chat.
// Threads and ownership: the frame makes each job and keeps it in its list; the worker touches
// only its job and the job's local file. Whoever of the two lets go of the job last frees it:
// a worker that ends after the frame gave its jobs up frees its job itself. A worker that could
// not tell the frame (its message not posted, or a failure it did not expect) says so in the
// job, so the frame does not wait for that job any longer.
#include <windows.h>

#include <cstddef>
#include <cstdint>

constexpr int NOTICE_CHUNK_SIZE = 1023;
// The longest notice taken: a longer reply is not a notice, and no more is read back.
constexpr int NOTICE_MAX_SIZE = 64 * 1024;
constexpr char NOTICE_PREFIX[] = "<notify>";
constexpr int NOTICE_PREFIX_LENGTH = sizeof NOTICE_PREFIX - 1;
constexpr DWORD NOTICE_TIMEOUT_MS = 15000;  // to connect, and between two pieces of the reply

// Who holds a job besides the frame's list.
constexpr LONG NOTICE_JOB_WORKING = 0;     // its worker still runs
constexpr LONG NOTICE_JOB_FINISHED = 1;    // its worker has ended; the frame alone holds it
constexpr LONG NOTICE_JOB_ABANDONED = 2;   // the frame let go of it; the worker frees it
constexpr LONG NOTICE_JOB_UNREPORTED = 3;  // its worker has ended without telling the frame

struct NoticeDownloadJob {
    uint32_t owner;          // the frame's window, which receives WM_NOTICE_READY
    uint32_t reserved;       // always 0
    int32_t done;            // 1 when the whole text was written to the local file
    char noticeHost[64];
    char requestPath[260];   // "/notify/game/<game id>.txt"
    char localFile[260];     // "<temp folder><area id>_<game id>.txt"
    volatile LONG holder;    // NOTICE_JOB_ values
};
static_assert(offsetof(NoticeDownloadJob, noticeHost) == 12);
static_assert(offsetof(NoticeDownloadJob, requestPath) == offsetof(NoticeDownloadJob, noticeHost) + 64);
static_assert(offsetof(NoticeDownloadJob, localFile) == offsetof(NoticeDownloadJob, requestPath) + 260);
static_assert(offsetof(NoticeDownloadJob, holder) == offsetof(NoticeDownloadJob, localFile) + 260);

class CStdioFile;

// Copies a reply into the local file in reads of NOTICE_CHUNK_SIZE bytes; true when it began
// with NOTICE_PREFIX in any case, is no longer than NOTICE_MAX_SIZE and all of it is there (the
// file then ends with it).
bool CopyNotice(CStdioFile& reply, HANDLE file);
// Fetches the job's text into its local file and sets its done flag when the whole text, which
// must begin with NOTICE_PREFIX in any case, is there; on the calling thread.
void DownloadNotice(NoticeDownloadJob& job);
// The worker: DownloadNotice, then WM_NOTICE_READY to the job's owner (parameter: the job).
DWORD WINAPI NoticeDownloadThread(LPVOID parameter);
// The worker's steps with the download given: any exception it throws ends the worker quietly,
// without the message; the job is handed back in every case.
using NoticeDownloadFn = void (*)(NoticeDownloadJob& job);
DWORD RunNoticeWorker(NoticeDownloadJob* job, NoticeDownloadFn download);
// The frame lets go of a job: false when its worker still runs and will free it.
bool ReleaseNoticeJob(NoticeDownloadJob* job);
