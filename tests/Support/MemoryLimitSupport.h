#pragma once

// Runs a reader in a forked child whose address space is limited, so a
// reader that believes a lying header and allocates what it claims dies
// (std::bad_alloc, or a crash) instead of passing.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>

namespace testsupport {

// The sanitizers reserve terabytes of address space for their shadow
// memory, so an address space limit cannot be set under them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kCanLimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kCanLimitAddressSpace = false;
#else
inline constexpr bool kCanLimitAddressSpace = true;
#endif
#else
inline constexpr bool kCanLimitAddressSpace = true;
#endif

inline constexpr uint64_t kReaderMemoryLimit = uint64_t{256} << 20;

// How the child ended: "ok", "failed" (the check returned false), "out of
// memory" or the signal that killed it.
inline std::string RunWithMemoryLimit(const std::function<bool()>& read,
                                      uint64_t limit = kReaderMemoryLimit) {
    const pid_t child = ::fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        struct rlimit bound {};
        ::getrlimit(RLIMIT_AS, &bound);
        bound.rlim_cur = limit;
        ::setrlimit(RLIMIT_AS, &bound);
        try {
            ::_exit(read() ? 0 : 1);
        } catch (const std::bad_alloc&) {
            ::_exit(3);
        } catch (...) {
            ::_exit(4);
        }
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return "wait failed";
    }
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    switch (WEXITSTATUS(status)) {
        case 0:
            return "ok";
        case 1:
            return "failed";
        case 3:
            return "out of memory";
        default:
            return "exit " + std::to_string(WEXITSTATUS(status));
    }
}

}  // namespace testsupport
