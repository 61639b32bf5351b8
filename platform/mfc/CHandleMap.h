#pragma once
// Maps system handles to their C++ objects. Permanent objects are attached by their owner and
// are seen from every thread; a handle without one gets a temporary object of the calling thread,
// deleted at the thread's next idle time (or the end of a thread of the layer) without touching
// the handle.
#include <windows.h>

#include <memory>
#include <mutex>
#include <unordered_map>

template <class T, class H, H T::*Handle>
class CHandleMap {
public:
    static T* FromHandlePermanent(H h)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        auto it = Permanent().find(h);
        return it == Permanent().end() ? nullptr : it->second;
    }

    static T* FromHandle(H h)
    {
        if (!h) return nullptr;
        if (T* object = FromHandlePermanent(h)) return object;
        auto& temporary = Temporary().objects;
        auto it = temporary.find(h);
        if (it != temporary.end()) return it->second.get();
        auto object = std::make_unique<T>();
        object.get()->*Handle = h;
        return temporary.emplace(h, std::move(object)).first->second.get();
    }

    // The object takes the handle (it has none yet) as a permanent object.
    static BOOL Attach(T* object, H h)
    {
        if (!h || object->*Handle) return FALSE;
        object->*Handle = h;
        SetPermanent(h, object);
        return TRUE;
    }

    // The object lets its handle go; the handle is returned.
    static H Detach(T* object)
    {
        H h = object->*Handle;
        if (h && FromHandlePermanent(h) == object) RemoveHandle(h);
        object->*Handle = nullptr;
        return h;
    }

    static void SetPermanent(H h, T* object)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Permanent()[h] = object;
    }

    static void RemoveHandle(H h)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Permanent().erase(h);
    }

    static void DeleteTemp() { Temporary().Clear(); }
    // At the end of a thread: its temporaries and their map.
    static void FreeTemp()
    {
        delete TemporaryPointer();
        TemporaryPointer() = nullptr;
    }

private:
    struct TemporaryObjects {
        std::unordered_map<H, std::unique_ptr<T>> objects;
        void Clear()
        {
            for (auto& entry : objects) entry.second.get()->*Handle = nullptr;  // the handle is not ours
            objects.clear();
        }
        ~TemporaryObjects() { Clear(); }
    };

    // A plain pointer per thread: a thread-local object with a destructor is not safe at the
    // end of threads started by the C runtime here.
    static TemporaryObjects*& TemporaryPointer()
    {
        static thread_local TemporaryObjects* temporary = nullptr;
        return temporary;
    }

    // Never destroyed: objects with static storage (CWnd::wndTop...) still look here at exit.
    static std::mutex& Mutex()
    {
        static std::mutex* mutex = new std::mutex;
        return *mutex;
    }
    static std::unordered_map<H, T*>& Permanent()
    {
        static auto* map = new std::unordered_map<H, T*>;
        return *map;
    }
    static TemporaryObjects& Temporary()
    {
        TemporaryObjects*& temporary = TemporaryPointer();
        if (!temporary) temporary = new TemporaryObjects;
        return *temporary;
    }
};
