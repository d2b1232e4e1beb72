#pragma once

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// An observer of events that carry a record of type P.
template <typename P>
class Callback {
public:
    virtual ~Callback() = default;
    virtual void Invoke(P& params) = 0;
    virtual bool Equals(const Callback& other) const = 0;
    virtual std::unique_ptr<Callback> Clone() const = 0;
};

// Binds one object and one of its member functions. Two bindings are equal
// when they name the same object and the same member function, so an
// observer removes itself with a fresh binding equal to the one it added.
template <typename T, typename P>
class CallbackMethod : public Callback<P> {
public:
    using Method = void (T::*)(P&);

    CallbackMethod(T* object_, Method method_) : object(object_), method(method_) {}

    void Invoke(P& params) override { (object->*method)(params); }
    bool Equals(const Callback<P>& other) const override {
        const auto* same = dynamic_cast<const CallbackMethod*>(&other);
        return same != nullptr && same->object == object && same->method == method;
    }
    std::unique_ptr<Callback<P>> Clone() const override {
        return std::make_unique<CallbackMethod>(object, method);
    }

private:
    T* object;
    Method method;
};

// An ordered list of owned observers. Fire walks a snapshot of the list, so
// an observer may add or remove observers (itself included) while it runs:
// an entry removed during Fire is not called afterwards and is destroyed
// when the last Fire using it returns; an entry added is first called by
// the next Fire. The list itself is guarded, because audio events are fired
// from the audio threads.
//
// Remove waits for calls of the observer running on other threads, so an
// observer may be destroyed as soon as Remove returns. A call running on the
// removing thread itself (an observer removing itself or another observer
// of the same Fire) is not waited for: it is further up that thread's stack.
// The waiting needs an observer never to wait, while it runs, for a thread
// that removes it.
template <typename P>
class CallbackContainer {
public:
    CallbackContainer() = default;
    CallbackContainer(const CallbackContainer&) = delete;
    CallbackContainer& operator=(const CallbackContainer&) = delete;

    void Add(const Callback<P>& observer) {
        std::lock_guard lock(mutex);
        for (const auto& entry : entries) {
            if (entry->observer->Equals(observer)) {
                return;
            }
        }
        entries.push_back(std::make_shared<Entry>(observer.Clone()));
    }

    void Remove(const Callback<P>& observer) {
        std::unique_lock lock(mutex);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->observer->Equals(observer)) {
                const std::shared_ptr<Entry> entry = *it;
                entry->removed = true;
                entries.erase(it);
                const std::thread::id self = std::this_thread::get_id();
                callEnded.wait(lock, [&] {
                    return std::all_of(entry->callers.begin(), entry->callers.end(),
                                       [&](std::thread::id caller) { return caller == self; });
                });
                return;
            }
        }
    }

    void Fire(P& params) {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard lock(mutex);
            snapshot = entries;
        }
        const std::thread::id self = std::this_thread::get_id();
        for (const auto& entry : snapshot) {
            {
                std::lock_guard lock(mutex);
                if (entry->removed) {
                    continue;
                }
                entry->callers.push_back(self);
            }
            const CallEnd end{*this, *entry, self};
            entry->observer->Invoke(params);
        }
    }

    size_t Count() const {
        std::lock_guard lock(mutex);
        return entries.size();
    }

private:
    struct Entry {
        explicit Entry(std::unique_ptr<Callback<P>> o) : observer(std::move(o)) {}
        std::unique_ptr<Callback<P>> observer;
        // Both guarded by the container's mutex.
        bool removed = false;
        std::vector<std::thread::id> callers;  // threads running the observer now
    };

    // Marks a call ended however the observer returns.
    struct CallEnd {
        CallbackContainer& container;
        Entry& entry;
        std::thread::id caller;
        ~CallEnd() {
            std::lock_guard lock(container.mutex);
            entry.callers.erase(std::find(entry.callers.begin(), entry.callers.end(), caller));
            container.callEnded.notify_all();
        }
    };

    mutable std::mutex mutex;
    std::condition_variable callEnded;
    std::vector<std::shared_ptr<Entry>> entries;
};
