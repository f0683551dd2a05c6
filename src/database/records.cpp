// The layout tables of every record kind: offset and size of each field, shared by reader and writer.
#include "database/records.h"

namespace tavrel::db {

using codec::Layout;
using codec::number;
using codec::text;
using codec::TextKind;

const Layout<HeaderRecord>& headerLayout() {
    using R = HeaderRecord;
    static const Layout<R> layout("header record", 43,
                                  {number<&R::number>("number", 0), text<&R::name>("name", 2, 35),
                                   number<&R::letter37>("letter37", 37), number<&R::letter38>("letter38", 38),
                                   number<&R::value>("value", 39)});
    return layout;
}

const Layout<EnvTypeRecord>& envTypeLayout() {
    using R = EnvTypeRecord;
    static const Layout<R> layout("envelope-type record", 39,
                                  {text<&R::name>("name", 0, 25, TextKind::ZeroEnded), number<&R::code>("code", 25),
                                   number<&R::flag>("flag", 27), number<&R::frequency>("frequency", 29),
                                   number<&R::value1>("value1", 31), number<&R::value2>("value2", 35)});
    return layout;
}

const Layout<TecHeadRecord>& tecHeadLayout() {
    using R = TecHeadRecord;
    static const Layout<R> layout("technical-heading record", 4,
                                  {number<&R::number>("number", 0), number<&R::kept>("kept", 2),
                                   number<&R::prefix>("prefix", 3)});
    return layout;
}

const Layout<MotorCodeRecord>& motorCodeLayout() {
    using R = MotorCodeRecord;
    static const Layout<R> layout("motor-code record", 70,
                                  {number<&R::number>("number", 0), text<&R::code>("code", 2, 3),
                                   text<&R::supply>("supply", 5, 16), text<&R::voltage>("voltage", 21, 15),
                                   text<&R::connection>("connection", 36, 15), text<&R::starting>("starting", 51, 15),
                                   number<&R::current>("current", 66)});
    return layout;
}

const Layout<CompressorRecord>& compressorLayout() {
    using R = CompressorRecord;
    static const Layout<R> layout(
        "compressor record", 162,
        {number<&R::id>("id", 0), number<&R::ordering>("ordering", 2), text<&R::name>("name", 4, 25),
         number<&R::classLetter>("classLetter", 29), number<&R::family>("family", 30),
         number<&R::refrigerant>("refrigerant", 32), number<&R::supply>("supply", 34),
         number<&R::motorCodes>("motorCodes", 36), number<&R::crates>("crates", 56),
         number<&R::capacityFactor>("capacityFactor", 62), number<&R::powerFactor>("powerFactor", 66),
         number<&R::currentFactor>("currentFactor", 70), number<&R::attributeA>("attributeA", 74),
         number<&R::attributeB>("attributeB", 76), number<&R::attributeC>("attributeC", 78),
         number<&R::attributeD>("attributeD", 80), number<&R::attributeE>("attributeE", 124),
         number<&R::ratingCode>("ratingCode", 126)});
    return layout;
}

const Layout<UnitRecord>& unitLayout() {
    using R = UnitRecord;
    static const Layout<R> layout(
        "condensing-unit record", 153,
        {number<&R::id>("id", 0), text<&R::name>("name", 2, 25), number<&R::classLetter>("classLetter", 27),
         number<&R::family>("family", 28), number<&R::compressorId>("compressorId", 30),
         number<&R::motorCodes>("motorCodes", 32), number<&R::condenserUA>("condenserUA", 52),
         number<&R::fanPower>("fanPower", 56), number<&R::attributeA>("attributeA", 60),
         number<&R::attributeC>("attributeC", 62), number<&R::attributeD>("attributeD", 64),
         number<&R::ratingCode>("ratingCode", 110), number<&R::maxCondensingPressure>("maxCondensingPressure", 111),
         number<&R::unitFlag>("unitFlag", 115), number<&R::erpKind>("erpKind", 152)});
    return layout;
}

const Layout<TechRecord>& techLayout() {
    using R = TechRecord;
    static const Layout<R> layout("technical-data record", 43,
                                  {number<&R::modelId>("modelId", 0), number<&R::heading>("heading", 2),
                                   text<&R::text>("text", 4, 35), number<&R::value>("value", 39)});
    return layout;
}

const Layout<AccessoryRecord>& accessoryLayout() {
    using R = AccessoryRecord;
    static const Layout<R> layout("accessory record", 8,
                                  {number<&R::modelId>("modelId", 0), number<&R::heading>("heading", 2),
                                   number<&R::textNumber>("textNumber", 4), number<&R::product>("product", 6),
                                   number<&R::inclusion>("inclusion", 7)});
    return layout;
}

const Layout<CrateRecord>& crateLayout() {
    using R = CrateRecord;
    static const Layout<R> layout(
        "performance record", 470,
        {number<&R::number>("number", 0),
         number<&R::spare2>("spare2", 2),
         number<&R::displacement>("displacement", 4),
         number<&R::spare12>("spare12", 12),
         number<&R::maxPowerInput>("maxPowerInput", 20),
         number<&R::maxDischargeTemp>("maxDischargeTemp", 28),
         number<&R::spare36>("spare36", 36),
         number<&R::typeCode>("typeCode", 76),
         number<&R::optionFlags>("optionFlags", 77),
         number<&R::spare78>("spare78", 78),
         number<&R::volumeRatio>("volumeRatio", 79),
         number<&R::dataKind>("dataKind", 83),
         number<&R::blockA>("blockA", 84),
         number<&R::blockB>("blockB", 164),
         number<&R::blockC>("blockC", 244),
         number<&R::blockD>("blockD", 324),
         number<&R::unitFlags>("unitFlags", 404),
         number<&R::powerUnit>("powerUnit", 406),
         number<&R::lossPowerFlags>("lossPowerFlags", 408),
         number<&R::massFlowUnit>("massFlowUnit", 410),
         number<&R::nominalSpeed>("nominalSpeed", 412),
         number<&R::ratingSuperheatFlag>("ratingSuperheatFlag", 414),
         number<&R::ratingSuction>("ratingSuction", 416),
         number<&R::ratingSubcooling>("ratingSubcooling", 420),
         number<&R::spare424>("spare424", 424),
         number<&R::dataStatus>("dataStatus", 426),
         number<&R::envelopeIds>("envelopeIds", 428),
         number<&R::envelopeTypes>("envelopeTypes", 440),
         number<&R::suctionCorrection>("suctionCorrection", 446),
         number<&R::spare450>("spare450", 450),
         number<&R::minSuperheat>("minSuperheat", 458),
         number<&R::suctionCorrection2>("suctionCorrection2", 466)});
    return layout;
}

const Layout<EnvPointRecord>& envPointLayout() {
    using R = EnvPointRecord;
    static const Layout<R> layout("envelope-point record", 15,
                                  {number<&R::crate>("crate", 0), number<&R::slot>("slot", 2).within(1, 6),
                                   number<&R::boundary>("boundary", 3), number<&R::condensing>("condensing", 5),
                                   number<&R::evaporating>("evaporating", 9), number<&R::speed>("speed", 13)});
    return layout;
}

const Layout<CapControlRecord>& capControlLayout() {
    using R = CapControlRecord;
    static const Layout<R> layout("capacity-control record", 324,
                                  {number<&R::crate>("crate", 0), number<&R::kind>("kind", 2), number<&R::K>("K", 4),
                                   number<&R::P>("P", 84), number<&R::M>("M", 164), number<&R::I>("I", 244)});
    return layout;
}

const Layout<DrawingRecord>& drawingLayout() {
    using R = DrawingRecord;
    static const Layout<R> layout("drawing record", 40,
                                  {number<&R::modelId>("modelId", 0), text<&R::name>("name", 4, 35),
                                   number<&R::product>("product", 39)});
    return layout;
}

const Layout<ValveRowRecord>& valveRowLayout() {
    using R = ValveRowRecord;
    static const Layout<R> layout("valve correction row", 261,
                                  {number<&R::range>("range", 0), number<&R::kept>("kept", 2),
                                   number<&R::kind>("kind", 4), number<&R::liquidStart>("liquidStart", 5),
                                   number<&R::evaporatingStart>("evaporatingStart", 9),
                                   number<&R::rowValue>("rowValue", 13), number<&R::factors>("factors", 21)});
    return layout;
}

const Layout<ValveRecord>& valveLayout() {
    using R = ValveRecord;
    static const Layout<R> layout("valve record", 112,
                                  {number<&R::id>("id", 0), text<&R::name>("name", 2, 25),
                                   text<&R::secondName>("secondName", 27, 25), number<&R::family>("family", 52),
                                   number<&R::refrigerant>("refrigerant", 54), number<&R::range>("range", 56),
                                   number<&R::nominal>("nominal", 58), number<&R::second>("second", 62),
                                   number<&R::attributeC>("attributeC", 66), number<&R::attributeD>("attributeD", 68)});
    return layout;
}

const Layout<ValveTechRecord>& valveTechLayout() {
    using R = ValveTechRecord;
    static const Layout<R> layout("valve technical-data record", 68,
                                  {number<&R::valveId>("valveId", 0), number<&R::heading>("heading", 2),
                                   text<&R::text1>("text1", 4, 25), text<&R::text2>("text2", 29, 35),
                                   number<&R::value>("value", 64)});
    return layout;
}

const Layout<HeatPumpRecord>& heatPumpLayout() {
    using R = HeatPumpRecord;
    static const Layout<R> layout(
        "heat-pump record", 177,
        {number<&R::number>("number", 0), text<&R::name>("name", 2, 25), number<&R::classLetter>("classLetter", 27),
         number<&R::sourceKind>("sourceKind", 28), number<&R::family>("family", 29),
         number<&R::compressorId>("compressorId", 31), number<&R::motorCodes>("motorCodes", 33),
         number<&R::auxPower>("auxPower", 53), number<&R::superheat>("superheat", 57),
         number<&R::subcooling>("subcooling", 61), number<&R::e1>("e1", 65), number<&R::e2>("e2", 73),
         number<&R::eMin>("eMin", 81), number<&R::eMax>("eMax", 89), number<&R::c1>("c1", 97),
         number<&R::c2>("c2", 105), number<&R::cMin>("cMin", 113), number<&R::cMax>("cMax", 121),
         number<&R::defrostCapacity>("defrostCapacity", 129), number<&R::defrostPower>("defrostPower", 137),
         number<&R::defrostEvaporating>("defrostEvaporating", 145), number<&R::defrostSource>("defrostSource", 153),
         number<&R::cycling>("cycling", 161), number<&R::trailer>("trailer", 169)});
    return layout;
}

const Layout<HeatPumpHeader>& heatPumpHeaderLayout() {
    using R = HeatPumpHeader;
    static const Layout<R> layout("heat-pump file header", 177,
                                  {number<&R::date>("date", 53), number<&R::zero1>("zero1", 57),
                                   number<&R::zero2>("zero2", 61), number<&R::trailer>("trailer", 169)});
    return layout;
}

const Layout<CustomTableRecord>& customTableLayout() {
    using R = CustomTableRecord;
    static const Layout<R> layout(
        "custom-table record", 452,
        {text<&R::name>("name", 0, 256, TextKind::LengthPrefixed), number<&R::productMode>("productMode", 256),
         number<&R::unitSystem>("unitSystem", 260), number<&R::ignored>("ignored", 264),
         number<&R::condensingCount>("condensingCount", 268).within(0, kMaxTableValues),
         number<&R::evaporatingCount>("evaporatingCount", 272).within(0, kMaxTableValues),
         number<&R::evaporating>("evaporating", 276), number<&R::condensing>("condensing", 364)});
    return layout;
}

const Layout<PlaceRecord>& placeLayout() {
    using R = PlaceRecord;
    static const Layout<R> layout("climate-place record", 174,
                                  {text<&R::name>("name", 0, 30, TextKind::LengthPrefixed),
                                   number<&R::temperature>("temperature", 30),
                                   number<&R::dayHours>("dayHours", 78).within(0, 8784),
                                   number<&R::nightHours>("nightHours", 126).within(0, 8784)});
    return layout;
}

}  // namespace tavrel::db
