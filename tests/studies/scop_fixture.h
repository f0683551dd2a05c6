// The shipped sample catalogue (TAVREL_DATA) with its heat pumps, for the SCOP study tests.
#pragma once

#include "shipped_catalogue.h"

#include "database/data_store.h"
#include "engine/heat_pump.h"
#include "engine/model_catalogue.h"
#include "engine/product_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tavrel::testing {

// The shipped catalogue, for the studies of its heat pumps.
using ShippedHeatPumps = ShippedCatalogue;

inline ShippedHeatPumps& shippedHeatPumps() { return shippedCatalogue(); }

// The numbers of a SCOP log's bin lines, ten per line (the table between the "Bin" header and
// the line of sums).
inline std::vector<std::vector<double>> ScopLogBins(const std::string& log) {
    std::vector<std::vector<double>> rows;
    std::istringstream in(log);
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Bin\t", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (line.rfind("\t", 0) == 0) break;  // the sums
        std::vector<double> cells;
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, '\t');) cells.push_back(std::strtod(f.c_str(), nullptr));
        rows.push_back(cells);
    }
    return rows;
}

}  // namespace tavrel::testing

#define REQUIRE_HEAT_PUMPS()                                              \
    auto& shipped = ::tavrel::testing::shippedHeatPumps();                \
    ASSERT_TRUE(shipped.problem.empty()) << "the shipped catalogue: " << shipped.problem
