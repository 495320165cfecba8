// libFuzzer target for the save file reader: any input is refused cleanly or survives a trip
// through the writer (save_reader_check.h). Built only with clang (tools/CMakeLists.txt); run
//   build/fuzz/tools/fuzz_save_reader -max_len=65536 tests/data/save_corpus
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "tools/save_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = tools::saveReaderFault(std::span<const std::uint8_t>(data, size));
    if (!fault.empty()) {
        std::fprintf(stderr, "save reader: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
