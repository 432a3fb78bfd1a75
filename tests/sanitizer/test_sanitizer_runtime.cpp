// The sanitizer pass itself, in the environment quorvane_add_test() gives every test:
// LeakSanitizer is on and finds a leak, and its leak check gets through a run in which a
// loaded library's thread-local storage starts 16 bytes into a page. GCC 12's runtime
// takes such a block for an old C library's TLS header and reads a bogus range from the
// bytes before it; its leak check then crashed ("Tracer caught signal 11", "LeakSanitizer
// has encountered a fatal error") wherever the heap's layout put a plugin's block there.
#include <QLibrary>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <sanitizer/lsan_interface.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// XOR-ed into the address of the block made to leak, so that no scanned memory holds it.
constexpr std::uintptr_t kDisguise = 0x5a5a5a5a5a5a5a5aU;

// Allocates on a thread that then ends, so that neither this thread's stack nor its
// registers hold the address; returns it disguised.
std::uintptr_t disguisedAllocation(std::size_t size) {
    std::uintptr_t disguised = 0;
    std::thread([&disguised, size] {
        disguised = reinterpret_cast<std::uintptr_t>(std::malloc(size)) ^ kDisguise;
    }).join();
    return disguised;
}

}  // namespace

class SanitizerRuntimeTest : public QObject {
    Q_OBJECT

  private slots:
    void findsALeak();
    void leakCheckSurvivesTlsBlockAtPageOffset16();
};

void SanitizerRuntimeTest::findsALeak() {
    QCOMPARE(__lsan_do_recoverable_leak_check(), 0);
    const std::uintptr_t disguised = disguisedAllocation(64);
    qInfo("A leak of 64 bytes is reported next, on purpose.");
    const int found = __lsan_do_recoverable_leak_check();
    std::free(reinterpret_cast<void*>(disguised ^ kDisguise));
    QCOMPARE(found, 1);
}

void SanitizerRuntimeTest::leakCheckSurvivesTlsBlockAtPageOffset16() {
    QLibrary module(QStringLiteral(QUORVANE_DTLS_MODULE));
    QVERIFY2(module.load(), qPrintable(module.errorString()));
    using ValueFunction = std::int32_t* (*)();
    const auto value = reinterpret_cast<ValueFunction>(module.resolve("quorvane_dtls_value"));
    QVERIFY(value != nullptr);

    // The allocator hands out blocks of one size class one after the other: allocate
    // blocks of the TLS block's size until the next one starts 16 bytes into a page, then
    // let this thread's first use of the variable allocate the TLS block there.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::vector<void*> pads{std::malloc(sizeof(std::int32_t)), std::malloc(sizeof(std::int32_t))};
    const std::uintptr_t stride =
        reinterpret_cast<std::uintptr_t>(pads[1]) - reinterpret_cast<std::uintptr_t>(pads[0]);
    while (pads.size() < 100000 &&
           (reinterpret_cast<std::uintptr_t>(pads.back()) + stride) % page != 16)
        pads.push_back(std::malloc(sizeof(std::int32_t)));
    std::int32_t* block = value();
    for (void* pad : pads)
        std::free(pad);
    QCOMPARE(reinterpret_cast<std::uintptr_t>(block) % page, std::uintptr_t{16});
    *block = 1;

    QCOMPARE(__lsan_do_recoverable_leak_check(), 0);
}

QTEST_GUILESS_MAIN(SanitizerRuntimeTest)
#include "test_sanitizer_runtime.moc"
