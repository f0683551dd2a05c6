// The entry point of the report tests: a GUI application on the offscreen platform (fonts,
// pictures and painting need one), with the C locale.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    std::setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
