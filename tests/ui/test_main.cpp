// The entry point of the window tests: a widget application on the offscreen platform, whose
// one screen is 1024 x 768 pixels at 96 dots per inch (the smallest screen the program is made
// for), with the C locale.
#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    std::string screenFile;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) == "offscreen") {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        char name[] = "/tmp/tavrel-screen-XXXXXX";
        if (const int fd = ::mkstemp(name); fd >= 0) {
            const std::string screen = R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1024, "height": 768, )"
                                       R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
            const bool written = ::write(fd, screen.data(), screen.size()) == static_cast<ssize_t>(screen.size());
            ::close(fd);
            screenFile = name;
            if (written) ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenFile).c_str(), 1);
        }
    }
    QApplication application(argc, argv);
    if (!screenFile.empty()) std::remove(screenFile.c_str());  // read when the platform started
    std::setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
