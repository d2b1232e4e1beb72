// Run-time defaults of the sanitizer build, linked into each of its programs
// (the ASAN_OPTIONS of a run still override them).
//
// The address sanitizer runtime of this compiler finds the thread-local block
// of a library loaded at run time by intercepting __tls_get_addr. Where the
// block is not in the static area it reads the 16 bytes before the block as
// the header that old C libraries wrote there. Since glibc 2.25 the block is
// an ordinary heap allocation, so whenever it happens to start 16 bytes into
// a page (the image plugins' JPEG library, with its 8-byte block, does that
// now and then) the runtime takes its own chunk header for the block's start
// and size. The leak check at exit then scans from an address near zero and
// dies ("Tracer caught signal 11"). Without the interception nothing is lost:
// those blocks are heap allocations reachable from the thread's vector of
// them, so what they point to stays reachable, and real leaks are reported.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
