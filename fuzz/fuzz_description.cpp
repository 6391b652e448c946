// The device description reader.
#include "fuzz/xmlharness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The core application is made on the first input only and kept, never deleted, for every
    // later input of the run.
    static QCoreApplication *application = [] {
        // Static, since QCoreApplication requires argc and argv to stay valid for its whole
        // lifetime.
        static int argc = 1;
        static char name[] = "fuzz_description";
        static char *argv[] = {name, nullptr};
        return new QCoreApplication(argc, argv);
    }();
    Q_UNUSED(application)
    return fuzzDescription(data, size);
}
