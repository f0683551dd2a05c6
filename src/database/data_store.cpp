// The catalogue's load sequence, its links between records, and its look-ups.
#include "database/data_store.h"

#include "core/ini_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

namespace tavrel::db {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Cuts UTF-8 text to at most `n` characters.
std::string cutCharacters(std::string_view s, std::size_t n) {
    std::size_t count = 0, i = 0;
    while (i < s.size()) {
        if (count == n) return std::string(s.substr(0, i));
        auto b = static_cast<unsigned char>(s[i]);
        i += b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        ++count;
    }
    return std::string(s);
}

// Rounds halves to even; values beyond the range of int are held at its ends.
int roundHalfEven(double v) {
    double r = std::nearbyint(v);
    if (!(r > -2147483648.0)) return std::numeric_limits<int>::min();
    if (!(r < 2147483647.0)) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

bool isFamilyKind(char c) { return c == 'C' || c == 'H' || c == 'U' || c == 'V'; }

// A number in text, the whole text (blanks around it allowed); nothing otherwise.
std::optional<double> numberIn(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::string s(text);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

int TFamily::range() const { return roundHalfEven(rangeCode); }

std::size_t EnvelopeData::lowerCount() const {
    return static_cast<std::size_t>(std::count_if(points.begin(), points.end(), [](const auto& p) { return p.lower; }));
}
std::size_t EnvelopeData::upperCount() const { return points.size() - lowerCount(); }

bool TcustFam::hasMember(const ModelEntry* model) const {
    return std::find(members.begin(), members.end(), model) != members.end();
}

void decodeRatingCode(int code, int& preset, bool& heating) {
    if (code < 10) {
        preset = code;
        heating = false;
    } else {
        preset = code / 10;
        heating = code % 2 == 0;
    }
}

TdataStore::TdataStore() = default;
TdataStore::~TdataStore() = default;
TdataStore::TdataStore(TdataStore&&) noexcept = default;
TdataStore& TdataStore::operator=(TdataStore&&) noexcept = default;

int TdataStore::databaseNumber() const { return roundHalfEven(date_); }

void TdataStore::clear() {
    families.clear();
    refrigerants.clear();
    supplies.clear();
    envelopeTypes.clear();
    headings.clear();
    motorCodes.clear();
    userFamilies.clear();
    heatPumps.clear();
    networkSets.clear();
    networkUnits.clear();
    condensingUnits.clear();
    compressors.clear();
    valves.clear();
    valveRanges.clear();
    valveTechData.clear();
    compMechanical.clear();
    compElectrical.clear();
    unitMechanical.clear();
    unitElectrical.clear();
    for (auto& list : includedAccessories) list.clear();
    for (auto& list : optionalAccessories) list.clear();
    crates.clear();
    envelopePoints.clear();
    capControls.clear();
    drawings.clear();
    errors_.clear();
    warnings_.clear();
    date_ = 0;
    name_.clear();
    highestCrate_ = 0;
}

void TdataStore::fail(std::string message) {
    loaded_ = false;
    errors_.push_back(std::move(message));
}

template <class R>
std::optional<RecordFile<R>> TdataStore::readFile(const FileSource& source, const FileFormat<R>& format, bool required) {
    try {
        auto bytes = source.read(format.fileName);
        if (!bytes) {
            if (required) fail(std::string(format.fileName) + ": file not found");
            return std::nullopt;
        }
        return parseFile(format, *bytes);
    } catch (const codec::FormatError& e) {
        if (required)
            fail(e.what());
        else
            warnings_.push_back(std::string(e.what()) + " (file ignored)");
        return std::nullopt;
    }
}

template <class R>
void TdataStore::checkDate(const FileFormat<R>& format, const RecordFile<R>& file) {
    try {
        double date = controlDate(format, file);
        // Compared exactly: every file of one database carries the same date.
        if (date != date_) {
            fail(std::string(format.fileName) + ": catalogue date " + std::to_string(date) + " differs from the header's " +
                 std::to_string(date_));
        }
    } catch (const codec::FormatError& e) {
        fail(e.what());
    }
}

void TdataStore::load(const std::string& programFolder, const IniFile* settings, const Options& options) {
    load(FolderSource(programFolder), settings, options);
}

void TdataStore::load(const FileSource& source, const IniFile* settings, const Options& options) {
    clear();
    loaded_ = true;
    error_ = false;

    loadHeader(source, options);
    if (!error_) {
        loadCatalogueFiles(source);
        bool modelsRead = loadModels(source);
        if (modelsRead && loaded_) {
            loadPerformanceData(source);
            if (loaded_) {
                loadCapacityControl(source);
                linkCompressors();
                if (settings) LoadUserFamilies(*settings);
            }
        }
        loadDrawings(source);
    }
}

// ---- the header file -------------------------------------------------------------------------------

void TdataStore::loadHeader(const FileSource& source, const Options& options) {
    try {
        auto bytes = source.read(kHeaderFile.fileName);
        if (!bytes) {
            errors_.push_back("header5.ZPT: file not found");
        } else {
            auto file = parseFile(kHeaderFile, *bytes);
            if (file.first.empty()) throw codec::FormatError("header5.ZPT: the file is empty");
            auto control = headerLayout().decode(file.first);
            name_ = control.name;
            date_ = control.value;
            if (control.number != kFormatVersion) {
                error_ = true;
                loaded_ = false;
                errors_.push_back("header5.ZPT: format version " + std::to_string(control.number) + ", expected " +
                                  std::to_string(kFormatVersion));
                return;
            }
            for (const auto& r : file.records) {
                if (isFamilyKind(r.letter38)) {
                    if (roundHalfEven(r.value) == 9 || roundHalfEven(r.value) == 19) continue;  // not listed
                    auto f = std::make_unique<TFamily>();
                    f->name = r.name;
                    f->number = static_cast<std::uint16_t>(r.number);
                    f->secondLetter = r.letter37;
                    f->kind = r.letter38;
                    f->rangeCode = r.value;
                    families.push_back(std::move(f));
                } else if (r.letter37 == 'R') {
                    auto ref = std::make_unique<RefrigerantEntry>();
                    ref->name = r.name;
                    ref->number = r.number;
                    ref->glideLetter = r.letter38 == 'G' ? 'D' : r.letter38;
                    ref->isentropicExponent = r.value;
                    if (options.bindRefrigerant) ref->properties = options.bindRefrigerant(*ref);
                    refrigerants.push_back(std::move(ref));
                }
            }
        }
    } catch (const codec::FormatError& e) {
        families.clear();
        refrigerants.clear();
        fail(e.what());
    } catch (const std::exception& e) {
        families.clear();
        refrigerants.clear();
        fail(std::string("header5.ZPT: ") + e.what());
    }

    // The built-in heat-pump families.
    struct BuiltIn {
        std::uint16_t number;
        const char* name;
        float range;
    };
    static const BuiltIn builtIns[] = {{70, "My Brine/Water Heat Pumps", 1},
                                       {71, "Models Series B1", 1},
                                       {72, "My Air/Water Heat Pumps", 11},
                                       {73, "Models Series A1", 11}};
    for (const auto& b : builtIns) {
        auto f = std::make_unique<TFamily>();
        f->name = b.name;
        f->number = b.number;
        f->secondLetter = 'C';
        f->kind = 'P';
        f->rangeCode = b.range;
        families.push_back(std::move(f));
    }
    if (families.empty() || refrigerants.empty()) {
        error_ = true;
        if (refrigerants.empty()) errors_.push_back("header5.ZPT: no refrigerants: the catalogue cannot be used");
    }
}

// ---- envelope types, supplies, headings, motor codes -----------------------------------------------

void TdataStore::loadCatalogueFiles(const FileSource& source) {
    if (auto file = readFile(source, kEnvTypeFile, true)) {
        checkDate(kEnvTypeFile, *file);
        for (const auto& r : file->records) {
            if (r.frequency > 39) {
                auto s = std::make_unique<TSupply>();
                s->name = r.name;
                s->code = r.code;
                s->frequency = r.frequency;
                s->flag = r.flag;
                s->voltage = r.value1;
                s->phases = r.value2;
                s->caption = s->frequency == 60 ? captions.dataAt60 : captions.dataAt50;
                supplies.push_back(std::move(s));
            } else {
                auto t = std::make_unique<TenvObj>();
                t->name = r.name;
                t->code = r.code;
                t->envelopeClass = r.frequency;
                t->flag = r.flag;
                t->limit = r.value1;
                t->value2 = r.value2;
                envelopeTypes.push_back(std::move(t));
            }
        }
    }
    if (auto file = readFile(source, kTecHeadFile, true)) {
        for (const auto& r : file->records) {
            auto h = std::make_unique<TTecHeadObj>();
            h->number = r.number;
            h->kept = r.kept;
            h->prefix = r.prefix;
            h->name = codec::cp1252ToUtf8(std::string(1, r.prefix)) + std::to_string(r.number);
            headings.push_back(std::move(h));
        }
    }
    if (auto file = readFile(source, kMotorCodeFile, true)) {
        checkDate(kMotorCodeFile, *file);
        for (const auto& r : file->records) motorCodes.push_back(std::make_unique<TmotorObj>(TmotorObj{r}));
    }
}

// ---- models ----------------------------------------------------------------------------------------

bool TdataStore::loadModels(const FileSource& source) {
    bool ok = true;
    // A file is read and its date checked before it is used; one that cannot be read fails the load.
    auto withFile = [&](const auto& layout, auto&& use) {
        if (auto file = readFile(source, layout, true)) {
            checkDate(layout, *file);
            use(*file);
        } else {
            ok = false;
        }
    };
    withFile(kCompressorFile, [&](const auto& file) { loadCompressors(file); });
    withFile(kUnitFile, [&](const auto& file) { loadUnits(file); });
    withFile(kCompTechFile, [&](const auto& file) { loadTechnicalData(file, 'C'); });
    withFile(kUnitTechFile, [&](const auto& file) { loadTechnicalData(file, 'U'); });
    if (auto access = readFile(source, kAccessoryFile, true))
        loadAccessories(*access);
    else
        ok = false;
    auto rows = readFile(source, kValveRowFile, true);
    auto models = readFile(source, kValveFile, true);
    auto tech = readFile(source, kValveTechFile, true);
    if (rows && models && tech) {
        checkDate(kValveRowFile, *rows);
        checkDate(kValveFile, *models);
        checkDate(kValveTechFile, *tech);
        loadValves(*rows, *models, *tech);
    } else {
        ok = false;
    }
    return ok;
}

void TdataStore::loadCompressors(const RecordFile<CompressorRecord>& file) {
    for (const auto& r : file.records) {
        if (r.crates[0] == 0) continue;  // an unused record
        auto* refrigerant = refrigerantByNumber(r.refrigerant);
        auto* supply = supplyByCode(r.supply);
        if (!refrigerant || !supply) continue;
        auto c = std::make_unique<CompressorEntry>();
        c->record = r;
        c->classLetter = 'C';
        c->catalogueClass = r.classLetter;
        c->catalogueId = r.id;
        c->name = r.name;
        c->familyNumber = r.family;
        c->family = familyByNumber(r.family, 'C');
        c->refrigerantNumber = r.refrigerant;
        c->refrigerant = refrigerant;
        c->supply = supply;
        c->motorCodes = r.motorCodes;
        decodeRatingCode(r.ratingCode, c->ratingPreset, c->heating);
        if (r.motorCodes[0] != 0) {
            if (auto* motor = motorCodeByNumber(r.motorCodes[0])) {
                const auto& text = motor->record.voltage;
                if (auto v = numberIn(text); v && std::abs(*v) < 1e6)
                    c->motorVoltage = static_cast<float>(*v);
                else if (text.find_first_not_of(' ') != std::string::npos)
                    warnings_.push_back("Problem : " + c->name);
            }
        }
        for (auto n : r.crates) highestCrate_ = std::max<int>(highestCrate_, n);
        compressors.push_back(std::move(c));
    }
}

CompressorEntry* TdataStore::compressorForLink(int id, char classLetter) const {
    for (auto it = compressors.rbegin(); it != compressors.rend(); ++it) {
        const auto& c = **it;
        if (static_cast<int>(c.catalogueId) == id && (c.catalogueClass == 'C' || c.catalogueClass == classLetter))
            return it->get();
    }
    return nullptr;
}

namespace {

// A product built on a compressor (a condensing unit or a heat pump) takes its identity from its
// own record and its refrigerant, supply and motor voltage from the compressor.
template <class Entry, class Record>
std::unique_ptr<Entry> entryOnCompressor(const Record& r, char classLetter, std::uint32_t id, const CompressorEntry& comp) {
    auto e = std::make_unique<Entry>();
    e->record = r;
    e->classLetter = classLetter;
    e->catalogueClass = r.classLetter;
    e->catalogueId = id;
    e->name = r.name;
    e->compressor = &comp;
    e->compressorName = comp.name;
    e->refrigerantNumber = comp.refrigerantNumber;
    e->refrigerant = comp.refrigerant;
    e->supply = comp.supply;
    e->motorVoltage = comp.motorVoltage;
    e->familyNumber = r.family;
    e->motorCodes = r.motorCodes;
    return e;
}

}  // namespace

void TdataStore::loadUnits(const RecordFile<UnitRecord>& file) {
    for (const auto& r : file.records) {
        auto* comp = compressorForLink(r.compressorId, r.classLetter);
        if (!comp) continue;
        auto u = entryOnCompressor<UnitEntry>(r, 'U', r.id, *comp);
        u->attributeE = comp->record.attributeE;
        u->family = familyByNumber(r.family, 'U');
        decodeRatingCode(r.ratingCode, u->ratingPreset, u->heating);
        if (r.family == 22 || r.family == 23 || r.family == 26) {
            if (u->attributeE == 0) u->attributeE = 3;
            auto* unit = u.get();
            networkUnits.push_back(std::move(u));
            addToNetworkSet(*unit);
        } else {
            condensingUnits.push_back(std::move(u));
        }
    }
}

void TdataStore::addToNetworkSet(UnitEntry& unit) {
    // The name splits at "-": the base name is the text before the second "-", the variant the
    // text between the second and the third.
    const std::string& name = unit.name;
    auto first = name.find('-');
    auto second = first == std::string::npos ? std::string::npos : name.find('-', first + 1);
    std::string base = second == std::string::npos ? name : name.substr(0, second);
    std::string variant;
    if (second != std::string::npos) {
        auto third = name.find('-', second + 1);
        variant = name.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    }
    int supplyCode = unit.supply ? unit.supply->code : 0;
    TnetObj* set = nullptr;
    for (auto& s : networkSets)
        if (sameIgnoringCase(s->baseName, base) && s->refrigerantNumber == unit.refrigerantNumber && s->supplyCode == supplyCode)
            set = s.get();
    if (!set) {
        auto s = std::make_unique<TnetObj>();
        s->baseName = base;
        s->refrigerantNumber = unit.refrigerantNumber;
        s->supplyCode = supplyCode;
        s->hasT = base.find('T') != std::string::npos;
        s->hasD = base.find('D') != std::string::npos;
        set = s.get();
        networkSets.push_back(std::move(s));
    }
    static const char* variants[4] = {"NO", "NLO", "N", "NL"};
    for (int i = 0; i < 4; ++i) {
        if (variant == variants[i]) {
            set->units[i] = &unit;
            unit.networkVariant = i < 2;
        }
    }
}

void TdataStore::loadTechnicalData(const RecordFile<TechRecord>& file, char product) {
    for (const auto& r : file.records) {
        auto* heading = headingByNumber(r.heading);
        if (!heading) continue;
        if (heading->productLetter == '*')
            heading->productLetter = product;
        else if (heading->productLetter != product)
            heading->productLetter = 'B';
        bool mechanical = heading->prefix == 'M' || heading->prefix == 'm';
        bool electrical = heading->prefix == 'E' || heading->prefix == 'e';
        if (!mechanical && !electrical) continue;
        auto t = std::make_unique<TTecObj>();
        t->modelId = r.modelId;
        t->heading = heading;
        t->text = r.text;
        t->value = r.value;
        auto& list = product == 'C' ? (mechanical ? compMechanical : compElectrical)
                                    : (mechanical ? unitMechanical : unitElectrical);
        list.push_back(std::move(t));
    }
}

void TdataStore::loadAccessories(const RecordFile<AccessoryRecord>& file) {
    for (const auto& r : file.records) {
        auto* heading = headingByNumber(r.heading);
        if (!heading) continue;
        int product = (r.product == 'U' || r.product == 'u') ? 1 : (r.product == 'V' || r.product == 'v') ? 2 : 0;
        bool included = r.inclusion == 'I' || r.inclusion == 'i';
        bool optional = r.inclusion == 'O' || r.inclusion == 'o';
        if (!included && !optional) continue;
        auto t = std::make_unique<TTecObj>();
        t->modelId = r.modelId;
        t->heading = heading;
        t->textNumber = r.textNumber;
        t->text = std::to_string(r.textNumber);
        (included ? includedAccessories : optionalAccessories)[product].push_back(std::move(t));
    }
}

void TdataStore::loadValves(const RecordFile<ValveRowRecord>& rows, const RecordFile<ValveRecord>& models,
                            const RecordFile<ValveTechRecord>& tech) {
    // Consecutive rows with the same range number form one range.
    for (const auto& r : rows.records) {
        if (valveRanges.empty() || valveRanges.back()->number != r.range) {
            auto range = std::make_unique<TverdObj>();
            range->number = r.range;
            range->kept = r.kept;
            range->kind = r.kind;
            range->liquidStart = r.liquidStart;
            range->evaporatingStart = r.evaporatingStart;
            valveRanges.push_back(std::move(range));
        }
        auto& range = *valveRanges.back();
        range.rows.push_back({r.rowValue, r.factors});
        range.rowCount = static_cast<int>(range.rows.size());
        int positives = static_cast<int>(std::count_if(r.factors.begin(), r.factors.end(), [](double v) { return v > 0; }));
        range.columnCount = std::max(range.columnCount, positives);
    }
    for (const auto& r : models.records) {
        auto* refrigerant = refrigerantByNumber(r.refrigerant);
        if (!refrigerant) continue;
        const TverdObj* range = nullptr;
        for (auto it = valveRanges.rbegin(); it != valveRanges.rend() && !range; ++it)
            if ((*it)->number == r.range) range = it->get();
        if (!range) continue;
        auto v = std::make_unique<ValveEntry>();
        v->record = r;
        v->classLetter = 'V';
        v->catalogueClass = 'V';
        v->catalogueId = r.id;
        v->name = r.name;
        v->secondName = r.secondName;
        v->familyNumber = r.family;
        v->family = familyByNumber(r.family, 'V');
        v->refrigerantNumber = r.refrigerant;
        v->refrigerant = refrigerant;
        v->range = range;
        valves.push_back(std::move(v));
    }
    for (const auto& r : tech.records) {
        auto* heading = headingByNumber(r.heading);
        if (!heading) continue;
        if (heading->productLetter == '*') heading->productLetter = 'V';
        valveTechData.push_back(std::make_unique<TverdTech>(TverdTech{r, heading}));
    }
}

// ---- performance records and envelopes ---------------------------------------------------------------

void TdataStore::loadPerformanceData(const FileSource& source) {
    auto points = readFile(source, kEnvPointFile, true);
    if (!points) return;
    checkDate(kEnvPointFile, *points);
    auto crateFile = readFile(source, kCrateFile, true);
    if (!crateFile) return;
    checkDate(kCrateFile, *crateFile);

    // Points at or below -99 are no points.
    for (const auto& p : points->records) {
        if (p.condensing <= -99.0f || p.evaporating <= -99.0f) continue;
        EnvelopePoint ep;
        ep.record = p.crate;
        ep.slot = p.slot;
        ep.lower = p.boundary == 0;
        ep.speed = p.speed;
        ep.c = ep.c2 = p.condensing;
        ep.e = ep.e2 = p.evaporating;
        envelopePoints.push_back(ep);
    }
    std::vector<std::vector<std::size_t>> pointsOf(static_cast<std::size_t>(highestCrate_) + 1);
    for (std::size_t i = 0; i < envelopePoints.size(); ++i)
        if (envelopePoints[i].record <= highestCrate_) pointsOf[envelopePoints[i].record].push_back(i);

    crates.clear();
    crates.resize(static_cast<std::size_t>(highestCrate_) + 1);
    for (const auto& r : crateFile->records) {
        if (r.number < 1 || r.number > highestCrate_ || crates[r.number]) continue;  // the first one wins
        auto crate = std::make_unique<TcrateObj>();
        crate->record = r;
        char basis = (r.dataStatus & 4) ? 'D' : 'M';
        if (r.nominalSpeed == 0) {
            for (int s = 1; s <= 6; ++s) {
                if (r.envelopeIds[s - 1] == 0) continue;
                EnvelopeData env;
                env.slot = s;
                env.id = r.envelopeIds[s - 1];
                env.type = r.envelopeTypes[s - 1];
                crate->envelopes[s - 1] = env;
            }
        } else {
            // Variable speed: three envelopes in slots 1, 3 and 5, from the ids of slots 2, 4 and 6;
            // each takes the type byte of slot 2.
            for (int s = 1; s <= 5; s += 2) {
                if (r.envelopeIds[s] == 0) continue;
                EnvelopeData env;
                env.slot = s;
                env.id = r.envelopeIds[s];
                env.type = r.envelopeTypes[1];
                env.variableSpeed = true;
                env.nominalSpeed = r.nominalSpeed;
                crate->envelopes[s - 1] = env;
            }
        }
        for (std::size_t i : pointsOf[r.number]) {
            auto& p = envelopePoints[i];
            p.basis = basis;
            // A speed point belongs to the variable-speed envelope of its slot pair: slots 1 and 2
            // to slot 1, 3 and 4 to slot 3, 5 and 6 to slot 5.
            int target = p.speed != 0 ? 2 * ((p.slot - 1) / 2) + 1 : p.slot;
            auto& env = crate->envelopes[static_cast<std::size_t>(target - 1)];
            if (env) env->points.push_back(p);
        }
        for (auto& env : crate->envelopes) {
            if (!env) continue;
            env->envelopeType = envelopeTypeByCode(env->id);
            if (!env->envelopeType || env->lowerCount() == 0) {
                env.reset();
                continue;
            }
            if (env->upperCount() == 0) {
                int cls = env->envelopeType->envelopeClass;
                if (cls == 5 || cls == 21)
                    crate->powerLine = std::move(env);
                else if (cls == 7)
                    crate->extendedEnvelope = std::move(env);
                env.reset();
            }
        }
        crates[r.number] = std::move(crate);
    }
}

void TdataStore::loadCapacityControl(const FileSource& source) {
    auto file = readFile(source, kCapControlFile, false);
    if (!file) return;
    for (const auto& r : file->records) {
        auto* c = crate(r.crate);
        if (!c) continue;
        capControls.push_back(std::make_unique<TCapControlObject>(TCapControlObject{r}));
        c->capControl = capControls.back().get();
        for (auto& env : c->envelopes) {
            if (!env) continue;
            if (r.kind == 1) env->speedsInHz = false;
            if (r.kind == 3) env->interpolate = false;
        }
    }
}

void TdataStore::linkCompressors() {
    std::vector<const CompressorEntry*> removed;
    for (auto i = compressors.size(); i-- > 0;) {
        auto& c = *compressors[i];
        c.data[0] = crate(c.record.crates[0]);
        if (!c.data[0]) {
            removed.push_back(compressors[i].get());
            continue;
        }
        c.data[1] = c.record.crates[1] ? crate(c.record.crates[1]) : nullptr;
        c.data[2] = c.record.crates[2] ? crate(c.record.crates[2]) : nullptr;
        auto& rec = c.data[0]->record;
        if (rec.typeCode == 10)
            for (auto& env : c.data[0]->envelopes)
                if (env) env->pressure = true;
        if (rec.suctionCorrection < 0.1f) {
            bool special = c.refrigerantNumber == 5 &&
                           (c.familyNumber == 8 || c.familyNumber == 9 || c.familyNumber == 12 || c.familyNumber == 13);
            rec.suctionCorrection = special ? 1.2f : 1.0f;
        }
        if (c.familyNumber == 67) {
            rec.maxPowerInput = 0;
            rec.maxDischargeTemp = 1120;
        }
    }
    if (removed.empty()) return;
    // Units built on a removed compressor go with it, so that no unit points at a freed compressor.
    auto onRemoved = [&](const std::unique_ptr<UnitEntry>& u) {
        return std::find(removed.begin(), removed.end(), u->compressor) != removed.end();
    };
    for (auto& set : networkSets)
        for (auto& u : set->units)
            if (u && std::find(removed.begin(), removed.end(), u->compressor) != removed.end()) u = nullptr;
    std::erase_if(condensingUnits, onRemoved);
    std::erase_if(networkUnits, onRemoved);
    std::erase_if(compressors, [&](const std::unique_ptr<CompressorEntry>& c) {
        return std::find(removed.begin(), removed.end(), c.get()) != removed.end();
    });
}

void TdataStore::loadDrawings(const FileSource& source) {
    auto file = readFile(source, kDrawingFile, false);
    if (!file) return;
    for (const auto& r : file->records) {
        char p = static_cast<char>(std::toupper(static_cast<unsigned char>(r.product)));
        if (p != 'C' && p != 'U' && p != 'V') continue;
        drawings.push_back(std::make_unique<Tdrawing>(Tdrawing{r.modelId, r.name, p}));
    }
}

// ---- look-ups --------------------------------------------------------------------------------------

RefrigerantEntry* TdataStore::refrigerantByNumber(int number) const {
    for (const auto& r : refrigerants)
        if (r->number == number) return r.get();
    return nullptr;
}

RefrigerantEntry* TdataStore::refrigerantByName(std::string_view name) const {
    for (const auto& r : refrigerants)
        if (sameIgnoringCase(r->name, name)) return r.get();
    return nullptr;
}

TSupply* TdataStore::supplyByCode(int code) const {
    for (const auto& s : supplies)
        if (s->code == code) return s.get();
    return nullptr;
}

TenvObj* TdataStore::envelopeTypeByCode(int code) const {
    TenvObj* found = nullptr;
    for (const auto& t : envelopeTypes)
        if (t->code == code) found = t.get();
    return found;
}

TFamily* TdataStore::familyByNumber(int number, char kind) const {
    for (const auto& f : families)
        if (f->number == number && (f->kind == kind || (kind == 'C' && f->kind == 'H'))) return f.get();
    return nullptr;
}

TTecHeadObj* TdataStore::headingByNumber(int number) const {
    for (const auto& h : headings)
        if (h->number == number) return h.get();
    return nullptr;
}

TmotorObj* TdataStore::motorCodeByNumber(int number) const {
    for (const auto& m : motorCodes)
        if (m->record.number == number) return m.get();
    return nullptr;
}

TmotorObj* TdataStore::nextMotorCode(const ModelEntry& model, int& position) const {
    while (position >= 0 && position < 20) {
        int number = model.motorCodes[static_cast<std::size_t>(position)];
        if (number == 0) return nullptr;
        ++position;
        if (auto* m = motorCodeByNumber(number)) return m;
    }
    return nullptr;
}

std::vector<TmotorObj*> TdataStore::motorCodesOf(const ModelEntry& model) const {
    std::vector<TmotorObj*> out;
    int position = 0;
    while (auto* m = nextMotorCode(model, position)) out.push_back(m);
    return out;
}

TcrateObj* TdataStore::crate(int number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= crates.size()) return nullptr;
    return crates[static_cast<std::size_t>(number)].get();
}

namespace {
template <class List>
std::vector<const TTecObj*> ofModel(const List& list, std::uint32_t id) {
    std::vector<const TTecObj*> out;
    for (const auto& t : list)
        if (t->modelId == id) out.push_back(t.get());
    return out;
}
int productIndex(const ModelEntry& model) { return model.classLetter == 'U' ? 1 : model.classLetter == 'V' ? 2 : 0; }
}  // namespace

std::vector<const TTecObj*> TdataStore::technicalData(const ModelEntry& model, bool electrical) const {
    if (model.classLetter == 'U') return ofModel(electrical ? unitElectrical : unitMechanical, model.catalogueId);
    if (model.classLetter == 'C') return ofModel(electrical ? compElectrical : compMechanical, model.catalogueId);
    return {};
}

std::vector<const TverdTech*> TdataStore::valveTechnicalData(const ModelEntry& model) const {
    std::vector<const TverdTech*> out;
    if (model.classLetter != 'V') return out;
    for (const auto& t : valveTechData)
        if (t->record.valveId == model.catalogueId) out.push_back(t.get());
    return out;
}

std::vector<const TTecObj*> TdataStore::accessories(const ModelEntry& model, bool included) const {
    if (model.classLetter == 'P') return {};
    int p = productIndex(model);
    return ofModel(included ? includedAccessories[p] : optionalAccessories[p], model.catalogueId);
}

std::vector<const Tdrawing*> TdataStore::drawingsOf(const ModelEntry& model) const {
    std::vector<const Tdrawing*> out;
    char product = model.classLetter == 'U' ? 'U' : model.classLetter == 'V' ? 'V' : 'C';
    if (model.classLetter == 'P') return out;
    for (const auto& d : drawings)
        if (d->product == product && d->modelId == static_cast<std::int32_t>(model.catalogueId)) out.push_back(d.get());
    return out;
}

const ModelEntry* TdataStore::modelByName(std::string_view name) const {
    for (const auto& m : compressors)
        if (m->name == name) return m.get();
    for (const auto& m : condensingUnits)
        if (m->name == name) return m.get();
    for (const auto& m : networkUnits)
        if (m->name == name) return m.get();
    for (const auto& m : valves)
        if (m->name == name) return m.get();
    for (const auto& m : heatPumps)
        if (m->name == name) return m.get();
    return nullptr;
}

// ---- language -------------------------------------------------------------------------------------

void TdataStore::TranslateNames(const Translator& translate) {
    auto take = [&](std::string_view key, std::string& target) {
        if (auto t = translate(key)) target = *t;
    };
    if (auto t = translate("lblSupply")) captions.supply = cutCharacters(*t, 15);
    take("lblRefrig", captions.refrigerant);
    take("strNoDrawings", captions.noDrawings);
    take("strDrawingMissing", captions.drawingMissing);
    take("strDataAt50", captions.dataAt50);
    captions.dataAt60 = captions.dataAt50;
    if (auto five = captions.dataAt60.find('5'); five != std::string::npos) captions.dataAt60[five] = '6';
    for (auto& s : supplies) s->caption = s->frequency == 60 ? captions.dataAt60 : captions.dataAt50;

    for (auto& f : families) {
        char second = f->kind == 'V' ? 'A' : f->secondLetter;
        std::string key = std::string("str") + f->kind + second + std::to_string(f->number);
        if (auto t = translate(key)) f->name = cutCharacters(*t, 35);
    }
    for (auto& h : headings)
        if (auto t = translate(std::to_string(h->number))) h->name = *t;
    for (auto* lists : {&includedAccessories, &optionalAccessories})
        for (auto& list : *lists)
            for (auto& a : list)
                if (auto t = translate(std::to_string(a->textNumber))) a->text = *t;
}

// ---- user families ---------------------------------------------------------------------------------

namespace {
constexpr const char* kFamilies = "FAMILIES";
constexpr long kMostEntries = 65535;  // model numbers are 16-bit, so no family holds more
}  // namespace

namespace {

// The section's keys read once (names without regard to case, the first of a key defined
// twice), so that a settings file with absurd counts costs no more than its own length.
struct FamilySection {
    std::map<std::string, std::string> values;                 // lower-case key -> raw value
    std::map<std::pair<long, long>, std::string> members;      // (family, member) -> raw value

    static std::optional<long> parseWhole(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        if (text.empty()) return std::nullopt;
        long v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return v;
    }
    static std::optional<double> parseNumber(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        if (text.empty()) return std::nullopt;
        double v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    }

    explicit FamilySection(const IniFile& ini, const char* section) {
        for (const auto& [key, value] : ini.lines(section)) {
            std::string k = key;
            for (char& c : k) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            values.emplace(k, value);
            // "F" i "M" j
            if (k.size() >= 4 && k[0] == 'f' && std::isdigit(static_cast<unsigned char>(k[1]))) {
                auto m = k.find('m');
                if (m == std::string::npos) continue;
                auto i = parseWhole(std::string_view(k).substr(1, m - 1));
                auto j = parseWhole(std::string_view(k).substr(m + 1));
                if (i && j && std::to_string(*i) == k.substr(1, m - 1) && std::to_string(*j) == k.substr(m + 1))
                    members.emplace(std::make_pair(*i, *j), value);
            }
        }
    }
    std::optional<std::string> text(const std::string& key) const {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    long whole(const std::string& key, long fallback) const {
        auto t = text(key);
        auto v = t ? parseWhole(*t) : std::nullopt;
        return v ? *v : fallback;
    }
    double number(const std::string& key, double fallback) const {
        auto t = text(key);
        auto v = t ? parseNumber(*t) : std::nullopt;
        return v ? *v : fallback;
    }
};

}  // namespace

void TdataStore::LoadUserFamilies(const IniFile& ini) {
    userFamilies.clear();
    FamilySection section(ini, kFamilies);
    long n = std::clamp(section.whole("numfam", 0), 0L, kMostEntries);
    // The families named "fam" i with i below n, in the order of i.
    std::map<long, std::string> names;
    for (const auto& [key, value] : section.values) {
        if (key.size() < 4 || key.compare(0, 3, "fam") != 0) continue;
        auto i = FamilySection::parseWhole(std::string_view(key).substr(3));
        if (i && *i >= 0 && *i < n && std::to_string(*i) == key.substr(3)) names.emplace(*i, value);
    }
    for (const auto& [i, rawName] : names) {
        std::string name = toUtf8FromFileText(rawName);
        if (name.empty()) continue;
        std::string index = std::to_string(i);
        auto f = std::make_unique<TcustFam>();
        f->name = name;
        auto kind = section.text("kind" + index);
        f->kind = (kind && !kind->empty()) ? (*kind)[0] : 'C';
        f->rangeCode = static_cast<float>(std::clamp(section.number("cat" + index, 9), -32768.0, 32767.0));
        long m = std::clamp(section.whole("numfam" + index, 0), 0L, kMostEntries);
        for (auto it = section.members.lower_bound({i, 0}); it != section.members.end() && it->first.first == i; ++it) {
            if (it->first.second >= m) break;
            auto number = FamilySection::parseWhole(it->second);
            if (!number || *number < 0) continue;
            const ModelEntry* model = nullptr;
            auto byId = [&](const auto& list) -> const ModelEntry* {
                for (const auto& e : list)
                    if (e->catalogueId == static_cast<std::uint32_t>(*number)) return e.get();
                return nullptr;
            };
            if (f->kind == 'U') {
                model = byId(condensingUnits);
                if (!model) model = byId(networkUnits);
            } else if (f->kind == 'P') {
                model = byId(heatPumps);
                // The heat-pump file is read after the catalogue: keep the number until then.
                if (!model && *number <= kMostEntries) f->pendingMembers.push_back(static_cast<int>(*number));
            } else {
                model = byId(compressors);
            }
            if (model && !f->hasMember(model)) f->members.push_back(model);
        }
        userFamilies.push_back(std::move(f));
    }
}

void TdataStore::resolvePendingMembers() {
    for (auto& f : userFamilies) {
        if (f->kind != 'P') continue;
        // Heat pumps are freed when a file is loaded: members are numbers again.
        std::vector<int> numbers;
        for (const auto* m : f->members) numbers.push_back(static_cast<int>(m->catalogueId));
        numbers.insert(numbers.end(), f->pendingMembers.begin(), f->pendingMembers.end());
        f->members.clear();
        f->pendingMembers.clear();
        for (int number : numbers) {
            const ModelEntry* model = nullptr;
            for (const auto& h : heatPumps)
                if (static_cast<int>(h->catalogueId) == number) {
                    model = h.get();
                    break;
                }
            if (model) {
                if (!f->hasMember(model)) f->members.push_back(model);
            } else {
                f->pendingMembers.push_back(number);
            }
        }
    }
}

void TdataStore::SaveUserFamilies(IniFile& ini) const {
    if (userFamilies.empty()) return;
    // Rewritten from scratch, so that deleted families and their members do not survive.
    ini.eraseSection(kFamilies);
    long written = 0;
    for (const auto& f : userFamilies)
        if (!f->deleted) ++written;
    ini.writeInt(kFamilies, "numFam", written);
    long i = 0;
    for (const auto& f : userFamilies) {
        if (f->deleted) continue;
        std::string index = std::to_string(i);
        ini.writeString(kFamilies, "fam" + index, f->name);
        ini.writeString(kFamilies, "kind" + index, std::string(1, f->kind));
        ini.writeInt(kFamilies, "cat" + index, roundHalfEven(f->rangeCode));
        std::vector<long> numbers;
        for (const auto* m : f->members) numbers.push_back(static_cast<long>(m->catalogueId));
        for (int p : f->pendingMembers) numbers.push_back(p);
        ini.writeInt(kFamilies, "numfam" + index, static_cast<long>(numbers.size()));
        for (std::size_t j = 0; j < numbers.size(); ++j)
            ini.writeInt(kFamilies, "F" + index + "M" + std::to_string(j), numbers[j]);
        ++i;
    }
}

// ---- user heat pumps -------------------------------------------------------------------------------

void TdataStore::LoadHeatPumps(codec::ByteView bytes) {
    // Members of heat-pump families refer to heat pumps by number; keep the numbers.
    for (auto& f : userFamilies) {
        if (f->kind != 'P') continue;
        std::vector<int> numbers;
        for (const auto* m : f->members) numbers.push_back(static_cast<int>(m->catalogueId));
        numbers.insert(numbers.end(), f->pendingMembers.begin(), f->pendingMembers.end());
        f->members.clear();
        f->pendingMembers = numbers;
    }
    heatPumps.clear();
    RecordFile<HeatPumpRecord> file;
    try {
        file = parseFile(kHeatPumpFile, bytes);
    } catch (...) {
        resolvePendingMembers();
        throw;
    }
    // A heat pump keeps the number it was written with: user families name it by that number.
    // A number met twice (a file put together by hand) names the first; the later one gets a
    // number of its own.
    std::set<std::uint32_t> taken;
    std::uint32_t highest = 0;
    for (const auto& r : file.records) highest = std::max<std::uint32_t>(highest, r.number);
    for (const auto& r : file.records) {
        auto* comp = compressorForLink(r.compressorId, r.classLetter);
        if (!comp) continue;
        std::uint32_t id = r.number;
        if (!taken.insert(id).second) {
            id = ++highest;
            taken.insert(id);
        }
        auto h = entryOnCompressor<HeatPumpEntry>(r, 'P', id, *comp);
        h->record.number = static_cast<std::uint16_t>(id);
        h->family = familyByNumber(r.family, 'P');
        heatPumps.push_back(std::move(h));
    }
    resolvePendingMembers();
}

void TdataStore::LoadHeatPumpFile(const std::string& path) {
    std::optional<codec::Bytes> bytes;
    try {
        bytes = readWholeFile(path);
    } catch (...) {
        LoadHeatPumps(codec::ByteView());
        throw;
    }
    LoadHeatPumps(bytes ? codec::ByteView(*bytes) : codec::ByteView());
}

codec::Bytes TdataStore::HeatPumpFileBytes() const {
    RecordFile<HeatPumpRecord> file;
    HeatPumpHeader header;
    header.date = static_cast<float>(date_);
    file.first = heatPumpHeaderLayout().encode(header);
    for (const auto& h : heatPumps) {
        HeatPumpRecord r = h->record;
        r.number = static_cast<std::uint16_t>(h->catalogueId);
        r.name = h->name;
        r.classLetter = 'C';
        r.family = static_cast<std::int16_t>(h->familyNumber);
        r.compressorId = h->compressor ? static_cast<std::uint16_t>(h->compressor->catalogueId) : r.compressorId;
        r.motorCodes = h->motorCodes;
        file.records.push_back(r);
    }
    return writeFile(kHeatPumpFile, file);
}

void TdataStore::SaveHeatPumpFile(const std::string& path) {
    auto bytes = HeatPumpFileBytes();
    std::string error;
    if (!writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
        throw codec::FormatError(path + ": " + error);
    for (auto& h : heatPumps) h->record.number = static_cast<std::uint16_t>(h->catalogueId);
}

// ---- custom tables and places ------------------------------------------------------------------------

namespace {
template <class R>
std::vector<R> readUntilDamaged(const FileFormat<R>& format, codec::ByteView bytes, std::string* error) {
    std::vector<R> out;
    const auto& layout = format.layout();
    std::size_t whole = bytes.size() / layout.size();
    if (error) error->clear();
    for (std::size_t i = 0; i < whole; ++i) {
        try {
            out.push_back(layout.decode(bytes.subspan(i * layout.size(), layout.size())));
        } catch (const codec::FormatError& e) {
            if (error) *error = std::string(format.fileName) + ": record " + std::to_string(i + 1) + ": " + e.what();
            return out;
        }
    }
    if (bytes.size() % layout.size() != 0 && error)
        *error = std::string(format.fileName) + ": record " + std::to_string(whole + 1) + " is cut short: its " +
                 std::to_string(bytes.size() % layout.size()) + " bytes are ignored";
    return out;
}
}  // namespace

std::vector<CustomTableRecord> readCustomTables(codec::ByteView bytes, std::string* error) {
    return readUntilDamaged(kCustomTableFile, bytes, error);
}

std::vector<PlaceRecord> readPlaces(codec::ByteView bytes, std::string* error) {
    return readUntilDamaged(kPlaceFile, bytes, error);
}

bool saveCustomTables(const std::string& path, const std::vector<CustomTableRecord>& tables, std::string* error) {
    RecordFile<CustomTableRecord> file;
    file.records = tables;
    for (auto& t : file.records) t.ignored = 0;
    auto bytes = writeFile(kCustomTableFile, file);
    return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}


std::optional<CertifiedRange> CertifiedRangeOf(const CompressorRecord& record) {
    if (record.attributeB == 0 && record.attributeC == 0) return std::nullopt;
    CertifiedRange r;
    r.evapLow = (record.attributeB & 0xFF) - 100;
    r.evapHigh = (record.attributeB >> 8) - 100;
    r.condLow = (record.attributeC & 0xFF) - 100;
    r.condHigh = (record.attributeC >> 8) - 100;
    return r;
}

}  // namespace tavrel::db
