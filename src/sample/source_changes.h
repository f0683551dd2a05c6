// What moved between the generated sources of a folder and a fresh synthesis: for each file the
// records (models, performance records, envelopes) that changed and, in each, the figures that
// moved most, with their old and new values.
#pragma once

#include "sample/synthesize.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavrel::sample {

// One figure of a record: where it is in the record ("A[2]", "text"), before and after.
struct FigureChange {
    std::string field;
    std::string before, after;  // as the sources write them; "" when absent
    double relative = 0;        // (after - before) / |before|; NaN when not two numbers
};

// One record of a generated file that is new, gone or changed.
struct RecordChange {
    std::string record;                // "QR021A, R404A (record 2)", "UC-QR007A-405", …
    std::string what = "changed";      // "changed", "new" or "gone"
    std::vector<FigureChange> figures;  // largest relative change first, then the texts
    double largest = 0;                 // the largest |relative| of its figures
};

struct FileChange {
    std::string file;
    std::size_t records = 0;              // records in the fresh synthesis
    std::size_t changed = 0;              // records new, gone or changed
    std::vector<RecordChange> changes;    // largest change first
    bool wholeFile = false;               // not comparable record by record (not a list, or unreadable)
};

// The files of `synthesis` whose text differs from the folder's, compared record by record.
std::vector<FileChange> CompareSources(const std::filesystem::path& folder, const Synthesis& synthesis);

// A report of the changes for a developer: at most `recordsPerFile` records of each file and
// `figuresPerRecord` figures of each, then the question whether the change was meant, naming the
// command that writes the new sources (`command`).
std::string DescribeSourceChanges(const std::vector<FileChange>& changes, const std::string& command,
                                  std::size_t recordsPerFile = 8, std::size_t figuresPerRecord = 4);

}  // namespace tavrel::sample
