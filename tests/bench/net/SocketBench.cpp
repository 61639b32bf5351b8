// Request and reply round trips of CPvkSocket over loopback against a raw Winsock ping-pong of
// the same payload sizes, and pushed messages per second.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "net/PvkCipher.h"
#include "net/PvkSocket.h"
#include "tools/peer/WirePeer.h"

namespace {

const uint8_t kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
const PvkCodecSettings kCodec{kKey, 128, PVK_CIPHER_AES, 0};
const char kHello[] = "Hello! Viza Riradud.";

double Now()
{
    // <chrono> cannot be compiled for the GBK execution character set: the counter is used.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency.QuadPart;
}

class EchoPeer : public CWirePeer {
public:
    EchoPeer() : CWirePeer(kCodec) {}
    ~EchoPeer() override { Stop(); }

protected:
    void OnRequest(const MessageContext& context, const RequestRecord& request) override
    {
        if (context.responseExpected) Reply(context.sequence, request);
    }
};

bool ReceiveExactly(SOCKET handle, char* bytes, int size)
{
    for (int got = 0; got < size;) {
        const int n = recv(handle, bytes + got, size - got, 0);
        if (n <= 0) return false;
        got += n;
    }
    return true;
}

// A blocking ping-pong pair over loopback: every round trip sends size bytes each way.
class RawPingPong {
public:
    explicit RawPingPong(int size) : m_size(size), m_buffer(size, 'x')
    {
        const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof(address);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(listener, 1);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_server = std::thread([this, listener] {
            const SOCKET connection = accept(listener, nullptr, nullptr);
            std::vector<char> buffer(m_size);
            while (ReceiveExactly(connection, buffer.data(), m_size)) send(connection, buffer.data(), m_size, 0);
            closesocket(connection);
            closesocket(listener);
        });
        m_client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        connect(m_client, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }
    ~RawPingPong()
    {
        closesocket(m_client);
        m_server.join();
    }
    void RoundTrip()
    {
        send(m_client, m_buffer.data(), m_size, 0);
        ReceiveExactly(m_client, m_buffer.data(), m_size);
    }

private:
    int m_size;
    std::vector<char> m_buffer;
    SOCKET m_client;
    std::thread m_server;
};

// The median of batch times per run: the machine is shared, so both sides are timed in
// alternating batches and the median is compared.
template <typename Work>
double MedianPerRun(std::vector<double>& batches, int runs, Work work)
{
    const double start = Now();
    for (int i = 0; i < runs; ++i) work();
    batches.push_back((Now() - start) / runs);
    std::vector<double> sorted = batches;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

}  // namespace

int main()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    PvkRegisterSocketWindowClass();
    EchoPeer peer;
    if (!peer.Start()) return 1;
    CPvkSocket socket(nullptr, 0, 0, 0, TRUE, PVK_MAX_PIECE);
    socket.ConfigureCodec(kKey, 128, PVK_CIPHER_AES, 0);
    if (!socket.Connect("127.0.0.1", peer.GetPort(), 5, nullptr, GetCurrentThreadId(), 0, kHello, sizeof(kHello), 0, 0)) {
        std::printf("connect failed\n");
        return 1;
    }
    // AES us: the four cipher passes of one round trip (request and reply, each enciphered and
    // deciphered once) on the same bytes, which the raw ping-pong does not do.
    std::printf("%-6s %12s %12s %7s %9s %18s\n", "body", "Transact us", "raw ping us", "ratio", "AES us",
                "(Transact-AES)/raw");
    for (int size : {100, 4096}) {
        std::vector<uint8_t> body(size, 0x5a);
        RequestRecord request{};
        request.head.id = 221080;
        request.length = size;
        request.data = body.data();
        const MessageContext context{0, 0, 1, 0, {0, 0}};
        int failed = 0;
        auto transact = [&] {
            RequestRecord response{};
            BOOL timedOut = FALSE;
            if (!socket.Transact(context, request, &response, &timedOut, 5000, 0, 0, TRUE, nullptr, 0)) ++failed;
            PvkFreeRequestData(&response);
        };
        RawPingPong raw(size);
        auto ping = [&] { raw.RoundTrip(); };
        // The cipher layer's input: the record (28 + size) and the compression head (20).
        const uint32_t plain = 28 + size + 20;
        std::vector<uint8_t> clear(plain, 0x5a), enciphered(plain - plain % 16 + 16), deciphered(enciphered.size() + 16);
        auto cipher = [&] {
            uint32_t m = 0;
            for (int side = 0; side < 2; ++side) {
                CPvkCipher().Transform(kKey, 128, clear.data(), plain, enciphered.data(), &m, PVK_CIPHER_AES | PVK_ENCODE);
                CPvkCipher().Transform(kKey, 128, enciphered.data(), m, deciphered.data(), &m, PVK_CIPHER_AES | PVK_DECODE);
            }
        };
        std::vector<double> transactBatches, rawBatches, cipherBatches;
        double transactTime = 0, rawTime = 0, cipherTime = 0;
        for (int batch = 0; batch < 15; ++batch) {
            transactTime = MedianPerRun(transactBatches, 100, transact);
            rawTime = MedianPerRun(rawBatches, 100, ping);
            cipherTime = MedianPerRun(cipherBatches, 100, cipher);
        }
        std::printf("%-6d %12.1f %12.1f %7.2f %9.1f %18.2f%s\n", size, transactTime * 1e6, rawTime * 1e6,
                    transactTime / rawTime, cipherTime * 1e6, (transactTime - cipherTime) / rawTime,
                    failed ? "  (requests failed)" : "");
    }

    // Pushed messages of 100 bytes, from the peer's sending to the owner's queue.
    const int pushes = 5000;
    std::vector<uint8_t> body(100, 0x33);
    RequestRecord push{};
    push.head.id = 211080;
    push.length = 100;
    push.data = body.data();
    const double start = Now();
    std::thread pusher([&] {
        for (int i = 0; i < pushes; ++i) peer.Push(push);
    });
    int received = 0;
    MSG message;
    while (received < pushes && GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message != WM_SOCKET_DATA) continue;
        auto* record = reinterpret_cast<RequestRecord*>(message.lParam);
        PvkFreeRequestData(record);
        delete record;
        delete reinterpret_cast<MessageContext*>(message.wParam);
        ++received;
    }
    const double elapsed = Now() - start;
    pusher.join();
    std::printf("pushed messages of 100 bytes: %.0f per second\n", pushes / elapsed);
    socket.Close();
    PvkUnregisterSocketWindowClass();
    WSACleanup();
    return 0;
}
