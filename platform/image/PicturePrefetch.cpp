// The prefetched pictures, waiting in a table until their loads take them.
#include "platform/image/PicturePrefetch.h"

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// A decoding: the pixels, or none when the file could not be decoded.
using Decoding = std::unique_ptr<DecodedPng>;

std::mutex g_lock;
std::map<std::string, std::future<Decoding>> g_waiting;

}  // namespace

void CPicturePrefetch::Start(const std::vector<std::string>& paths, int maxSide)
{
    std::vector<std::promise<Decoding>> promises(paths.size());
    {
        std::lock_guard lock(g_lock);
        for (size_t i = 0; i < paths.size(); ++i) g_waiting[paths[i]] = promises[i].get_future();
    }
    std::thread([paths, maxSide, promises = std::move(promises)]() mutable {
        for (size_t i = 0; i < paths.size(); ++i) {
            auto png = std::make_unique<DecodedPng>();
            promises[i].set_value(DecodePngFile(paths[i].c_str(), maxSide, *png) ? std::move(png) : nullptr);
        }
    }).detach();
}

bool CPicturePrefetch::Take(const char* path, DecodedPng& png)
{
    std::future<Decoding> decoding;
    {
        std::lock_guard lock(g_lock);
        auto found = g_waiting.find(path);
        if (found == g_waiting.end()) return false;
        decoding = std::move(found->second);
        g_waiting.erase(found);
    }
    const Decoding decoded = decoding.get();
    if (!decoded) return false;
    png = std::move(*decoded);
    return true;
}
