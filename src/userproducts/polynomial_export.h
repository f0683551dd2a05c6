// The export of a compressor's performance as ten-coefficient polynomials of the EN 12900 /
// AHRI 540 form: the compressor rated over its standard table at the rating conditions of the
// chosen standard, capacity, power, current and mass flow fitted by least squares, and the
// tab-separated file engineers take into their own plant software.
#pragma once

#include "core/conditions.h"
#include "core/workbook.h"
#include "engine/polynomial_fit.h"

#include <string>
#include <vector>

namespace tavrel {

class TComp;

namespace polynomial_export_status {
inline constexpr int kOk = 0;
inline constexpr int kNotAvailable = -1;       // not a compressor mode, or no compressor
inline constexpr int kDigitalTranscritical = -2;
inline constexpr int kCalculation = -3;        // the conditions or the table could not be rated
inline constexpr int kFitting = -4;            // a fit failed (too few points, dependent terms)
}  // namespace polynomial_export_status

// The largest miss (percent of the rating) a fitted point may show before the export warns.
inline constexpr double kPolynomialFitTolerancePercent = 1.0;

struct PolynomialExportInput {
    TComp* compressor = nullptr;  // rated over the table; its speed and modulation are restored
    TConditions conditions;       // the main window's
    int productMode = 0;          // 0 compressors, 2 heat-pump compressors
    int unitSystem = 1;           // 1 SI, 2 Imperial (°F, Btu/h, W, lb/h)
    bool en = true;               // EN 12900, else AHRI 540
    std::string versionText;      // the catalogue's version text
};

// One rated table cell, in the units of the export.
struct PolynomialSample {
    double S = 0, D = 0;
    double capacity = 0, power = 0, current = 0, massFlow = 0;
    double suctionPressure = 0, dischargePressure = 0;
    double suctionGas = 0, liquid = 0;
};

struct PolynomialExportResult {
    int status = polynomial_export_status::kOk;
    std::string message;  // the outcome's text for the user when it is not a success
    bool transcritical = false;   // D is the discharge pressure
    bool currentFitted = false;   // the compressor shows current and its supply has phases
    TConditions conditions;       // as rated
    std::vector<PolynomialSample> points;
    PolynomialFit capacity, power, current, massFlow;
    // One line per fitted quantity whose worst point misses the program's own rating by more
    // than kPolynomialFitTolerancePercent; the window shows them, the file carries them and the
    // command line refuses the export with --strict.
    std::vector<std::string> warnings;
    bool ok() const { return status == polynomial_export_status::kOk; }
};

// Rates and fits; the compressor's speed and modulation are as before afterwards (its last
// results are the table's last cell: rate it again).
PolynomialExportResult CalculatePolynomialExport(const PolynomialExportInput& in);

// The tab-separated text of a successful export.
std::string PolynomialExportText(const PolynomialExportInput& in, const PolynomialExportResult& r);
// The same export as a workbook: the model's lines above the frozen coefficient captions, every
// coefficient a number with the digits the text shows.
Workbook PolynomialExportWorkbook(const PolynomialExportInput& in, const PolynomialExportResult& r);

}  // namespace tavrel
