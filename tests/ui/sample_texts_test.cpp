// The texts of the shipped sample are true to its data: the drawings show the connections of the
// technical data, the rating note gives the points the preset buttons set, the liquid temperature
// captions name their point, and the sample projects open on their own refrigerant with a model.
#include "ui_fixture.h"

#include "core/conditions.h"
#include "core/rating_presets.h"
#include "core/translation.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QString>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;
using App = FirstRunChoice::Application;

namespace {

const std::filesystem::path kData = std::filesystem::path(TAVREL_TEST_DATA_DIR) / ".." / ".." / "data";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

nlohmann::json readSource(const std::string& name) { return nlohmann::json::parse(readFile(kData / "catalogue" / name)); }

std::string pdfText(const std::filesystem::path& path) {
    QPdfDocument document;
    if (document.load(QString::fromStdString(path.string())) != QPdfDocument::Error::None || document.pageCount() == 0)
        return {};
    return document.getAllText(0).text().simplified().toStdString();
}

// Each drawing of the sample is titled with the name of its file, and a compressor drawing gives
// the suction and discharge connections that the technical data of every model it serves give.
TEST(SampleTexts, DrawingsShowTheConnectionsOfTheirTechnicalData) {
    std::map<std::string, std::vector<std::string>> modelsOf;  // drawing file -> models
    for (const auto& d : readSource("drawings.json")) {
        std::string file = d.at("drawing");
        file = file.substr(file.find_last_of("\\/") + 1);
        modelsOf[file].push_back(d.at("model"));
    }
    std::map<std::pair<std::string, int>, std::string> technical;  // (model, heading) -> text
    for (const auto& t : readSource("technical_data.json")) technical[{t.at("model"), t.at("heading").get<int>()}] = t.at("text");
    ASSERT_FALSE(modelsOf.empty());
    for (const auto& [file, models] : modelsOf) {
        SCOPED_TRACE(file);
        const std::string text = pdfText(kData / "program" / "Drawings" / "files" / file);
        ASSERT_FALSE(text.empty()) << "no text in the drawing";
        const std::string code = file.substr(0, file.rfind('.'));
        EXPECT_EQ(text.rfind(code + " ", 0), 0u) << text;
        for (const std::string& model : models) {
            for (auto [label, heading] : {std::pair{"Suction", 4}, {"Discharge", 5}}) {
                const auto it = technical.find({model, heading});
                const std::regex shown(std::string(label) + " ([0-9 /]+)\"");
                std::smatch m;
                if (it == technical.end()) {
                    EXPECT_FALSE(std::regex_search(text, m, shown)) << label << " shown without technical data of " << model;
                    continue;
                }
                ASSERT_TRUE(std::regex_search(text, m, shown)) << label << " not shown: " << text;
                EXPECT_EQ(m[1].str() + " in", it->second) << label << " of " << model;
            }
        }
    }
}

// Every language file gives the captions of the circuit's points with the point's tag, as the
// built-in English does: the tag names the point on the circuit diagram.
TEST(SampleTexts, EveryLanguageTagsThePointCaptions) {
    const char* const keys[] = {"strVOTemp", "strLiqTempLI", "strLiqTempLO", "strLiqTempLX"};
    std::map<std::string, std::string> tagOf;
    for (const char* key : keys) {
        const auto english = BuiltInEnglish(key);
        ASSERT_TRUE(english.has_value()) << key;
        const std::string s(*english);
        tagOf[key] = s.substr(s.rfind('('));
        ASSERT_EQ(tagOf[key].size(), 4u) << key << ": " << s;
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kData / "languages")) {
        if (entry.path().extension() != ".lng") continue;
        ++files;
        const std::string content = readFile(entry.path());
        for (const auto& [key, tag] : tagOf) {
            const std::regex line("(^|\n)" + key + "=([^\r\n]*)");
            std::smatch m;
            if (!std::regex_search(content, m, line)) continue;  // not translated: the English shows
            const std::string text = m[2].str();
            EXPECT_TRUE(text.size() >= tag.size() && text.compare(text.size() - tag.size(), tag.size(), tag) == 0)
                << entry.path().filename().string() << " " << key << " lacks " << tag;
        }
    }
    EXPECT_GT(files, 0);
}

// The rating note gives, for each standard and level, the point and suction condition that the
// preset buttons set.
TEST(SampleTexts, RatingNoteGivesThePointsOfThePresetButtons) {
    const std::string note = readFile(kData / "program" / "techdata" / "ratings01.dat");
    const auto ahri = note.find("AHRI 540:");
    ASSERT_NE(note.find("EN 12900:"), std::string::npos);
    ASSERT_NE(ahri, std::string::npos);
    auto number = [](double x) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", std::nearbyint(x * 10.0) / 10.0);
        return std::string(text);
    };
    const std::pair<PresetButton, const char*> levels[] = {{PresetButton::LT, "LT"}, {PresetButton::MT, "MT"}, {PresetButton::HT, "HT"}};
    for (bool en : {true, false}) {
        const std::string sentence = en ? note.substr(0, ahri) : note.substr(ahri);
        const std::string unit = en ? " &deg;C" : " &deg;F";
        auto temperature = [&](double c) { return number(en ? c : c * 9.0 / 5.0 + 32.0); };
        auto difference = [&](double k) { return en ? number(k) + " K" : number(k * 9.0 / 5.0) + " &deg;F"; };
        for (const auto& [button, level] : levels) {
            SCOPED_TRACE(std::string(en ? "EN " : "AHRI ") + level);
            PresetRequest request;
            request.button = button;
            request.en = en;
            request.refrigerantCode = 1;
            request.refrigerantName = "R404A";
            TConditions c;
            ASSERT_TRUE(ApplyPreset(request, c));
            const std::string point = std::string(level) + " " + temperature(c.evapTemp) + "/" + temperature(c.condTemp) + unit;
            const auto at = sentence.find(point);
            ASSERT_NE(at, std::string::npos) << point << " not in: " << sentence;
            // The suction condition and the subcooling follow the point before the next level.
            const std::string rest = sentence.substr(at);
            const std::string suction = c.useReturnGas ? temperature(c.returnGasTemp) + unit + " return gas"
                                                       : difference(c.superheat) + " superheat";
            EXPECT_NE(rest.find(suction), std::string::npos) << suction << " not in: " << rest;
            const std::string subcooling = c.subcooling > 0 ? difference(c.subcooling) + " subcooling" : "no subcooling";
            EXPECT_NE(rest.find(subcooling), std::string::npos) << subcooling << " not in: " << rest;
        }
    }
}

TEST(SampleTexts, LiquidTemperatureCaptionsNameTheirPoint) {
    const std::pair<const char*, const char*> cases[] = {
        {"strLiqTempLI", "(LI)"}, {"strLiqTempLO", "(LO)"}, {"strLiqTempLX", "(LX)"}};
    for (const auto& [key, point] : cases) {
        const auto text = BuiltInEnglish(key);
        ASSERT_TRUE(text.has_value()) << key;
        const std::string s(*text);
        EXPECT_TRUE(s.size() > 5 && s.compare(s.size() - 4, 4, point) == 0) << key << ": " << s;
    }
}

class SampleProjectTest : public ::testing::Test {
protected:
    ScratchFolders folders;
    TestCatalogue catalogue;
    FakeServices services;
};

// A sample project opens on its own refrigerant and product mode, with a model chosen, whatever
// refrigerant was current before.
TEST_F(SampleProjectTest, SampleProjectsOpenOnTheirRefrigerantWithAModel) {
    struct Case {
        const char* file;
        App before;  // the first run before it, on another refrigerant
        const char* refrigerant;
        int productMode;
        const char* model;  // empty: any
    } cases[] = {
        {"Sample air conditioning.sel", App::Refrigeration, "R407C", 0, "QA048C-405"},
        {"Sample cold room.sel", App::AirConditioning, "R404A", 1, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.file);
        const std::string text = readFile(kData / "program" / k.file);
        EXPECT_NE(text.find("refrigerant=" + std::string(k.refrigerant)), std::string::npos);
        MainController c(catalogue.store, *catalogue.pool, services, FirstRun(catalogue, k.before));
        ASSERT_NE(c.refrigerant(), nullptr);
        EXPECT_NE(c.refrigerant()->name, k.refrigerant) << "the case does not change the refrigerant";
        services.openPath = folders.user.write(k.file, text);
        c.openProject();
        ASSERT_NE(c.refrigerant(), nullptr);
        EXPECT_EQ(c.refrigerant()->name, k.refrigerant);
        EXPECT_EQ(c.productMode(), k.productMode);
        ASSERT_NE(c.currentModel(), nullptr) << "no model selected";
        if (*k.model) {
            EXPECT_EQ(c.currentModel()->name(), k.model);
        }
        EXPECT_TRUE(services.errors.empty());
    }
}

}  // namespace

namespace {

// The first run of an engineer in refrigeration, on the shipped catalogue, opens on a model whose
// code follows the sample maker's own scheme (line, size, refrigerant letter, supply).
TEST(ShippedCatalogue, FirstRunSelectsAModelOfTheMakersScheme) {
    const char* program = std::getenv("TAVREL_DATA");
    ASSERT_NE(program, nullptr);
    db::TdataStore store;
    store.load(program, nullptr, EngineLoadOptions());
    ASSERT_TRUE(store.usable());
    std::vector<FamilyRef> families;
    for (const auto& f : store.families) families.push_back({f->kind, f->number, f->range()});
    FirstRunChoice choice;
    choice.application = App::Refrigeration;
    ScratchFolders folders;
    ModelPool pool(store);
    FakeServices services;
    MainController c(store, pool, services, FirstRunSettings(choice, families, false));
    ASSERT_NE(c.currentModel(), nullptr);
    RecordProperty("model", c.currentModel()->name());
    EXPECT_TRUE(std::regex_match(c.currentModel()->name(), std::regex("(Q[A-Z]|P[A-Z]|X[HL])[0-9]{3}[A-Z]-[0-9]{3}")))
        << c.currentModel()->name();
}

}  // namespace
