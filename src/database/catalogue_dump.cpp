// The catalogue as one JSON document.
#include "database/catalogue_dump.h"

#include "core/folders.h"
#include "database/catalogue_source.h"

#include <charconv>
#include <cstdlib>

namespace tavrel::db {

using json = nlohmann::ordered_json;

namespace {

// A Single as the shortest decimal that reads back as the same Single (1.12, not 1.1200000047).
double single(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    *res.ptr = 0;
    return std::strtod(buf, nullptr);
}

// A letter of a record, an 8-bit character.
std::string letter(char c) { return codec::cp1252ToUtf8(std::string(1, c)); }

template <std::size_t N>
json doubles(const std::array<double, N>& a) {
    return json(std::vector<double>(a.begin(), a.end()));
}

json motorCodeList(const TdataStore& store, const ModelEntry& m) {
    json out = json::array();
    for (auto* motor : store.motorCodesOf(m)) out.push_back(motor->record.code);
    return out;
}

json modelCommon(const TdataStore& store, const ModelEntry& m) {
    json j;
    j["name"] = m.name;
    j["id"] = m.catalogueId;
    j["class"] = letter(m.catalogueClass);
    j["family"] = m.family ? json(m.family->name) : json(nullptr);
    j["familyNumber"] = m.familyNumber;
    j["refrigerant"] = m.refrigerant ? json(m.refrigerant->name) : json(nullptr);
    j["supply"] = m.supply ? json(m.supply->code) : json(nullptr);
    if (m.supply) j["supplyName"] = m.supply->name;
    j["motorCodes"] = motorCodeList(store, m);
    if (m.motorVoltage > 0) j["motorVoltage"] = single(m.motorVoltage);
    return j;
}

json techList(const std::vector<const TTecObj*>& list) {
    json out = json::array();
    for (const auto* t : list) out.push_back({{"heading", t->heading ? t->heading->name : ""}, {"text", t->text}});
    return out;
}

json envelopeJson(const EnvelopeData& env) {
    json j;
    j["slot"] = env.slot;
    j["id"] = env.id;
    j["typeByte"] = env.type;
    j["type"] = env.envelopeType ? json(env.envelopeType->name) : json(nullptr);
    j["class"] = env.envelopeType ? json(env.envelopeType->envelopeClass) : json(nullptr);
    j["variableSpeed"] = env.variableSpeed;
    if (env.variableSpeed) j["nominalSpeed"] = single(env.nominalSpeed);
    j["pressure"] = env.pressure;
    j["speedsInHz"] = env.speedsInHz;
    j["interpolate"] = env.interpolate;
    json points = json::array();
    for (const auto& p : env.points) {
        json pj = {{"lower", p.lower}, {"e", single(p.e)}, {"c", single(p.c)}, {"basis", letter(p.basis)}};
        if (p.speed != 0) pj["speed"] = single(p.speed);
        if (p.slot != env.slot) pj["slot"] = p.slot;
        points.push_back(pj);
    }
    j["points"] = points;
    return j;
}

json compressorJson(const TdataStore& store, const CompressorEntry& c) {
    json j = modelCommon(store, c);
    const auto& r = c.record;
    j["dataKind"] = c.data[0] ? json(c.data[0]->record.dataKind) : json(nullptr);
    j["capacityControlKind"] = capacityControlKindOf(c);
    json perf = json::array();
    for (auto n : r.crates)
        if (n) perf.push_back(n);
    j["performance"] = perf;
    j["ratingCode"] = r.ratingCode;
    j["ratingPreset"] = c.ratingPreset;
    j["heating"] = c.heating;
    j["capacityFactor"] = single(r.capacityFactor);
    j["powerFactor"] = single(r.powerFactor);
    j["currentFactor"] = single(r.currentFactor);
    j["ordering"] = r.ordering;
    j["attributes"] = {{"A", r.attributeA}, {"B", r.attributeB}, {"C", r.attributeC}, {"D", r.attributeD}, {"E", r.attributeE}};
    return j;
}

json unitJson(const TdataStore& store, const UnitEntry& u) {
    json j = modelCommon(store, u);
    const auto& r = u.record;
    j["compressor"] = u.compressorName;
    j["compressorId"] = r.compressorId;
    j["erpKind"] = r.erpKind;
    j["condenserUA"] = single(r.condenserUA);
    j["fanPower"] = single(r.fanPower);
    j["maxCondensingPressure"] = single(r.maxCondensingPressure);
    j["ratingCode"] = r.ratingCode;
    j["ratingPreset"] = u.ratingPreset;
    j["unitFlag"] = r.unitFlag == 1;
    j["attributes"] = {{"A", r.attributeA}, {"C", r.attributeC}, {"D", r.attributeD}, {"E", u.attributeE}};
    if (u.networkVariant) j["networkVariant"] = true;
    return j;
}

json valveJson(const TdataStore& store, const ValveEntry& v) {
    json j = modelCommon(store, v);
    j["secondName"] = v.secondName;
    j["range"] = v.record.range;
    j["rangeKind"] = v.range ? letter(v.range->kind) : "";
    j["nominal"] = single(v.record.nominal);
    j["second"] = single(v.record.second);
    j["attributes"] = {{"C", v.record.attributeC}, {"D", v.record.attributeD}};
    return j;
}

json heatPumpJson(const TdataStore& store, const HeatPumpEntry& h) {
    json j = modelCommon(store, h);
    const auto& r = h.record;
    j["compressor"] = h.compressorName;
    j["compressorId"] = r.compressorId;
    j["source"] = r.sourceKind == 'W' ? "ground" : "air";
    j["auxPower"] = single(r.auxPower);
    j["superheat"] = single(r.superheat);
    j["subcooling"] = single(r.subcooling);
    j["evaporatorTD"] = {{"e1", r.e1}, {"e2", r.e2}, {"min", r.eMin}, {"max", r.eMax}};
    j["condenserTD"] = {{"c1", r.c1}, {"c2", r.c2}, {"min", r.cMin}, {"max", r.cMax}};
    j["defrost"] = {{"capacity", r.defrostCapacity},
                    {"power", r.defrostPower},
                    {"evaporating", r.defrostEvaporating},
                    {"source", r.defrostSource}};
    j["cycling"] = r.cycling;
    return j;
}

}  // namespace

int capacityControlKindOf(const CompressorEntry& c) {
    if (c.data[0] && c.data[0]->capControl) return c.data[0]->capControl->kind();
    return c.data[1] ? 102 : 0;
}

std::vector<FileCheck> checkFolderFiles(const std::string& programFolder) {
    std::vector<FileCheck> out;
    for (const auto& name : knownFileNames()) {
        auto path = resolveFileIn(programFolder, name);
        if (!path) continue;
        FileCheck check;
        check.fileName = name;
        try {
            auto bytes = readWholeFile(*path);
            if (!bytes) continue;
            check = *checkFile(name, *bytes);
        } catch (const codec::FormatError& e) {
            check.error = e.what();
        }
        out.push_back(check);
    }
    return out;
}

json dumpPerformanceRecord(const TcrateObj& crate) {
    const auto& r = crate.record;
    json j;
    j["number"] = r.number;
    j["dataKind"] = r.dataKind;
    j["displacement"] = r.displacement;
    j["maxPowerInput"] = r.maxPowerInput;
    j["maxDischargeTemp"] = r.maxDischargeTemp;
    j["typeCode"] = r.typeCode;
    j["optionFlags"] = r.optionFlags;
    j["volumeRatio"] = single(r.volumeRatio);
    j["A"] = doubles(r.blockA);
    j["B"] = doubles(r.blockB);
    j["C"] = doubles(r.blockC);
    j["D"] = doubles(r.blockD);
    j["unitFlags"] = r.unitFlags;
    j["powerUnit"] = r.powerUnit;
    j["lossPowerFlags"] = r.lossPowerFlags;
    j["massFlowUnit"] = r.massFlowUnit;
    j["nominalSpeed"] = r.nominalSpeed;
    j["ratingSuperheatFlag"] = r.ratingSuperheatFlag;
    j["ratingSuction"] = single(r.ratingSuction);
    j["ratingSubcooling"] = single(r.ratingSubcooling);
    j["dataStatus"] = r.dataStatus;
    j["envelopeIds"] = r.envelopeIds;
    j["envelopeTypes"] = r.envelopeTypes;
    j["suctionCorrection"] = single(r.suctionCorrection);
    j["minSuperheat"] = r.minSuperheat;
    j["suctionCorrection2"] = single(r.suctionCorrection2);
    json envelopes = json::array();
    for (const auto& env : crate.envelopes)
        if (env) envelopes.push_back(envelopeJson(*env));
    j["envelopes"] = envelopes;
    if (crate.powerLine) j["powerLine"] = envelopeJson(*crate.powerLine);
    if (crate.extendedEnvelope) j["extendedEnvelope"] = envelopeJson(*crate.extendedEnvelope);
    if (crate.capControl) {
        const auto& c = crate.capControl->record;
        j["capacityControl"] = {{"kind", c.kind}, {"K", doubles(c.K)}, {"P", doubles(c.P)}, {"M", doubles(c.M)}, {"I", doubles(c.I)}};
    }
    return j;
}

json dumpModel(const TdataStore& store, const ModelEntry& model) {
    json j;
    std::vector<const TcrateObj*> crates;
    if (auto* c = dynamic_cast<const CompressorEntry*>(&model)) {
        j = compressorJson(store, *c);
        j["kind"] = "compressor";
        for (auto* d : c->data)
            if (d) crates.push_back(d);
    } else if (auto* u = dynamic_cast<const UnitEntry*>(&model)) {
        j = unitJson(store, *u);
        bool network = false;
        for (const auto& n : store.networkUnits) network = network || n.get() == u;
        j["kind"] = network ? "networkUnit" : "condensingUnit";
        if (u->compressor)
            for (auto* d : u->compressor->data)
                if (d) crates.push_back(d);
    } else if (auto* v = dynamic_cast<const ValveEntry*>(&model)) {
        j = valveJson(store, *v);
        j["kind"] = "valve";
        if (v->range) {
            json rows = json::array();
            for (const auto& row : v->range->rows) rows.push_back(doubles(row.factors));
            j["rangeTable"] = {{"liquidStart", single(v->range->liquidStart)},
                               {"evaporatingStart", single(v->range->evaporatingStart)},
                               {"rows", rows}};
        }
        json tech = json::array();
        for (const auto* t : store.valveTechnicalData(*v))
            tech.push_back({{"heading", t->heading->name}, {"text1", t->record.text1}, {"text2", t->record.text2}});
        j["technicalData"] = tech;
    } else if (auto* h = dynamic_cast<const HeatPumpEntry*>(&model)) {
        j = heatPumpJson(store, *h);
        j["kind"] = "heatPump";
        if (h->compressor)
            for (auto* d : h->compressor->data)
                if (d) crates.push_back(d);
    }
    if (model.classLetter == 'C' || model.classLetter == 'U')
        j["technicalData"] = {{"mechanical", techList(store.technicalData(model, false))},
                              {"electrical", techList(store.technicalData(model, true))}};
    if (model.classLetter != 'P') {
        j["accessories"] = {{"included", techList(store.accessories(model, true))},
                            {"optional", techList(store.accessories(model, false))}};
        json drawings = json::array();
        for (const auto* d : store.drawingsOf(model)) drawings.push_back(d->name);
        j["drawings"] = drawings;
    }
    json motors = json::array();
    for (auto* m : store.motorCodesOf(model)) {
        const auto& r = m->record;
        motors.push_back({{"number", r.number},
                          {"code", r.code},
                          {"supply", r.supply},
                          {"voltage", r.voltage},
                          {"connection", r.connection},
                          {"starting", r.starting},
                          {"current", single(r.current)}});
    }
    j["motorCodeDetails"] = motors;
    json perf = json::array();
    for (const auto* c : crates) perf.push_back(dumpPerformanceRecord(*c));
    j["performanceRecords"] = perf;
    return j;
}

json dumpCatalogue(const TdataStore& store, const std::vector<FileCheck>& files) {
    json j;
    j["name"] = store.name();
    j["date"] = store.date();
    j["dateText"] = isoDateOf(store.date());
    j["databaseNumber"] = store.databaseNumber();
    j["usable"] = store.usable();
    j["loaded"] = store.loaded();
    j["error"] = store.error();
    j["errors"] = store.errors();
    j["warnings"] = store.warnings();

    json fileList = json::array();
    for (const auto& f : files) {
        json fj = {{"name", f.fileName}, {"bytes", f.bytes}, {"records", f.records}, {"exact", f.exact}};
        if (!f.error.empty()) fj["error"] = f.error;
        fileList.push_back(fj);
    }
    j["files"] = fileList;

    std::size_t tech = store.compMechanical.size() + store.compElectrical.size();
    std::size_t unitTech = store.unitMechanical.size() + store.unitElectrical.size();
    std::size_t accessories = 0;
    for (const auto& l : store.includedAccessories) accessories += l.size();
    for (const auto& l : store.optionalAccessories) accessories += l.size();
    std::size_t crates = 0;
    for (const auto& c : store.crates)
        if (c) ++crates;
    j["counts"] = {{"families", store.families.size()},
                   {"refrigerants", store.refrigerants.size()},
                   {"supplies", store.supplies.size()},
                   {"envelopeTypes", store.envelopeTypes.size()},
                   {"headings", store.headings.size()},
                   {"motorCodes", store.motorCodes.size()},
                   {"compressors", store.compressors.size()},
                   {"condensingUnits", store.condensingUnits.size()},
                   {"networkUnits", store.networkUnits.size()},
                   {"networkSets", store.networkSets.size()},
                   {"valves", store.valves.size()},
                   {"valveRanges", store.valveRanges.size()},
                   {"valveTechnicalData", store.valveTechData.size()},
                   {"compressorTechnicalData", tech},
                   {"unitTechnicalData", unitTech},
                   {"accessories", accessories},
                   {"performanceRecords", crates},
                   {"envelopePoints", store.envelopePoints.size()},
                   {"capacityControl", store.capControls.size()},
                   {"drawings", store.drawings.size()},
                   {"heatPumps", store.heatPumps.size()},
                   {"userFamilies", store.userFamilies.size()}};

    json families = json::array();
    for (const auto& f : store.families)
        families.push_back({{"number", f->number},
                            {"name", f->name},
                            {"kind", letter(f->kind)},
                            {"letter", letter(f->secondLetter)},
                            {"rangeCode", single(f->rangeCode)}});
    j["families"] = families;
    json refrigerants = json::array();
    for (const auto& r : store.refrigerants)
        refrigerants.push_back({{"number", r->number},
                                {"name", r->name},
                                {"glide", letter(r->glideLetter)},
                                {"isentropicExponent", single(r->isentropicExponent)}});
    j["refrigerants"] = refrigerants;
    json supplies = json::array();
    for (const auto& s : store.supplies)
        supplies.push_back({{"code", s->code},
                            {"name", s->name},
                            {"frequency", s->frequency},
                            {"voltage", single(s->voltage)},
                            {"phases", single(s->phases)},
                            {"flag", s->flag}});
    j["supplies"] = supplies;
    json types = json::array();
    for (const auto& t : store.envelopeTypes)
        types.push_back({{"code", t->code},
                         {"name", t->name},
                         {"class", t->envelopeClass},
                         {"flag", t->flag},
                         {"limit", single(t->limit)},
                         {"value2", single(t->value2)}});
    j["envelopeTypes"] = types;
    json headings = json::array();
    for (const auto& h : store.headings)
        headings.push_back(
            {{"number", h->number}, {"prefix", letter(h->prefix)}, {"product", letter(h->productLetter)}, {"name", h->name}});
    j["headings"] = headings;
    json motors = json::array();
    for (const auto& m : store.motorCodes)
        motors.push_back({{"number", m->record.number},
                          {"code", m->record.code},
                          {"supply", m->record.supply},
                          {"voltage", m->record.voltage},
                          {"current", single(m->record.current)}});
    j["motorCodes"] = motors;

    json list = json::array();
    for (const auto& c : store.compressors) list.push_back(compressorJson(store, *c));
    j["compressors"] = list;
    list = json::array();
    for (const auto& u : store.condensingUnits) list.push_back(unitJson(store, *u));
    j["condensingUnits"] = list;
    list = json::array();
    for (const auto& u : store.networkUnits) list.push_back(unitJson(store, *u));
    j["networkUnits"] = list;
    list = json::array();
    for (const auto& v : store.valves) list.push_back(valveJson(store, *v));
    j["valves"] = list;
    list = json::array();
    for (const auto& h : store.heatPumps) list.push_back(heatPumpJson(store, *h));
    j["heatPumps"] = list;
    list = json::array();
    for (const auto& r : store.valveRanges)
        list.push_back({{"range", r->number},
                        {"kind", letter(r->kind)},
                        {"liquidStart", single(r->liquidStart)},
                        {"evaporatingStart", single(r->evaporatingStart)},
                        {"rows", r->rowCount},
                        {"columns", r->columnCount}});
    j["valveRanges"] = list;
    list = json::array();
    for (const auto& c : store.crates)
        if (c) list.push_back(dumpPerformanceRecord(*c));
    j["performanceRecords"] = list;
    return j;
}

}  // namespace tavrel::db
