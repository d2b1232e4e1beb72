#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Stream/Callback.h"
#include "Engine/Stream/Document.h"

namespace {

struct Event {
    int value = 0;
};

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    CallbackContainer<Event>* container = nullptr;

    void OnA(Event& e) { log->push_back(name + "A" + std::to_string(e.value)); }
    void OnB(Event& e) { log->push_back(name + "B" + std::to_string(e.value)); }
    void RemoveSelf(Event& e) {
        OnA(e);
        container->Remove(CallbackMethod<Listener, Event>(this, &Listener::RemoveSelf));
    }
    void AddOther(Event& e);
    Listener* other = nullptr;
};

void Listener::AddOther(Event& e) {
    OnA(e);
    container->Add(CallbackMethod<Listener, Event>(other, &Listener::OnB));
}

}  // namespace

TEST(CallbackContainer, AddRemoveAndOrder) {
    std::vector<std::string> log;
    Listener x{&log, "x"};
    CallbackContainer<Event> c;
    c.Add(CallbackMethod<Listener, Event>(&x, &Listener::OnA));
    c.Add(CallbackMethod<Listener, Event>(&x, &Listener::OnA));            // duplicate: kept once
    c.Add(CallbackMethod<Listener, Event>(&x, &Listener::OnB));            // other member: kept
    c.Remove(CallbackMethod<Listener, Event>(&x, &Listener::RemoveSelf));  // never added
    Event e{1};
    c.Fire(e);
    EXPECT_EQ(log, (std::vector<std::string>{"xA1", "xB1"}));
    c.Remove(CallbackMethod<Listener, Event>(&x, &Listener::OnA));
    log.clear();
    c.Fire(e);
    EXPECT_EQ(log, (std::vector<std::string>{"xB1"}));
}

TEST(CallbackContainer, ObserversMayChangeTheListWhileItFires) {
    std::vector<std::string> log;
    CallbackContainer<Event> c;
    Listener quitter{&log, "q", &c};
    Listener adder{&log, "a", &c};
    Listener late{&log, "l", &c};
    Listener victim{&log, "v", &c};
    adder.other = &late;
    c.Add(CallbackMethod<Listener, Event>(&quitter, &Listener::RemoveSelf));
    c.Add(CallbackMethod<Listener, Event>(&adder, &Listener::AddOther));
    c.Add(CallbackMethod<Listener, Event>(&victim, &Listener::OnA));
    Event e{1};
    c.Fire(e);
    // The entry added during the first Fire is first called by the second.
    EXPECT_EQ(log, (std::vector<std::string>{"qA1", "aA1", "vA1"}));
    log.clear();
    e.value = 2;
    c.Fire(e);
    EXPECT_EQ(log, (std::vector<std::string>{"aA2", "vA2", "lB2"}));
}

TEST(CallbackContainer, AnEntryRemovedByAnEarlierOneIsNotCalled) {
    std::vector<std::string> log;
    CallbackContainer<Event> c;
    struct Remover {
        CallbackContainer<Event>* c;
        Listener* victim;
        void Run(Event&) { c->Remove(CallbackMethod<Listener, Event>(victim, &Listener::OnA)); }
    };
    Listener victim{&log, "v"};
    Remover remover{&c, &victim};
    c.Add(CallbackMethod<Remover, Event>(&remover, &Remover::Run));
    c.Add(CallbackMethod<Listener, Event>(&victim, &Listener::OnA));
    Event e{1};
    c.Fire(e);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(c.Count(), 1u);
}

namespace {

class CountingDocument : public Document {
public:
    int first = 0;
    int last = 0;

protected:
    void OnFirstBeginUpdate() override { ++first; }
    void OnLastEndUpdate() override { ++last; }
};

}  // namespace

TEST(Document, UpdateBracketsNestAndHooksRunOncePerOutermost) {
    CountingDocument d;
    d.EndUpdate();  // unmatched: nothing
    EXPECT_EQ(d.GetUpdateCount(), 0);
    EXPECT_EQ(d.last, 0);
    d.BeginUpdate();
    d.BeginUpdate();
    d.EndUpdate();
    EXPECT_EQ(d.last, 0);
    d.EndUpdate();
    EXPECT_EQ(d.first, 1);
    EXPECT_EQ(d.last, 1);
    EXPECT_EQ(d.GetUpdateCount(), 0);
}

// Remove waits for a call of the observer running on another thread, so the
// observer can be destroyed as soon as Remove returns; and no call starts
// after it.
TEST(CallbackContainer, RemoveWaitsForACallRunningOnAnotherThread) {
    struct Slow {
        std::atomic<bool> entered{false};
        std::atomic<bool> release{false};
        std::atomic<bool> finished{false};
        std::atomic<int> calls{0};
        void On(Event&) {
            ++calls;
            entered = true;
            while (!release) {
                std::this_thread::yield();
            }
            finished = true;
        }
    };
    CallbackContainer<Event> c;
    auto slow = std::make_unique<Slow>();
    const CallbackMethod<Slow, Event> binding(slow.get(), &Slow::On);
    c.Add(binding);
    std::thread audio([&] {
        Event e{1};
        c.Fire(e);
    });
    while (!slow->entered) {
        std::this_thread::yield();
    }
    std::atomic<bool> removed{false};
    bool finishedWhenRemoved = false;
    std::thread remover([&] {
        c.Remove(binding);
        finishedWhenRemoved = slow->finished;
        removed = true;
    });
    // However long the call takes, Remove does not return before it ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(removed);
    slow->release = true;
    remover.join();
    audio.join();
    EXPECT_TRUE(finishedWhenRemoved);
    slow.reset();  // safe now
    Event e{2};
    c.Fire(e);
    EXPECT_EQ(c.Count(), 0u);
}

// Many threads firing while observers come and go: every call finds its
// observer alive.
TEST(CallbackContainer, FiringAndRemovingFromManyThreads) {
    struct Counter {
        std::atomic<int> calls{0};
        std::atomic<bool> alive{true};
        std::atomic<int> callsWhileDead{0};
        void On(Event&) {
            if (!alive)
                ++callsWhileDead;
            ++calls;
        }
    };
    CallbackContainer<Event> c;
    std::atomic<bool> stop{false};
    std::vector<std::thread> firers;
    for (int t = 0; t < 3; ++t) {
        firers.emplace_back([&, t] {
            while (!stop) {
                Event e{t};
                c.Fire(e);
            }
        });
    }
    int deadCalls = 0;
    for (int round = 0; round < 300; ++round) {
        Counter counter;
        const CallbackMethod<Counter, Event> binding(&counter, &Counter::On);
        c.Add(binding);
        std::this_thread::yield();
        c.Remove(binding);
        counter.alive = false;
        deadCalls += counter.callsWhileDead;
    }
    stop = true;
    for (auto& t : firers)
        t.join();
    EXPECT_EQ(deadCalls, 0);
}
