// The valves of the sample range: per family and refrigerant a correction table from the
// refrigerating effect, and nominal sizes stepping over the duties of the range's compressors.
#include "core/rating_presets.h"
#include "engine/valve.h"
#include "sample/numbers.h"
#include "sample/range_builder.h"

#include <algorithm>
#include <cmath>

namespace tavrel::sample {

// For each valve family and each refrigerant in the document, builds one correction table and one
// geometric series of nominal sizes. The tables are numbered from 1 across the whole document. The
// series covers the corrected capacities of the compressors using that refrigerant. Every valve
// stores the current rangeNumber, so it points at the table built just before it.
void RangeBuilder::valves(const Node& index) {
    if (!index.has("valves")) return;
    const std::string file = index.text("valves");
    const Node& doc = document(file);
    Node refrigerants = doc.at("refrigerants");
    Node families = doc.at("families");
    int rangeNumber = 0;
    for (std::size_t fi = 0; fi < families.size(); ++fi) {
        Node v = families.item(fi);
        const FamilyInfo& family = h_.family(v.text("family"), "V", v.at("family"));
        FamilyReport& report = reportOf(family.name);
        const std::string kindText = v.text("kind");
        if (kindText.size() != 1) v.at("kind").fail("expected one letter");
        const char kind = kindText[0];
        // Any line text other than suction or hotGas, a misspelling included, is treated as
        // Liquid.
        const std::string lineText = v.text("line", "liquid");
        const syn::ValveLine line = lineText == "suction" ? syn::ValveLine::Suction
                                    : lineText == "hotGas" ? syn::ValveLine::HotGas
                                                           : syn::ValveLine::Liquid;
        // Kinds R, W and Y read the table by condensing temperature, and the others by liquid
        // temperature (condensing minus subcooling). U and Z tables have a single row and are read
        // by evaporating temperature only.
        const bool byCondensing = kind == 'R' || kind == 'W' || kind == 'Y';
        const bool firstRowOnly = kind == 'U' || kind == 'Z';
        Node table = v.at("table");
        const double e0 = table.number("evaporating"), l0 = table.number("liquid");
        // The defaults give 13 columns and 11 rows, so evaporating runs from e0 to e0+60 and
        // liquid from l0 to l0+50, in steps of 5.
        const int columns = table.whole("columns", 13), rows = firstRowOnly ? 1 : table.whole("rows", 11);
        const double step = v.number("step", 1.4);
        const int firstCode = v.whole("firstCode", 1);
        for (std::size_t ri = 0; ri < refrigerants.size(); ++ri) {
            Node rn = refrigerants.item(ri);
            RefrigerantInfo& refr = h_.refrigerant(rn.text("refrigerant"), rn.at("refrigerant"));
            tavrel::Trefrigerant& r = *refr.properties;
            const tavrel::ValveNominalConditions nominal = tavrel::ValveNominalConditionsFor(refr.name, refr.number);
            const double lNominal = byCondensing ? nominal.condTemp : nominal.condTemp - nominal.subcooling;

            // The correction table.
            json range;
            range["range"] = ++rangeNumber;
            range["kind"] = std::string(1, kind);
            range["liquidStart"] = l0;
            range["evaporatingStart"] = e0;
            json rowsOut = json::array();
            for (int i = 0; i < rows; ++i) {
                json row = json::array();
                for (int j = 0; j < columns; ++j) {
                    // Cell (i, j) lies at evaporating e0+5j and liquid l0+5i. Kind X tables are
                    // all 1. One-row kinds use 1 at 4 °C evaporating and above; below that they
                    // correct against 4 °C at the nominal liquid temperature.
                    const double e = e0 + 5.0 * j, l = l0 + 5.0 * i;
                    double k = kind == 'X' ? 1.0 : firstRowOnly ? (e >= 4.0 ? 1.0 : syn::ValveCorrection(r, line, e, lNominal, 4.0, lNominal))
                                                                : syn::ValveCorrection(r, line, e, l, nominal.evapTemp, lNominal);
                    // For example, at e = -10 a liquid of 5 keeps its factor, while a liquid of -5
                    // is zeroed because it is not above -5.
                    if (!(l > e + 5.0) && !firstRowOnly) k = 0.0;  // no liquid colder than the evaporator feeds it
                    row.push_back(Significant(k, 4));
                }
                rowsOut.push_back(row);
            }
            range["rows"] = rowsOut;
            valveRanges_.push_back(range);

            // The compressors the series must serve: their capacities, as the valve's nominal value.
            std::vector<double> required;
            // This is the dew-pressure difference between nominal condensing and evaporating. T
            // and E carry it as their second value, Q and U carry 0.2 and 0.14, and the other
            // kinds carry none.
            const double pNominal = r.DewPressure(nominal.condTemp) - r.DewPressure(nominal.evapTemp);
            const double second = kind == 'T' || kind == 'E' ? Significant(pNominal, 3)
                                : kind == 'Q' ? 0.2
                                : kind == 'U' ? 0.14
                                              : 0.0;
            for (const auto& c : compressors_) {
                // Kind X ignores compressors entirely, so its required list stays empty.
                if (c.refrigerant != refr.name || kind == 'X') continue;
                const double te = c.ratingEvap, tc = c.ratingCond, tl = tc - c.basis.subcooling;
                tavrel::TverdObj probe;
                probe.kind = kind;
                probe.liquidStart = static_cast<float>(l0);
                probe.evaporatingStart = static_cast<float>(e0);
                // The probe is built from the rounded table just emitted, so sizing uses exactly
                // the factors written out.
                for (const auto& row : rowsOut) {
                    tavrel::TverdRow tr;
                    for (std::size_t j = 0; j < row.size(); ++j) tr.factors[j] = row[j].get<double>();
                    probe.rows.push_back(tr);
                }
                probe.rowCount = rows;
                probe.columnCount = columns;
                const double k = firstRowOnly ? tavrel::CorrectionAtEvaporating(probe, te)
                                              : tavrel::CorrectionAt(probe, te, byCondensing ? tc : tl);
                if (!(k > 0.0)) continue;  // outside the table: the gate reports it
                double factor = k;
                // For T and E, the factor scales by the square root of nominal over actual
                // pressure difference; nominal 10 and actual 14 give about 0.845. T valves on
                // compressors with subcooling above 15 are also scaled by (100 − subcooling)%, so
                // a subcooling of 20 gives 0.8.
                if (kind == 'T' || kind == 'E') {
                    const double dp = r.DewPressure(tc) - r.DewPressure(te);
                    factor *= std::sqrt(second / dp);
                    if (kind == 'T' && c.basis.subcooling > 15.0) factor *= (100.0 - c.basis.subcooling) / 100.0;
                }
                if (kind == 'Q') factor *= std::sqrt(second / 0.07);
                required.push_back(c.capacity * factor);
            }
            // With no usable compressors, the series spans 1 to 100.
            const double low = required.empty() ? 1.0 : *std::min_element(required.begin(), required.end());
            const double high = required.empty() ? 100.0 : *std::max_element(required.begin(), required.end());
            const double start = kind == 'X' ? 2.0 : low * 0.9;
            // For example, low 10, high 40 and step 1.4 give a start of 9. Then log(40/9)/log(1.4)
            // ≈ 4.43, ceil gives 5, plus 1 gives 6 sizes, from 9 to about 48.4. The 1e-9 stops an
            // exact power from adding one more size. Kind X always gets 8 sizes starting at 2.
            const int count = kind == 'X' ? 8 : static_cast<int>(std::ceil(std::log(high / start) / std::log(step) - 1e-9)) + 1;
            for (int i = 0; i < count; ++i) {
                const double q = Significant(start * std::pow(step, i), 3);
                const std::string code = std::to_string(firstCode + i);
                const std::map<std::string, std::string> keys{{"code", code}, {"letter", rn.text("letter")}};
                json valve;
                valve["id"] = nextId('V', family.number);
                valve["name"] = Expand(v.text("name"), keys);
                valve["secondName"] = Expand(v.text("secondName", ""), keys);
                valve["family"] = family.name;
                valve["refrigerant"] = refr.name;
                valve["range"] = rangeNumber;
                valve["nominal"] = q;
                // P valves carry the nominal times √2 as their second value, so 10 gives 14.1.
                if (kind == 'P')
                    valve["second"] = Significant(q * std::sqrt(2.0), 3);
                else if (second > 0.0)
                    valve["second"] = second;
                valves_.push_back(valve);
                if (v.has("connections")) {
                    std::vector<std::string> list = v.texts("connections");
                    // Connection sizes are picked by position along the series, with the first
                    // size at 0 and the last at 1.
                    const double fraction = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
                    const std::string size = Pick(list, fraction);
                    valveTech_.push_back(json{{"valve", valve["name"]}, {"heading", 31}, {"text1", "ODF " + size}, {"text2", "ODF " + size + " in"}});
                    valveTech_.push_back(json{{"valve", valve["name"]}, {"heading", 32}, {"text1", "ODF " + size}, {"text2", "ODF " + size + " in"}});
                }
                accessories(v, "valve", valve["name"].get<std::string>());
                ++report.models;
            }
        }
    }
}

}  // namespace tavrel::sample
