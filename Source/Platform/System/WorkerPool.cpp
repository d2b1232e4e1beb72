#include "Platform/System/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>

namespace {

// How often a waiting caller pumps its progress callback: often enough that
// Esc answers at once and a progress bar moves smoothly.
constexpr auto kProgressInterval = std::chrono::milliseconds(30);

thread_local bool insideWorkerTask = false;

size_t DefaultThreadCount() {
    if (const char* text = std::getenv("TESSIVOX_WORKERS")) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && value >= 1 && value <= 256) {
            return static_cast<size_t>(value);
        }
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

struct WorkerPool::Job {
    const std::function<void(size_t)>* task = nullptr;
    size_t count = 0;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    // Guarded by the pool's mutex.
    size_t finished = 0;
    size_t claimed = 0;
    std::condition_variable changed;
};

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(DefaultThreadCount());
    return pool;
}

WorkerPool::WorkerPool(size_t threads) {
    threads = std::max<size_t>(1, threads);
    workers.reserve(threads);
    for (size_t i = 0; i < threads; ++i) {
        workers.emplace_back([this] { WorkerLoop(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : workers) {
        t.join();
    }
}

size_t WorkerPool::PartCount(size_t total, size_t partSize) {
    if (partSize == 0) {
        return 0;
    }
    return total / partSize + (total % partSize != 0 ? 1 : 0);
}

size_t WorkerPool::PartEnd(size_t index, size_t total, size_t partSize) {
    return std::min(total, (index + 1) * partSize);
}

bool WorkerPool::RunTask(Job& job, size_t index) {
    try {
        (*job.task)(index);
        return true;
    } catch (...) {
        // A task that throws (out of memory, say) fails the run; the
        // exception never leaves the pool.
        job.failed = true;
        job.stop = true;
        return false;
    }
}

void WorkerPool::WorkerLoop() {
    insideWorkerTask = true;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) {
            return;  // stopping and nothing left
        }
        std::shared_ptr<Job> job = queue.front();
        const size_t index = job->next.fetch_add(1);
        if (index >= job->count || job->stop) {
            // Every task of this job is claimed (or it was stopped): the job
            // leaves the queue; its caller waits for the running ones.
            queue.pop_front();
            continue;
        }
        ++job->claimed;
        lock.unlock();
        RunTask(*job, index);
        lock.lock();
        ++job->finished;
        job->changed.notify_all();
    }
}

bool WorkerPool::ParallelFor(size_t count, const std::function<void(size_t)>& task,
                             const Progress& progress) {
    if (count == 0) {
        return !progress || progress(0, 0);
    }
    if (insideWorkerTask || workers.size() == 1 || count == 1) {
        // Serial: nested calls, a one-thread pool, or a single task.
        for (size_t i = 0; i < count; ++i) {
            if (progress && !progress(i, count)) {
                return false;
            }
            try {
                task(i);
            } catch (...) {
                return false;
            }
        }
        return !progress || progress(count, count);
    }

    auto job = std::make_shared<Job>();
    job->task = &task;
    job->count = count;
    std::unique_lock lock(mutex);
    queue.push_back(job);
    wake.notify_all();
    for (;;) {
        const bool allDone =
            job->finished == count || (job->stop && job->finished == job->claimed &&
                                       std::find(queue.begin(), queue.end(), job) == queue.end());
        if (allDone) {
            break;
        }
        job->changed.wait_for(lock, kProgressInterval);
        if (progress && !job->stop) {
            const size_t done = job->finished;
            lock.unlock();
            const bool goOn = progress(done, count);
            lock.lock();
            if (!goOn) {
                job->stop = true;
            }
        }
        if (job->stop) {
            // Take the job off the queue so no worker claims another task.
            auto it = std::find(queue.begin(), queue.end(), job);
            if (it != queue.end()) {
                queue.erase(it);
            }
        }
    }
    lock.unlock();
    if (job->stop || job->failed) {
        return false;
    }
    return !progress || progress(count, count);
}
