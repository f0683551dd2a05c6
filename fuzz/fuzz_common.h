// The property every file reader must have on arbitrary bytes: no crash, no sanitizer report,
// either a FormatError or records that write and read back to the same bytes.
#pragma once

#include "database/data_files.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tavrel::fuzz {

template <class R>
int fuzzFile(const db::FileFormat<R>& format, const std::uint8_t* data, std::size_t size) {
    codec::ByteView bytes(data, size);
    db::RecordFile<R> file;
    try {
        file = db::parseFile(format, bytes);
    } catch (const codec::FormatError&) {
        return 0;  // refused with a message: fine
    }
    if (format.first != db::FirstRecord::None && file.first.empty()) return 0;  // an empty file: nothing to write
    // What was read is written as the layout says, and reads back to the same bytes.
    codec::Bytes once = db::writeFile(format, file);
    codec::Bytes twice;
    try {
        twice = db::writeFile(format, db::parseFile(format, once));
    } catch (const codec::FormatError&) {
        std::abort();  // the writer wrote something its own reader refuses
    }
    if (once != twice) std::abort();
    if (once.size() != size) std::abort();  // records are fixed-size: same count, same length
    return 0;
}

}  // namespace tavrel::fuzz

#define TAVREL_FUZZ_FILE(format)                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        return ::tavrel::fuzz::fuzzFile(::tavrel::db::format, data, size);            \
    }
