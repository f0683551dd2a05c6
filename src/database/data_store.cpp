// The catalogue's load sequence, its links between records, and its look-ups.
#include "database/data_store.h"
#include "database/data_store_internal.h"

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

int TcustFam::range() const { return roundHalfEven(rangeCode); }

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

using detail::entryOnCompressor;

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

}  // namespace tavrel::db
