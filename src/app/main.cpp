/*
 * Parses the command line and hands over to one mode, whose result is the exit code. The tests run
 * in order, so help wins over a parameter check, and that over a simulation. A bad command line
 * exits with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/check_params.h"
#include "app/command_line.h"
#include "app/simulation.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "volley: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.options.checkParams.empty())
        return app::CheckParamsFile(parsed.options.checkParams, parsed.options.json);
    if (parsed.options.simulate) return app::RunSimulation(parsed.options);
    return app::Run(parsed.options);
}
