#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The one process-wide pool of worker threads that parallel analyses and
// batch work share. The threads are plain std::threads, one per core (or
// TESSIVOX_WORKERS when that is set to a number from 1 to 256), started on
// first use and joined when the program exits.
//
// Work is given as a count of tasks; callers split their frames or blocks
// into tasks by a fixed rule that does not depend on ThreadCount(), so the
// results are the same on every machine whatever the number of cores.
class WorkerPool {
public:
    // Called on the calling thread while tasks run: tasks finished so far and
    // the total. Returning false stops the run: no task starts afterwards.
    using Progress = std::function<bool(size_t done, size_t total)>;

    static WorkerPool& Shared();

    explicit WorkerPool(size_t threads);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    size_t ThreadCount() const { return workers.size(); }

    // Runs task(0) ... task(count - 1), each exactly once, and returns when
    // every started task has ended. True when all ran; false when progress
    // stopped the run or a task threw (the other tasks still end normally).
    // A call from inside a task runs its tasks serially on that thread, so
    // nested parallel work cannot deadlock the pool.
    bool ParallelFor(size_t count, const std::function<void(size_t)>& task,
                     const Progress& progress = {});

    // The range [begin, end) of part `index` when `total` items are split
    // into parts of `partSize` (the last one shorter); callers use it to make
    // a split that depends on the data alone.
    static size_t PartCount(size_t total, size_t partSize);
    static size_t PartBegin(size_t index, size_t partSize) { return index * partSize; }
    static size_t PartEnd(size_t index, size_t total, size_t partSize);

private:
    struct Job;

    void WorkerLoop();
    static bool RunTask(Job& job, size_t index);

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> queue;
    std::vector<std::thread> workers;
    bool stopping = false;
};
