// A loadable library with thread-local storage of its own, as Qt's plugins have: each
// thread's copy is a dynamic TLS block that the C library allocates on first use.
#include <cstdint>

namespace {
// The one variable of the library's TLS block: its first use on a thread allocates
// that thread's block, so the test decides when.
thread_local std::int32_t t_value = 0;
}  // namespace

extern "C" std::int32_t* quorvane_dtls_value() {
    return &t_value;
}
