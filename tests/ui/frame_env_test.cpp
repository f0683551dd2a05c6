// The envelope tab: its labels and the Clip button follow the chart, errors go to the reporter,
// and the clipboard picture has the frame's width and a 50-pixel header.
#include "ui/frame_env.h"

#include "core/translation.h"
#include "engine/comp.h"
#include "refrigerants/complete_conditions.h"
#include "ui_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavrel::ui {
namespace {

using testing::TestCatalogue;

// Builds the operating point that every test uses: 5 K superheat, no return gas, and Complete
// fills in the other fields from the model's refrigerant, so the only inputs that change are the
// evaporating and condensing temperatures.
TConditions conditionsFor(TCModel& model, double evap, double cond) {
    TConditions c;
    c.evapTemp = evap;
    c.condTemp = cond;
    c.superheat = 5;
    c.useReturnGas = false;
    Complete(c, model.refrigerant());
    return c;
}

struct Frame {
    TframeEnv frame;
    std::vector<std::string> errors;
    Frame() {
        // The reporter lambda captures this, so every text the frame reports goes into this
        // object's errors vector, where the tests count it.
        frame.setErrorReporter([this](const std::string& t) { errors.push_back(t); });
        frame.resize(900, 500);
    }
    QLabel* label(const char* name) { return frame.findChild<QLabel*>(name); }
    // Uses isHidden and not isVisible because the frame is never shown, and isVisible is false for
    // every child of a widget that is not shown.
    bool visible(const char* name) { return !label(name)->isHidden(); }
    QPushButton* clip() { return frame.findChild<QPushButton*>("btnClip"); }
};

TEST(TframeEnv, ShowsTheEnvelopesOfACompressor) {
    TestCatalogue catalogue;
    TCModel* model = catalogue.pool->modelFor(catalogue.entry("QR021A-405"));
    ASSERT_NE(model, nullptr);
    Frame f;
    // Mode 0 draws the compressor's envelopes. This model has two, so lblEnv1 and lblEnv2 show and
    // lblEnv3 stays hidden.
    f.frame.ShowEnvelopes(model, conditionsFor(*model, -10, 40), 0);
    EXPECT_TRUE(f.errors.empty());
    EXPECT_TRUE(f.clip()->isEnabled());
    EXPECT_TRUE(f.visible("lblMinET"));
    EXPECT_TRUE(f.visible("lblMaxET"));
    EXPECT_TRUE(f.visible("lblEnv1"));
    EXPECT_TRUE(f.visible("lblEnv2"));
    EXPECT_FALSE(f.visible("lblEnv3"));
    EXPECT_TRUE(f.visible("lblPoint"));
    EXPECT_FALSE(f.visible("lblNoEnvelope"));

    // Moving the point keeps the legend and changes the caption.
    f.frame.MovePoint(conditionsFor(*model, -5, 45));
    // Example: evaporating -5 and condensing 45 give the caption "  -5.0 / 45.0" followed by the
    // degree-Celsius text, with each value to one decimal.
    EXPECT_EQ(f.label("lblPoint")->text().toStdString(), "  -5.0 / 45.0" + DegreeC());

    const QImage picture = f.frame.ClipboardPicture();
    EXPECT_EQ(picture.width(), f.frame.width());
    // The picture is as wide as the whole frame and 50 pixels taller than the paint box, for the
    // header.
    EXPECT_EQ(picture.height(), f.frame.paintBox()->height() + 50);
}

TEST(TframeEnv, NoEnvelopeStates) {
    TestCatalogue catalogue;
    TCModel* model = catalogue.pool->modelFor(catalogue.entry("QR021A-405"));
    ASSERT_NE(model, nullptr);
    const TConditions c = conditionsFor(*model, -10, 40);
    Frame f;
    f.frame.ShowEnvelopes(model, c, 4);  // a valve mode with a model
    EXPECT_FALSE(f.clip()->isEnabled());
    EXPECT_EQ(f.label("lblNoEnvelope")->text().toStdString(), Translate("lblNoEnvelope"));
    EXPECT_FALSE(f.visible("lblMinET"));
    EXPECT_FALSE(f.visible("lblPoint"));
    // With no model, the same label shows the no-models text, and mode 4 still hides the chart.
    f.frame.ShowEnvelopes(nullptr, c, 4);
    EXPECT_EQ(f.label("lblNoEnvelope")->text().toStdString(), Translate("strNoModels"));

    // A compressor without envelopes: the error is reported, not shown in a box.
    TComp bare("Bare", 99);
    bare.setRefrigerant(model->refrigerant());
    f.frame.ShowEnvelopes(&bare, c, 0);
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_EQ(f.errors[0], Translate("strErrorReading"));
    EXPECT_FALSE(f.clip()->isEnabled());
    EXPECT_FALSE(f.visible("lblEnv1"));
}

TEST(TframeEnv, APointReadInAnotherBasisThanItWasEnteredSaysWhich) {
    TestCatalogue catalogue;
    // R407C: a blend rated at its mid point (glide letter "M"); R404A has no glide.
    const struct {
        const char* model;
        char ratingPoint;
        // The text that the caption must end with. Only the blend that is entered at the dew point
        // but read at its mid point gets one.
        std::string suffix;
    } cases[] = {
        {"QA048C-405", 'D', " (" + Translate("strMidPoint") + ")"},
        {"QA048C-405", 'M', ""},
        {"QR021A-405", 'D', ""},
    };
    for (const auto& k : cases) {
        TCModel* model = catalogue.pool->modelFor(catalogue.entry(k.model));
        ASSERT_NE(model, nullptr);
        TConditions c;
        c.evapTemp = 5;
        c.condTemp = 50;
        c.superheat = 5;
        c.useReturnGas = false;
        c.ratingPoint = k.ratingPoint;
        Complete(c, model->refrigerant());
        Frame f;
        f.frame.ShowEnvelopes(model, c, 0);
        const std::string caption = f.label("lblPoint")->text().toStdString();
        // Stops substr from throwing on a short caption. An empty suffix always matches, so the
        // test below also checks that the caption has no parenthesis at all.
        ASSERT_GE(caption.size(), k.suffix.size());
        EXPECT_EQ(caption.substr(caption.size() - k.suffix.size()), k.suffix) << k.model << " " << k.ratingPoint << ": " << caption;
        if (k.suffix.empty()) {
            EXPECT_EQ(caption.find('('), std::string::npos) << caption;
        }
    }
}

}  // namespace
}  // namespace tavrel::ui
