/*
 * Reads a climate normals file into checked places, turns them into bin-hour place records and
 * renders those records as the catalogue's places JSON. ReadClimateNormals reports every problem
 * through its error text instead of throwing. PlacesFromNormals synthesizes each place from the
 * file's seed and years and appends the SEPR reference place when one is named. PlacesJsonText
 * writes the records out one per line.
 */
#include "studies/climate_sources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace tavrel {

bool ReadClimateNormals(const std::string& path, ClimateNormalsFile& out, std::string& error) {
    using nlohmann::json;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    json doc;
    try {
        doc = json::parse(in);
    } catch (const json::exception& e) {
        error = path + ": not JSON: " + e.what();
        return false;
    }
    // out is reset first. After a later failure it may still hold the settings and places read so
    // far.
    out = ClimateNormalsFile{};
    try {
        out.period = doc.value("period", "");
        // The seed defaults to 1991 and the years to 10; synthesis later uses seed + year for each
        // year.
        out.synthesis.seed = doc.value("seed", std::uint64_t{1991});
        out.synthesis.years = doc.value("years", 10);
        out.referenceName = doc.value("reference", "");
        if (out.synthesis.years < 1 || out.synthesis.years > 1000) {
            error = path + ": 'years' must be 1 to 1000";
            return false;
        }
        // A missing places, name or temperature key, or a value of the wrong type, throws a json
        // exception. That is caught below and reported with the path.
        for (const auto& p : doc.at("places")) {
            ClimateNormals n;
            n.name = p.at("name").get<std::string>();
            n.station = p.value("station", "");
            const std::string where = path + ": place '" + n.name + "'";
            if (n.name.empty() || n.name.size() > 29) {
                error = where + ": a name of 1 to 29 characters is needed";
                return false;
            }
            for (auto [key, field] : {std::pair{"mean", &n.mean}, std::pair{"max", &n.maximum}, std::pair{"min", &n.minimum}}) {
                const auto& v = p.at(key);
                if (!v.is_array() || v.size() != 12) {
                    error = where + ": '" + key + "' needs twelve monthly values";
                    return false;
                }
                for (std::size_t m = 0; m < 12; ++m) {
                    // Each of the twelve monthly values must be a number no further than 80 from
                    // zero.
                    if (!v[m].is_number() || std::abs(v[m].get<double>()) > 80) {
                        error = where + ": '" + key + "' month " + std::to_string(m + 1) + " is not a temperature";
                        return false;
                    }
                    (*field)[m] = v[m].get<double>();
                }
            }
            for (std::size_t m = 0; m < 12; ++m)
                if (!(n.minimum[m] <= n.mean[m] && n.mean[m] <= n.maximum[m])) {
                    error = where + ": month " + std::to_string(m + 1) + ": the mean does not lie between minimum and maximum";
                    return false;
                }
            out.places.push_back(n);
        }
    } catch (const json::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}

std::vector<db::PlaceRecord> PlacesFromNormals(const ClimateNormalsFile& normals) {
    std::vector<db::PlaceRecord> out;
    for (const auto& n : normals.places) out.push_back(SynthesizePlace(n, normals.synthesis));
    if (!normals.referenceName.empty()) out.push_back(SeprReferencePlace(normals.referenceName));
    return out;
}

std::string PlacesJsonText(const std::vector<db::PlaceRecord>& places) {
    std::ostringstream s;
    s << "[\n";
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto& p = places[i];
        s << "  {\"name\": " << nlohmann::json(p.name).dump() << ", \"bins\": [";
        bool first = true;
        for (std::size_t b = 0; b < 12; ++b) {
            // Bins with no hours are left out. The rest print as [temperature, day, night], and
            // the last place gets no trailing comma.
            if (p.dayHours[b] + p.nightHours[b] == 0) continue;
            s << (first ? "" : ", ") << '[' << nlohmann::json(static_cast<double>(p.temperature[b])).dump() << ", "
              << p.dayHours[b] << ", " << p.nightHours[b] << ']';
            first = false;
        }
        s << "]}" << (i + 1 < places.size() ? "," : "") << '\n';
    }
    s << "]\n";
    return s.str();
}

}  // namespace tavrel
