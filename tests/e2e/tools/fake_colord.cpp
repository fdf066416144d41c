// colord's stand-in for end-to-end tests, as a process of its own on the bus the program is
// told is the system bus:
//
//   hueloupe_fake_colord <bus-address> <id>:<output name>:<profile file> ...
//
// Serves the display devices (tests/platform/fake_colord.h) until it is terminated; prints
// "serving" once colord's name is taken.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <vector>

#include "platform/fake_colord.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr,
                     "usage: hueloupe_fake_colord <bus-address> <id>:<output>:<file> ...\n");
        return 2;
    }
    std::vector<hueloupe::testing_colord::FakeDevice> devices;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QStringList parts = arguments[i].split(QLatin1Char(':'));
        if (parts.size() != 3) {
            std::fprintf(stderr, "not <id>:<output>:<file>: %s\n", qPrintable(arguments[i]));
            return 2;
        }
        devices.push_back({parts[0], parts[1], parts[2]});
    }
    hueloupe::testing_colord::FakeColord colord(std::move(devices));
    if (const std::string problem = colord.serve(arguments[1]); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    std::printf("serving\n");
    std::fflush(stdout);
    return app.exec();
}
