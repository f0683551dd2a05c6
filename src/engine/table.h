// Performance tables: one model rated over a grid of condensing values (rows) and evaporating
// values (columns). Each cell keeps the status and the whole results vector of its rating, so a
// view can show any value kind without rating again. The grid comes from a user's table
// definition or is generated from the model's operating envelopes.
#pragma once

#include "engine/model.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

class TComp;

namespace db {
struct CustomTableRecord;
}

inline constexpr int kMaxTableValues = 22;

// The grid as a user defines it (the in-memory form of a custom table record): values in the
// definition's unit system (°F for Imperial, °C otherwise).
struct TableDefinition {
    std::string name;                 // at most 255 characters
    std::int32_t productMode = 0;     // the product mode it was defined for; only carried
    std::int32_t unitSystem = 1;      // 1 SI, 2 Imperial (°F), 3 kCal (°C)
    std::int32_t condensingCount = 0;   // 0..22
    std::int32_t evaporatingCount = 0;  // 0..22
    std::array<float, kMaxTableValues> evaporating{};
    std::array<float, kMaxTableValues> condensing{};
};

// A custom table record of the preferences as a table definition, and back.
TableDefinition DefinitionFromRecord(const db::CustomTableRecord& record);
db::CustomTableRecord RecordFromDefinition(const TableDefinition& definition);

// One cell: the status and the model's results vector after the cell's rating (entry 0 holds the
// status too). A failed compressor rating keeps only the status.
struct TableCell {
    std::int32_t status = 0;
    Results results{};
};

// One row of a table: its condensing value as defined and in °C, and its cells.
class TrowObj {
public:
    TrowObj(double value, double valueC) : value(value), valueC(valueC) {}
    double value;   // in the definition's unit
    double valueC;  // °C
    std::array<TableCell, kMaxTableValues> cells{};
};

class TTableObject {
public:
    TTableObject(TableDefinition definition, bool automaticGrid);
    // An empty table: no name, unit system 1, no values.
    static TTableObject CreateEmpty(bool automaticGrid);

    TableDefinition definition;
    bool automaticGrid = false;
    bool filled = false;
    std::vector<TrowObj> rows;
    // Why a model could not fill the table, as a text key, when it says more than the general
    // message of the view; empty otherwise. Cleared with the rows.
    std::string reasonKey;

    // Frees every row.
    void Clear() {
        rows.clear();
        reasonKey.clear();
    }
    // The SI (°C) value lists from the definition: Imperial values become (T + 40) ÷ 1.8 − 40.
    void ConvertToSI();
    // Evenly spaced values in the definition's unit: value i = start + i · step; counts at most 22.
    void SetGrid(int evapCount, int condCount, double condStep, double evapStep, double condStart, double evapStart);
    // Sets the definition's values in its own unit (at most 22 of each).
    void SetValues(const std::vector<double>& evaporating, const std::vector<double>& condensing);

    int evaporatingCount() const;
    int condensingCount() const;
    // SI values, index 1..22 (0 outside).
    double EvaporatingSI(int index) const;
    double CondensingSI(int index) const;

    // Status and results entry of a cell; rows and columns from 1. A cell outside the table has
    // status kStatusNoCalculation and value 0.
    int CellStatus(int row, int column) const;
    double CellValue(int row, int column, int kind) const;
    const TableCell* Cell(int row, int column) const;

    // Adds a row for the condensing value of index 1..22 and returns it.
    TrowObj& AddRow(int index);

private:
    std::array<float, kMaxTableValues> evapSI_{};
    std::array<float, kMaxTableValues> condSI_{};
};

// ---- grid rules (values in the unit named) -------------------------------------------------------

// Evaporating values in °C from an envelope extent: from 5 times the rounded minimum divided by 5
// and truncated toward zero, with steps of 5 except +2 after 5, +3 after 7 and +2.5 from 10 to
// 14, while not above the maximum; at most 22.
std::vector<double> EvaporatingGrid(double minEvap, double maxEvap);
// Condensing values in °C from an extent: 5 K steps from 5 times the rounded minimum divided by 5
// and truncated toward zero (the rounded minimum first when that start lies below it), while not
// above the maximum; the maximum (to 0.1) closes the list when the next step overshoots it by
// less than 3.1 K; at most 22.
std::vector<double> CondensingGrid(double minCond, double maxCond);
// Gas-cooler outlet rows of a transcritical compressor: 5, 10, ..., 40 °C, or 30, 40, ..., 100 °F.
std::vector<double> TranscriticalGrid(bool imperial);
// Imperial (°F) values: condensing from the nearest multiple of 10 to the minimum (+10 when that
// is below it), evaporating from the nearest multiple of 10, in steps of 10; at most 22.
std::vector<double> ImperialCondensingGrid(double minCondF, double maxCondF);
std::vector<double> ImperialEvaporatingGrid(double minEvapF, double maxEvapF, double step = 10.0);

// ---- compressor tables ------------------------------------------------------------------------------

// The default grid of a compressor from its envelopes, in the display unit system.
void SetupCompressorTableGrid(TComp& compressor, TTableObject& table, int unitSystem);
// Rates a compressor at every cell. No table for system-level (advanced) conditions. Cells of a
// transcritical compressor at gas-cooler outlet temperatures above the critical temperature are
// rated at their optimum discharge pressure and carry that pressure in entry 15.
void FillCompressorTable(TComp& compressor, TTableObject& table, TConditions conditions, int productMode,
                         int unitSystem);

// A status as a table cell keeps it: below -25 becomes -25, above 3 (except 8) becomes 3.
int LimitCellStatus(int status);

}  // namespace tavrel
