// The envelope chart: axes, captions, the no-envelope states, and the key property that the
// cross is drawn inside an envelope exactly when the rating finds the point inside it.
#include "engine/views/envelope_chart.h"

#include "core/translation.h"
#include "database/catalogue_source.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <memory>

namespace tavrel {
namespace {

TEST(EnvelopeChartAxes, RowsAndColumnsHoldTheExtent) {
    struct Case {
        double minCond, maxCond, maxEvap, minEvap;
        int low, high, rows, e0;
    };
    const Case cases[] = {
        {-12.5, 57, 10, -30, -20, 60, 8, -30},  // halves to even: R(-12.5) = -12
        {20, 60, 12.5, -25, 20, 70, 5, -25},
        {19.6, 63, 12, -37, 10, 70, 6, -40},     // minEvap rounds down, not toward zero
        {-5, 45, 0, -2.5, -10, 50, 6, -5},
        {25, 69.5, 15, 7.5, 20, 80, 6, 5},       // R(69.5) = 70
        {30, 120, 5, -50, 30, 130, 10, -50},     // transcritical pressures
    };
    for (const Case& c : cases) {
        const EnvelopeAxes a = EnvelopeChartAxes(c.minCond, c.maxCond, c.maxEvap, c.minEvap);
        EXPECT_EQ(a.low, c.low) << c.minCond;
        EXPECT_EQ(a.high, c.high) << c.maxCond;
        EXPECT_EQ(a.rows, c.rows) << c.minCond;
        EXPECT_EQ(a.e0, c.e0) << c.minEvap;
        // Every value of the extent lies on the grid.
        EXPECT_LE(a.low, c.minCond);
        EXPECT_GE(a.high, c.maxCond);
        EXPECT_LE(a.e0, c.minEvap);
        EXPECT_GE(a.e0 + 5 * a.columns, c.maxEvap) << c.minEvap << ".." << c.maxEvap;
    }
}

TEST(EnvelopeCaption, ByClass) {
    auto type = [](int cls, float limit, bool gas, float hours = 0) {
        db::TenvObj t;
        t.envelopeClass = static_cast<std::int16_t>(cls);
        t.limit = limit;
        t.flag = gas ? 1 : 0;
        t.value2 = hours;
        return t;
    };
    const std::string C = DegreeC(), K = DegreeK();
    struct Case {
        db::TenvObj type;
        bool certified;
        std::string caption;
    };
    const Case cases[] = {
        {type(7, 30, false), false, "Max. Superheat 30" + K},
        {type(6, 20, true), false, "20" + C + " SGR + Liq Injection"},
        {type(6, 10, false), false, "10" + K + " Superheat + Liq Injection"},
        {type(22, 20, true), true, "20" + C + " Suction Gas Return ASERCOM Certified"},
        {type(23, 10, false), true, "10" + K + " Superheat ASERCOM Certified with Fan"},
        {type(26, 10, false), true, "10" + K + " Superheat ASERCOM Certified"},
        {type(22, 10, false), false, "10" + K + " Superheat"},  // not certified: the general rule
        {type(24, 5, true), false, "5" + C + " SGR + Vap Injection"},
        {type(24, 5, false), false, "5" + K + " Superheat + Vap Injection"},
        {type(5, 12.5f, false), false, "12"},
        {type(2, 20, true), false, "20" + C + " with Fan"},
        {type(16, 10, false), false, "10" + K + " with additional Fan"},
        {type(8, 20, true), false, "20" + C + " with Fan + Liquid Injection"},
        {type(9, 10, false), false, "10" + K + " with additional Fan + Liquid Injection"},
        {type(13, 10, false), false, "10" + K + " Superheat Voltage Lim +/-"},
        {type(3, 10, false), false, "10" + K + " Superheat (Eng)"},
        {type(4, 20, true), false, "20" + C + " with Fan (Eng)"},
        {type(25, 10, false), false, "10" + K + " Superheat (Eng)"},
        {type(10, 20, true), false, "20" + C + " Suction Gas Return (OEM)"},
        {type(11, 10, false), false, "10" + K + " Superheat (VS)"},
        {type(12, 10, false), false, "10" + K + " Superheat (VS)"},
        {type(17, 10, false, 500), false, "10" + K + " Superheat 500 h Max"},
        {type(18, 10, false), false, "10" + K + " Superheat Wet Injection (OEM)"},
        {type(1, 30, true), false, "30" + C + " Suction Gas Return"},
    };
    for (const Case& c : cases) EXPECT_EQ(EnvelopeCaption(c.type, c.certified), c.caption) << c.type.envelopeClass;
}

// The catalogue of tests/ui/catalogue with the engine's compressors.
struct Catalogue {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
    Catalogue() {
        const db::CatalogueFiles files =
            db::readCatalogueSources(std::string(TAVREL_TEST_DATA_DIR) + "/../ui/catalogue");
        db::MemorySource source;
        for (auto& [name, bytes] : files.serialize())
            if (name != db::kHeatPumpFile.fileName) source.put(name, bytes);
        store.load(source, nullptr, EngineLoadOptions());
        models = std::make_unique<ModelCatalogue>(store);
    }
    TComp& comp(const std::string& name) {
        TComp* c = models->compressorByName(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

TConditions pointAt(TComp& comp, double evap, double cond, char ratingPoint = 'D') {
    TConditions c;
    c.evapTemp = evap;
    c.condTemp = cond;
    c.superheat = 5;
    c.subcooling = 0;
    c.compSubcooling = 0;
    c.useReturnGas = false;
    c.ratingPoint = ratingPoint;
    Complete(c, comp.refrigerant());
    return c;
}

double distanceToOutline(const QPolygonF& poly, const QPointF& p) {
    double best = 1e9;
    for (int i = 0; i + 1 < poly.size(); ++i) {
        const QPointF a = poly[i], b = poly[i + 1];
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        const QPointF d = p - (a + t * ab);
        best = std::min(best, std::hypot(d.x(), d.y()));
    }
    return best;
}

// Over a grid of points, the drawn cross lies inside a drawn envelope exactly when the rating
// finds the point inside one: status 0 inside a standard envelope, 1 inside fan envelopes only.
void expectDrawnAsRated(TComp& comp, char ratingPoint) {
    const QRect box(0, 0, 800, 600);
    int inside = 0, outside = 0;
    for (double e = -52; e <= 22; e += 1.7) {
        for (double c = 5; c <= 72; c += 1.9) {
            TConditions conditions = pointAt(comp, e, c, ratingPoint);
            if (conditions.invalid) continue;
            const int status = comp.EnvelopeStatus(conditions);
            const EnvelopeChart chart = BuildEnvelopeChart(&comp, conditions, 0);
            ASSERT_FALSE(chart.noEnvelope);
            ASSERT_TRUE(chart.hasPoint);
            const EnvelopeChartLayout layout = LayoutEnvelopeChart(chart, box);
            const QPointF cross = layout.map({chart.pointEvap, chart.pointCond});
            bool inStandard = false, inAny = false, nearEdge = false;
            for (const EnvelopeShape& s : chart.shapes) {
                if (s.outline) continue;
                QPolygonF poly;
                for (const QPointF& p : s.polygon()) poly << layout.map(p);
                if (distanceToOutline(poly, cross) <= 1.0) nearEdge = true;
                if (poly.containsPoint(cross, Qt::OddEvenFill)) {
                    inAny = true;
                    if (s.envelopeClass != 2) inStandard = true;
                }
            }
            if (nearEdge) continue;
            SCOPED_TRACE(comp.name() + " e=" + std::to_string(e) + " c=" + std::to_string(c) +
                         " status=" + std::to_string(status));
            EXPECT_EQ(inStandard, status == 0);
            EXPECT_EQ(inAny, status == 0 || status == 1);
            (inAny ? inside : outside)++;
        }
    }
    // The grid must cover both sides of the envelopes to mean anything.
    EXPECT_GT(inside, 20) << comp.name();
    EXPECT_GT(outside, 20) << comp.name();
}

TEST(EnvelopeChartPoint, CrossInsideTheDrawnEnvelopeExactlyWhenRatedInside) {
    expectDrawnAsRated(catalogue().comp("QR021A-405"), 'D');  // standard and fan envelopes
    // Blends whichever rating point is asked: R407C's envelopes are read at the mid point,
    // R449A's (glide letter "D") at the dew point.
    expectDrawnAsRated(catalogue().comp("QA048C-405"), 'M');
    expectDrawnAsRated(catalogue().comp("QA048C-405"), 'D');
    expectDrawnAsRated(catalogue().comp("QR021N-405"), 'M');
    expectDrawnAsRated(catalogue().comp("QR021N-405"), 'D');
    expectDrawnAsRated(catalogue().comp("PS029A-405"), 'D');
    TComp& digital = catalogue().comp("QM045A-405");
    digital.SetModulation(75);
    expectDrawnAsRated(digital, 'D');
    digital.SetModulation(100);
    TComp& vs = catalogue().comp("QV066H-405");
    vs.SetSpeed(50);
    expectDrawnAsRated(vs, 'D');
}

// One physical operating point of a blend, asked at its dew point or at its mid point, is
// inside or outside the envelopes alike: the check reads the envelopes in their own basis.
TEST(EnvelopeChartPoint, EnvelopeStatusDoesNotDependOnTheRatingPointAsked) {
    for (const char* name : {"QA048C-405", "QR021N-405"}) {
        TComp& comp = catalogue().comp(name);
        Trefrigerant& refr = *comp.refrigerant();
        int compared = 0, differing = 0;
        for (double e = -40; e <= 15; e += 2.3) {
            for (double c = 15; c <= 70; c += 2.9) {
                TConditions dew = pointAt(comp, e, c, 'D');
                if (dew.invalid) continue;
                double cMean = 0.0;
                const double eMid = refr.MidPointEvapTemperature(dew.compSubcooling, refr.DewPressure(c), refr.DewPressure(e), cMean);
                TConditions mid = pointAt(comp, eMid, cMean, 'M');
                if (mid.invalid) continue;
                // The same point as the check sees it. The mid-point formulas of a blend with a
                // wide glide are inverses of each other only to about 0.15 K.
                double e1 = 0, c1 = 0, e2 = 0, c2 = 0;
                ASSERT_TRUE(comp.EnvelopePointOf(dew, e1, c1));
                ASSERT_TRUE(comp.EnvelopePointOf(mid, e2, c2));
                EXPECT_NEAR(e1, e2, 0.15) << name << " " << e << "/" << c;
                EXPECT_NEAR(c1, c2, 0.15) << name << " " << e << "/" << c;
                const int a = comp.EnvelopeStatus(dew), b = comp.EnvelopeStatus(mid);
                ++compared;
                if (a != b) ++differing;
            }
        }
        EXPECT_GT(compared, 100) << name;
        EXPECT_LE(differing, compared / 50) << name;  // only where the point grazes a boundary
    }
}

TEST(EnvelopeChartStates, WithoutCompressorOrEnvelopes) {
    TComp& comp = catalogue().comp("QR021A-405");
    const TConditions c = pointAt(comp, -10, 40);
    // Valve modes: no chart; the message depends on whether there is a model.
    for (int mode = 3; mode <= 6; ++mode) {
        EnvelopeChart withModel = BuildEnvelopeChart(&comp, c, mode);
        EXPECT_TRUE(withModel.noEnvelope);
        EXPECT_EQ(withModel.message, Translate("lblNoEnvelope"));
        EXPECT_EQ(BuildEnvelopeChart(nullptr, c, mode).message, Translate("strNoModels"));
    }
    EXPECT_EQ(BuildEnvelopeChart(nullptr, c, 0).message, Translate("strNoModels"));
    // A compressor without envelopes.
    TComp bare("Bare", 99);
    bare.setRefrigerant(comp.refrigerant());
    bool errorReading = false;
    const EnvelopeChart none = BuildEnvelopeChart(&bare, c, 0, &errorReading);
    EXPECT_TRUE(errorReading);
    EXPECT_TRUE(none.noEnvelope);
    EXPECT_FALSE(none.hasPoint);
    EXPECT_TRUE(none.entries.empty());
}

TEST(EnvelopeChartStates, LegendAndPoint) {
    TComp& comp = catalogue().comp("QR021A-405");
    TConditions c = pointAt(comp, -10, 40);
    EnvelopeChart chart = BuildEnvelopeChart(&comp, c, 0);
    ASSERT_EQ(chart.entries.size(), 2u);  // the limited-superheat slot became the extended envelope
    EXPECT_EQ(chart.entries[0].number, 1);
    EXPECT_EQ(chart.entries[1].number, 2);
    EXPECT_FALSE(chart.singleLineLegend);
    EXPECT_FALSE(chart.extendedCaption.empty());
    EXPECT_EQ(chart.pointCaption, "  -10.0 / 40.0" + DegreeC());
    // Slots drawn from 6 down to 1.
    ASSERT_EQ(chart.shapes.size(), 2u);
    EXPECT_EQ(chart.shapes[0].slot, 2);
    EXPECT_EQ(chart.shapes[1].slot, 1);

    // A non-transcritical compressor above the critical pressure: no cross.
    c.condPressure = comp.refrigerant()->criticalPressure() + 1.0;
    EXPECT_FALSE(BuildEnvelopeChart(&comp, c, 0).hasPoint);
}

TEST(EnvelopeChartStates, VariableSpeedOutlineOnlyOutsideTheBaseRange) {
    TComp& vs = catalogue().comp("QV066H-405");
    const TConditions c = pointAt(vs, 0, 40);
    vs.SetSpeed(50);  // the nominal speed: inside every base range
    EnvelopeChart chart = BuildEnvelopeChart(&vs, c, 0);
    EXPECT_FALSE(chart.speedCaptionVisible);
    for (const EnvelopeShape& s : chart.shapes) EXPECT_FALSE(s.outline);
    vs.SetSpeed(100);
    chart = BuildEnvelopeChart(&vs, c, 0);
    EXPECT_TRUE(chart.speedCaptionVisible);
    bool outline = false;
    for (const EnvelopeShape& s : chart.shapes) outline = outline || s.outline;
    EXPECT_TRUE(outline);
    vs.SetSpeed(50);
}

TEST(EnvelopeChartPaint, BothStylesForEveryKindOfCompressor) {
    for (const char* name : {"QR021A-405", "QV066H-405", "QM045A-405", "PS029A-405", "XH030X-405", "QA048C-405"}) {
        TComp& comp = catalogue().comp(name);
        const TConditions c = pointAt(comp, -10, 35);
        const EnvelopeChart chart = BuildEnvelopeChart(&comp, c, 0);
        EXPECT_FALSE(chart.noEnvelope) << name;
        for (const QSize size : {QSize(900, 560), QSize(120, 80)}) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            PaintEnvelopeChart(p, image.rect(), chart, EnvelopeChartStyle::Screen, true);
            PaintEnvelopeChart(p, image.rect(), chart, EnvelopeChartStyle::Print);
        }
    }
    EXPECT_TRUE(catalogue().comp("XH030X-405").IsTranscritical());
}

// Pixels of exactly this colour.
int pixelsOf(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb()) ++n;
    return n;
}

// The screen chart shows the envelope in its legend colour; the printed chart draws it in black
// with line styles, and the same function paints it onto a PDF page.
TEST(EnvelopeChartPaint, PrintStyleIsBlackAndPaintsOntoAPdfPage) {
    TComp& comp = catalogue().comp("QR021A-405");
    const EnvelopeChart chart = BuildEnvelopeChart(&comp, pointAt(comp, -10, 35), 0);
    ASSERT_FALSE(chart.noEnvelope);
    const QColor first = EnvelopeEntryColour(1);
    for (const EnvelopeChartStyle style : {EnvelopeChartStyle::Screen, EnvelopeChartStyle::Print}) {
        QImage image(900, 560, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        PaintEnvelopeChart(p, image.rect(), chart, style, style == EnvelopeChartStyle::Screen);
        p.end();
        if (style == EnvelopeChartStyle::Screen)
            EXPECT_GT(pixelsOf(image, first), 50);
        else
            EXPECT_EQ(pixelsOf(image, first), 0);
    }

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("chart.pdf");
    {
        QPdfWriter writer(path);
        QPainter p(&writer);
        ASSERT_TRUE(p.isActive());
        PaintEnvelopeChart(p, p.viewport(), chart, EnvelopeChartStyle::Print);
    }
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 2000);
}

}  // namespace
}  // namespace tavrel
