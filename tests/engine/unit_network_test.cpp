// The engine's units, network sets, valves and heat pumps over a loaded catalogue.
#include "../database/catalogue_fixture.h"

#include "database/data_store.h"
#include "engine/model_catalogue.h"
#include "engine/product_catalogue.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

using db::testing::CatalogueFixture;

db::UnitRecord networkUnit(const CatalogueFixture& f, std::uint16_t id, const char* name) {
    db::UnitRecord u = f.units.records[0];
    u.id = id;
    u.name = name;
    u.family = 22;
    return u;
}

struct Loaded {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
    std::unique_ptr<ProductCatalogue> products;

    explicit Loaded(const CatalogueFixture& f) {
        store.load(f.source(), nullptr, EngineLoadOptions());
        EXPECT_TRUE(store.usable()) << (store.errors().empty() ? "" : store.errors().front());
        models = std::make_unique<ModelCatalogue>(store);
        products = std::make_unique<ProductCatalogue>(store, *models);
    }
};

// Network unit names split at "-": the base name is the text before the second "-", the variant
// the text between the second and the third. "NO" and "NLO" units carry the network variant flag.
TEST(UnitNetwork, SetsFromNames) {
    CatalogueFixture f;
    f.header.records.push_back({22, "Network units", 'N', 'U', 12.0f});
    f.units.records = {f.units.records[0],
                       networkUnit(f, 401, "ABC-12-NO"),
                       networkUnit(f, 402, "abc-12-NLO-2"),
                       networkUnit(f, 403, "ABC-12-N"),
                       networkUnit(f, 404, "ABC-12-NL"),
                       networkUnit(f, 405, "ABC-12-X"),
                       networkUnit(f, 406, "TD-7")};
    Loaded l(f);
    ASSERT_EQ(l.products->condensingUnits().size(), 1u);
    const auto& net = l.products->networkUnits();
    ASSERT_EQ(net.size(), 6u);
    EXPECT_TRUE(net[0]->networkVariant());
    EXPECT_TRUE(net[1]->networkVariant());
    EXPECT_FALSE(net[2]->networkVariant());
    EXPECT_FALSE(net[3]->networkVariant());
    EXPECT_FALSE(net[4]->networkVariant());

    const auto& sets = l.products->networkSets();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].set->baseName, "ABC-12");
    EXPECT_EQ(sets[0].units[0], net[0].get());  // NO
    EXPECT_EQ(sets[0].units[1], net[1].get());  // NLO, base name compared without regard to case
    EXPECT_EQ(sets[0].units[2], net[2].get());  // N
    EXPECT_EQ(sets[0].units[3], net[3].get());  // NL
    EXPECT_EQ(sets[1].set->baseName, "TD-7");   // no second "-": the whole name, no variant
    EXPECT_TRUE(sets[1].set->hasT);
    EXPECT_TRUE(sets[1].set->hasD);
    for (Tunit* u : sets[1].units) EXPECT_EQ(u, nullptr);
    EXPECT_EQ(net[0]->compressor(), l.models->compressors()[0].get());
}

TEST(UnitNetwork, ModelsOfTheCatalogue) {
    CatalogueFixture f;
    f.units.records[0].unitFlag = 1;
    f.units.records[0].erpKind = 2;
    f.units.records[0].maxCondensingPressure = 25.0f;
    f.crates.records[0].unitFlags = 2;  // 10 kW and 3 kW given in W
    f.crates.records[0].powerUnit = 1;
    Loaded l(f);
    ASSERT_EQ(l.products->condensingUnits().size(), 1u);
    Tunit& unit = *l.products->condensingUnits()[0];
    EXPECT_EQ(unit.name(), "UC-21");
    EXPECT_EQ(unit.classLetter(), 'U');
    EXPECT_EQ(unit.compressorName(), "QR021");
    EXPECT_FLOAT_EQ(static_cast<float>(unit.condenserUA()), 1.2f);
    EXPECT_EQ(unit.fanPower(), 150.0);
    EXPECT_EQ(unit.maxCondensingPressure(), 25.0);
    EXPECT_EQ(unit.kindCode(), 2);
    EXPECT_TRUE(unit.IsCertified());
    EXPECT_EQ(l.products->productByName("uc-21"), &unit);

    TConditions c;
    c.evapTemp = -10;
    c.superheat = 10;
    c.ambientTemp = 32;
    ASSERT_GE(unit.Calculate(c, 1), 0);
    EXPECT_NEAR(unit.GetValue(8), 1.2f * (unit.GetValue(9) - 32.0), 0.02);

    ASSERT_EQ(l.products->valves().size(), 1u);
    const Tvalve& valve = *l.products->valves()[0];
    EXPECT_EQ(valve.secondText(), "orifice 1");
    ASSERT_NE(valve.range(), nullptr);
    EXPECT_EQ(valve.kind(), 'T');
    EXPECT_EQ(valve.nominal(), 5.0f);
    EXPECT_EQ(l.products->productByName("VEB-1"), l.products->valves()[0].get());

    // Heat pumps come from the heat-pump file, after it is read.
    EXPECT_TRUE(l.products->heatPumps().empty());
    auto entry = std::make_unique<db::HeatPumpEntry>();
    entry->name = "HP";
    entry->compressor = l.store.compressors[0].get();
    entry->record.compressorId = 101;
    entry->record.sourceKind = 'W';
    entry->record.eMin = 3;
    entry->record.eMax = 10;
    l.store.heatPumps.push_back(std::move(entry));
    LoadHeatPumpBytes(l.store, l.store.HeatPumpFileBytes());
    l.products->RebuildHeatPumps();
    ASSERT_EQ(l.products->heatPumps().size(), 1u);
    THeatPump& hp = *l.products->heatPumps()[0];
    EXPECT_EQ(hp.compressor(), l.models->compressors()[0].get());
    EXPECT_EQ(hp.sourceKind, 'W');
    EXPECT_EQ(hp.evaporator.maximum, 10.0);
    EXPECT_EQ(hp.refrigerant(), l.models->compressors()[0]->refrigerant());
    hp.auxiliaryPower = 0.4;
    l.products->StoreHeatPumps(l.store);
    EXPECT_FLOAT_EQ(l.store.heatPumps[0]->record.auxPower, 0.4f);
}

}  // namespace
}  // namespace tavrel
