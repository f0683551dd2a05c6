// The window sizes of the settings file: read back as written, names without regard to case,
// damaged values passed over, other keys of the section kept.
#include "core/ini_file.h"
#include "core/window_sizes.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(WindowSizes, AreReadBackAsWrittenAndKeepTheOtherKeys) {
    IniFile ini;
    ini.parse("[windows]\r\nlegacy=keep me\r\n[DEFAULTS]\r\nmode=0\r\n");
    WindowSizes sizes;
    sizes.keep("frmIPLV", {900, 700});
    sizes.keep("frmRunning", {800, 600});
    sizes.keep("frmTiny", {40, 600});  // too small to be a window's size
    sizes.write(ini);
    EXPECT_EQ(ini.readString("windows", "frmIPLV"), "900,700");
    EXPECT_EQ(ini.readString("windows", "legacy"), "keep me");
    EXPECT_FALSE(ini.hasKey("windows", "frmTiny"));
    EXPECT_EQ(ini.readString("DEFAULTS", "mode"), "0");

    WindowSizes back;
    back.read(ini);
    ASSERT_TRUE(back.find("FRMIPLV").has_value());
    EXPECT_EQ(back.find("frmiplv")->width, 900);
    EXPECT_EQ(back.find("frmRunning")->height, 600);
    EXPECT_FALSE(back.find("legacy").has_value());
    EXPECT_FALSE(back.find("frmPack").has_value());
}

TEST(WindowSizes, DamagedValuesArePassedOver) {
    struct Case {
        const char* value;
        bool kept;
    } cases[] = {{"640,480", true}, {" 640 , 480 ", true}, {"640x480", false}, {"640,", false},
                 {"abc,480", false}, {"640,480,3", false}, {"-640,480", false}, {"20,20", false}};
    for (const Case& c : cases) {
        IniFile ini;
        ini.parse(std::string("[windows]\nfrmPack=") + c.value + "\n");
        WindowSizes sizes;
        sizes.read(ini);
        EXPECT_EQ(sizes.find("frmPack").has_value(), c.kept) << c.value;
    }
}

}  // namespace
}  // namespace tavrel
