// A fresh copy of the shipped catalogue for tests that change its heat-pump list, with helpers
// to pick compressors by property and to read records of a written heat-pump file.
#pragma once

#include "core/record_codec.h"
#include "database/data_store.h"
#include "engine/model_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace tavrel::testing {

struct FreshCatalogue {
    db::TdataStore store;
    std::string problem;

    FreshCatalogue() {
        const char* data = std::getenv("TAVREL_DATA");
        if (!data || !*data) {
            problem = "TAVREL_DATA is not set";
            return;
        }
        store.load(std::string(data), nullptr, EngineLoadOptions());
        if (!store.usable()) problem = std::string(data) + ": not a usable catalogue";
    }

    // The first compressor of a heat-pump compressor family (kind "H"), else the first one.
    const db::CompressorEntry* heatPumpCompressor(int skip = 0) const {
        for (const auto& c : store.compressors)
            if (c->family && c->family->kind == 'H' && skip-- <= 0) return c.get();
        return store.compressors.empty() ? nullptr : store.compressors.front().get();
    }
};

// A scratch folder of its own for each test program.
inline std::string scratchFile(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("tavrel-hpedit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// A little-endian value at a byte offset of record `index` (0 = header) of a heat-pump file.
template <class T>
T valueAt(const codec::Bytes& file, std::size_t index, std::size_t offset) {
    T v{};
    const std::size_t at = index * 177 + offset;
    EXPECT_LE(at + sizeof(T), file.size());
    if (at + sizeof(T) <= file.size()) std::memcpy(&v, file.data() + at, sizeof(T));
    return v;
}

}  // namespace tavrel::testing
