/*
 * Builds the rows of a model's detail tabs from a rated model and the data store. SummaryRows
 * writes the rating summary, choosing its layout by product mode and stopping early when the point
 * is invalid or the rating failed. TechDataRows, AccessoryRows and MotorCodeRows list the store's
 * data for the model's entry, and FindDrawing and NotesFile locate the files behind the drawing
 * and notes pages. Values pass through the unit conversion and decimal rules of each value kind.
 * Captions come from the translation table.
 */
#include "ui/controllers/detail_views.h"

#include "core/folders.h"
#include "core/translation.h"
#include "core/units.h"
#include "refrigerants/trefrigerant.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>

namespace tavrel::ui {

namespace {

// Every pressure of the summary is shown as the value kind of an evaporating pressure: that
// kind carries the pressure unit and its conversion (result 22 has no unit of its own).
constexpr int kPressureKind = 21;

// A row here is a caption and a value; the motor-code table pushes wider rows directly.
void addRow(GridRows& rows, std::string caption, std::string value) {
    rows.push_back({std::move(caption), std::move(value)});
}

// When the kind has no unit label for the system, the caption is left unchanged.
std::string withUnit(const std::string& caption, int kind, int unitSystem) {
    const std::string unit = UnitLabel(kind, unitSystem);
    return unit.empty() ? caption : caption + " " + unit;
}

// A value of a kind written "%3.*f" with its decimals (pressures "%.*f"), or "--".
std::string formatKind(int kind, int unitSystem, double si, bool pressure = false) {
    const double display = ConvertToDisplay(kind, unitSystem, si);
    if (!std::isfinite(display)) return "--";
    // The number of decimals depends on the displayed value as well as the kind and the unit
    // system.
    const int decimals = DecimalsFor(kind, unitSystem, display);
    return pressure ? fmt::format("{:.{}f}", display, decimals) : fmt::format("{:3.{}f}", display, decimals);
}

std::string upper(std::string s) {
    // The cast to unsigned char keeps toupper defined for characters outside ASCII.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The rating point of the summary ("strPerfSpecPoint"): evaporating (or source inlet) over condensing (ambient, water
// outlet, or the discharge pressure of a transcritical point).
std::string specificationPoint(const SummaryContext& x) {
    const TConditions& c = x.conditions;
    const int units = x.unitSystem;
    // Heat pump modes 7 and 8 rate against the source inlet temperature rather than the
    // evaporating temperature.
    const double first = (x.productMode == 7 || x.productMode == 8) ? c.hpSourceInTemp : c.evapTemp;
    if (x.transcritical || x.condensingAsPressure) {
        // A pressure point labels each half with its own unit, since temperature and pressure
        // differ.
        return fmt::format("{:.1f} {} / {:.1f} {}", ConvertToDisplay(9, units, first), UnitLabel(9, units),
                           ConvertToDisplay(kPressureKind, units, c.condPressure), UnitLabel(kPressureKind, units));
    }
    // The second temperature is the ambient temperature in mode 1 and the water outlet temperature
    // in modes 7 and 8. Both halves then share one unit label written after them.
    double second = c.condTemp;
    if (x.productMode == 1) second = c.ambientTemp;
    if (x.productMode == 7 || x.productMode == 8) second = c.hpWaterOutTemp;
    return fmt::format("{:.1f} / {:.1f} {}", ConvertToDisplay(9, units, first), ConvertToDisplay(9, units, second),
                       UnitLabel(9, units));
}

// The rows of the summary kinds of a mode, leaving out the kinds given.
void kindRows(GridRows& rows, const TCModel& model, const SummaryContext& x, std::initializer_list<int> leftOut) {
    // A negative kind leaves that summary position empty for the mode. A kind whose description
    // comes back without a value is skipped too.
    for (int position = 1; position <= 16; ++position) {
        const int kind = SummaryKinds(position, x.productMode);
        if (kind < 0) continue;
        if (std::find(leftOut.begin(), leftOut.end(), kind) != leftOut.end()) continue;
        std::string caption, value;
        model.DescribeValue(kind, x.unitSystem, caption, value, x.conditions, x.productMode);
        if (!value.empty()) addRow(rows, caption, value);
    }
}

void vapourInjectionRows(GridRows& rows, const TCModel& model, const SummaryContext& x) {
    const int u = x.unitSystem;
    const TConditions& c = x.conditions;
    // A zero value 19 counts as having no economiser, and the dependent rows then show "--".
    const bool noEconomiser = model.GetValue(19) == 0.0;
    const double tsi = model.GetValue(14);
    // Without an injection kind the superheat defaults to 5. A saturation value of 10 then gives
    // an outlet row of 15 before unit conversion.
    const double superheat = c.injectionKind != 0 ? c.injectionSuperheat : 5.0;
    auto orDash = [&](std::string text) { return noEconomiser ? std::string("--") : text; };
    addRow(rows, Translate("strVapInjData"), "");
    addRow(rows, withUnit(Translate("strSubCap"), 19, u), formatKind(19, u, model.GetValue(19)));
    addRow(rows, withUnit(Translate("strInjMassFlow"), 24, u), formatKind(24, u, model.GetValue(24)));
    addRow(rows, withUnit(Translate("strIpress"), 26, u), orDash(formatKind(26, u, model.GetValue(26), true)));
    addRow(rows, withUnit(Translate("strTSI"), 14, u), orDash(formatKind(14, u, tsi)));
    addRow(rows, withUnit(Translate("strVOTemp"), 9, u), orDash(formatKind(9, u, tsi + superheat)));
    addRow(rows, withUnit(Translate("strLiqTempLI"), 9, u), formatKind(9, u, c.liquidTemp));
    addRow(rows, withUnit(Translate("strLiqTempLO"), 9, u), formatKind(12, u, model.GetValue(12)));
    // Only mode 0 adds the liquid line rise to the outlet value.
    if (x.productMode == 0)
        addRow(rows, withUnit(Translate("strLiqTempLX"), 9, u), orDash(formatKind(12, u, model.GetValue(12) + c.liquidLineRise)));
}

// Each cast returns null when the entry is of another type or missing, and callers fall back to
// empty text.
const db::UnitEntry* unitEntry(const TCModel& model) { return dynamic_cast<const db::UnitEntry*>(model.entry()); }
const db::ValveEntry* valveEntry(const TCModel& model) { return dynamic_cast<const db::ValveEntry*>(model.entry()); }
const db::HeatPumpEntry* heatPumpEntry(const TCModel& model) { return dynamic_cast<const db::HeatPumpEntry*>(model.entry()); }

}  // namespace

std::string ProductCaption(int productMode) {
    // Modes not listed, such as 0 and 2, show the compressor caption.
    switch (productMode) {
    case 1:
        return Translate("strCondUnitMod");
    case 3:
    case 4:
        return Translate("strValve");
    case 5:
    case 6:
        return Translate("strComponent");
    case 7:
    case 8:
        return Translate("strHeatPump");
    default:
        return Translate("strCompressor");
    }
}

GridRows SummaryRows(const TCModel& model, const SummaryContext& x) {
    GridRows rows;
    const int mode = x.productMode;
    const int status = x.status;
    // The specification point is always the first row, even when the rating failed.
    addRow(rows, Translate("strPerfSpecPoint"), specificationPoint(x));
    // After the model's identity: one row instead of results when the point cannot be rated
    // (its cause) or the rating failed (the given text).
    auto stop = [&](const std::string& failed) {
        // An invalid point takes precedence over a failed status and shows its own cause.
        if (!x.invalidPoint.empty()) {
            addRow(rows, "", x.invalidPoint);
            return true;
        }
        if (status < 0) {
            addRow(rows, "", failed);
            return true;
        }
        return false;
    };
    // A valve or control that fails says why in its own words; one that was sized but is over- or
    // undersized also shows the pressure drop it gives, which is why it fails.
    auto valveStop = [&] {
        // The model's own status text is used only when its status is the one being summarised; an
        // empty reason falls back to the general out-of-limits text.
        const std::string reason = model.status() == status ? StatusTextOf(model) : StatusText(status);
        if (!stop(reason.empty() ? Translate("strOpCondOutLim") : reason)) return false;
        // The pressure drop is added only after a failed status, never after an invalid point, and
        // only when it is positive.
        if (x.invalidPoint.empty() && model.GetValue(15) > 0.0) {
            std::string caption, value;
            model.DescribeValue(15, x.unitSystem, caption, value, x.conditions, mode);
            addRow(rows, caption, value);
        }
        return true;
    };
    if (mode == 0 || mode == 2) {
        addRow(rows, Translate("strCompressor"), model.name());
        if (model.IsVariableSpeed()) addRow(rows, ValueCaption(27, x.unitSystem, mode, x.conditions.advanced, x.conditions.useAll) + ", Hz",
                                            fmt::format("{:.1f}", model.speed()));
        // A compressor with capacity steps (digital, unloaded cylinders) is rated at the loading
        // the selection or the user set: say which.
        if (model.IsModulated()) addRow(rows, Translate("strLoadingSummary"), fmt::format("{}", model.modulationPercent()));
        // Status −24 is reported in its own status text; any other failure uses the
        // compressor-limits text.
        if (stop(status == -24 ? StatusText(-24) : Translate("strOpCondOutCompLim"))) return rows;
        const bool heating = model.entry() && model.entry()->heating;
        // Mode 0 also leaves out kind 8 for heating entries or kind 11 otherwise; mode 2 leaves
        // out only the shared four.
        if (mode == 0)
            kindRows(rows, model, x, {12, 14, 19, 25, heating ? 8 : 11});
        else
            kindRows(rows, model, x, {12, 14, 19, 25});
        if (model.HasVapourInjection()) vapourInjectionRows(rows, model, x);
    } else if (mode == 1) {
        addRow(rows, Translate("strCondUnitMod"), model.name());
        const db::UnitEntry* unit = unitEntry(model);
        addRow(rows, Translate("strCompressor"), unit ? unit->compressorName : std::string());
        // A warning (capacity too low, limited superheat, ...) still shows the rating; only a
        // failed rating has no results to show.
        if (stop(Translate("strOpCondOutLim"))) return rows;
        kindRows(rows, model, x, {12, 14, 19});
        if (model.HasVapourInjection()) {
            addRow(rows, Translate("strVapInjData"), "");
            addRow(rows, withUnit(Translate("strLiqTempLO"), 9, x.unitSystem), formatKind(12, x.unitSystem, model.GetValue(12)));
        }
        // Subcooling is shown from the conditions, not from the rating.
        addRow(rows, withUnit(Translate("lblSubcool"), 41, x.unitSystem), formatKind(41, x.unitSystem, x.conditions.subcooling));
        if (x.midPoint) {
            // Both pressures use the evaporating-pressure kind for unit and conversion, as the
            // constant at the top explains.
            addRow(rows, withUnit(Translate("strEvapPress"), kPressureKind, x.unitSystem),
                   formatKind(kPressureKind, x.unitSystem, model.GetValue(21), true));
            addRow(rows, withUnit(Translate("strCondPress"), kPressureKind, x.unitSystem),
                   formatKind(kPressureKind, x.unitSystem, model.GetValue(22), true));
        }
        // The seasonal ratio of units with an ErP rating: medium temperature first.
        auto sepr = [&](const SeprSummary& s, const char* heading, const char* ratio, const char* ambient) {
            // A table that is not rated or not valid adds no rows at all, not even its heading.
            if (!s.rated || !s.valid) return;
            addRow(rows, Translate(heading), "");
            if (s.smallUnit) {
                // Small units show a coefficient at the given ambient in place of the ratio and
                // annual electricity.
                addRow(rows, Translate("strCOPat") + " " + ambient + DegreeC(), fmt::format("{:.2f}", s.result));
            } else {
                addRow(rows, Translate(ratio), fmt::format("{:.2f}", s.result));
                addRow(rows, Translate("strAnnualElectricity") + " " + Translate("strkWhy"), fmt::format("{:.0f}", s.annualElectricity));
            }
        };
        sepr(x.seprMedium, "strPerfErPMT", "strMTsepr", "-10/32 ");
        sepr(x.seprLow, "strPerfErPLT", "strLTsepr", "-35/32 ");
    } else if (mode == 3 || mode == 4) {
        addRow(rows, Translate("strValve"), model.name());
        const db::ValveEntry* valve = valveEntry(model);
        if (valve && !valve->secondName.empty()) addRow(rows, Translate("strOrifice"), valve->secondName);
        if (valveStop()) return rows;
        std::string caption, value;
        if (mode == 3) {
            model.DescribeValue(1, x.unitSystem, caption, value, x.conditions, mode);
            addRow(rows, caption, value);
            model.DescribeValue(15, x.unitSystem, caption, value, x.conditions, mode);
            addRow(rows, caption, value);
            const double capacity = model.GetValue(1);
            // The load ratio is shown only for range kind 'E' and a non-zero rated capacity, and
            // only when it falls within 0 to 110. For example, a required 8 against a rated 10
            // prints 80.
            if (valve && valve->range && valve->range->kind == 'E' && capacity != 0.0) {
                const double ratio = x.conditions.capacity / capacity * 100.0;
                if (ratio > 0.0 && ratio <= 110.0) addRow(rows, Translate("strLoadRatio"), fmt::format("{:.0f}", ratio));
            }
        } else {
            model.DescribeValue(15, x.unitSystem, caption, value, x.conditions, mode);
            addRow(rows, caption, value);
            // Without a valve entry the nominal capacity prints as 0.00.
            addRow(rows, Translate("strNomCap"), fmt::format("{:.2f}", valve ? valve->record.nominal : 0.0f));
        }
    } else if (mode == 5 || mode == 6) {
        addRow(rows, Translate("strComponent"), model.name());
        const db::ValveEntry* valve = valveEntry(model);
        // The orifice row appears only in mode 5.
        if (mode == 5 && valve && !valve->secondName.empty()) addRow(rows, Translate("strOrifice"), valve->secondName);
        if (valveStop()) return rows;
        for (int kind : {1, 15}) {
            std::string caption, value;
            model.DescribeValue(kind, x.unitSystem, caption, value, x.conditions, mode);
            addRow(rows, caption, value);
        }
    } else if (mode == 7 || mode == 8) {
        addRow(rows, Translate("strHeatPump"), model.name());
        const db::HeatPumpEntry* heatPump = heatPumpEntry(model);
        addRow(rows, Translate("strCompressor"), heatPump ? heatPump->compressorName : std::string());
        // Heat pumps do not check the invalid-point text; only a negative status replaces the
        // results.
        if (status >= 0) {
            kindRows(rows, model, x, {12, 14, 19, 25});
            if (model.HasVapourInjection()) vapourInjectionRows(rows, model, x);
        } else {
            addRow(rows, "", Translate("strOpCondOutCompLim"));
        }
    }
    // Any other mode gets only the specification point row.
    return rows;
}

GridRows TechDataRows(const db::TdataStore& store, const TCModel& model, int productMode) {
    GridRows rows;
    const db::ModelEntry* entry = model.entry();
    addRow(rows, ProductCaption(productMode), model.name());
    if (!entry) return rows;
    if (productMode >= 3 && productMode <= 6) {
        for (const db::TverdTech* tech : store.valveTechnicalData(*entry)) {
            // A valve row uses the heading's name only when its first text is empty and a heading
            // exists.
            const std::string caption = tech->record.text1.empty() && tech->heading ? tech->heading->name : tech->record.text1;
            addRow(rows, caption, tech->record.text2);
        }
        return rows;
    }
    const auto mechanical = store.technicalData(*entry, false);
    const auto electrical = store.technicalData(*entry, true);
    // With neither list there is only the identity row, and no section heading is added.
    if (mechanical.empty() && electrical.empty()) return rows;
    // The mechanical heading appears even when only electrical data exist.
    addRow(rows, Translate(productMode == 1 ? "strCondUnitMechData" : "strMechData"), "");
    for (const db::TTecObj* item : mechanical) addRow(rows, item->heading ? item->heading->name : std::string(), item->text);
    if (!electrical.empty()) {
        addRow(rows, Translate("strElecData"), "");
        for (const db::TTecObj* item : electrical) addRow(rows, item->heading ? item->heading->name : std::string(), item->text);
    }
    return rows;
}

GridRows AccessoryRows(const db::TdataStore& store, const TCModel& model, int productMode) {
    GridRows rows;
    const db::ModelEntry* entry = model.entry();
    if (!entry) return rows;
    const auto included = store.accessories(*entry, true);
    const auto optional = store.accessories(*entry, false);
    // Unlike the technical data, a model with no accessories gets no rows at all, not even its
    // identity row.
    if (included.empty() && optional.empty()) return rows;
    addRow(rows, ProductCaption(productMode), model.name());
    auto block = [&](const std::vector<const db::TTecObj*>& items, const char* key) {
        if (items.empty()) return;
        addRow(rows, Translate("strAccessoriesCAPS") + " " + upper(Translate(key)), "");
        for (const db::TTecObj* item : items) addRow(rows, item->heading ? item->heading->name : std::string(), item->text);
    };
    block(included, "strIncluded");
    block(optional, "strOptional");
    return rows;
}

GridRows MotorCodeRows(const db::TdataStore& store, const TCModel& model) {
    GridRows rows;
    // The heading row is always present, even for a model without an entry or codes.
    rows.push_back({Translate("strMotorcode"), Translate("lblSupply"), Translate("strNomVolt") + " " + Translate("strVoltage"),
                    Translate("strContype"), Translate("strDOL"), Translate("strApproxAmpFactor")});
    const db::ModelEntry* entry = model.entry();
    if (!entry) return rows;
    const auto codes = store.motorCodesOf(*entry);
    // Factors are relative to the first code's current. With 12 first and 6 later, the later row
    // shows 0.50 and the first row shows 1.00.
    const double first = codes.empty() ? 0.0 : codes.front()->record.current;
    for (const db::TmotorObj* code : codes) {
        const auto& r = code->record;
        const double factor = first != 0.0 ? r.current / first : 0.0;
        rows.push_back({CutToCharacters(r.code, 3), CutToCharacters(r.supply, 16), CutToCharacters(r.voltage, 15),
                        CutToCharacters(r.connection, 15), CutToCharacters(r.starting, 15),
                        (factor != 0.0 && std::isfinite(factor)) ? fmt::format("{:.2f}", factor) : std::string()});
    }
    return rows;
}

bool IsPlainPageName(std::string_view anchor) {
    // Only 1 to 64 letters, digits, underscores and hyphens pass, so no separator or dot reaches
    // the file lookup.
    if (anchor.empty() || anchor.size() > 64) return false;
    for (char c : anchor)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

std::optional<std::string> NotesFile(std::string_view page) {
    if (!IsPlainPageName(page)) return std::nullopt;
    return FindTechNotes(page);
}

DrawingLookup FindDrawing(const db::TdataStore& store, const TCModel* model, int productMode) {
    DrawingLookup out;
    // Without a model or entry the default lookup is returned unchanged.
    if (!model || !model->entry()) return out;
    char letter = 'C';
    if (productMode == 1) letter = 'U';
    if (productMode >= 3 && productMode <= 6) letter = 'V';
    if (productMode == 7 || productMode == 8) letter = 'P';
    const db::Tdrawing* drawing = nullptr;
    for (const db::Tdrawing* d : store.drawingsOf(*model->entry())) {
        // The first drawing whose product letter matches, in either case, is taken.
        if (std::toupper(static_cast<unsigned char>(d->product)) == letter) {
            drawing = d;
            break;
        }
    }
    if (!drawing) {
        out.state = DrawingState::NoDrawing;
        return out;
    }
    std::string name = drawing->name;
    const auto slash = name.find_last_of("/\\");
    // Directory and extension are stripped from the stored name, so "dir\A12.dwg" becomes "A12"
    // and the file sought is "A12.pdf".
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    // A stored name that was only a directory or an extension counts as no drawing.
    if (name.empty()) {
        out.state = DrawingState::NoDrawing;
        return out;
    }
    out.fileName = name + ".pdf";
    if (auto path = resolveProgramFile("Drawings/files/" + out.fileName)) {
        out.state = DrawingState::Ready;
        out.path = *path;
    } else {
        // A drawing that is known but whose file cannot be found is reported as missing, with the
        // file name still set.
        out.state = DrawingState::Missing;
    }
    return out;
}

}  // namespace tavrel::ui
