#pragma once
// The promotion server's command line.
#include <string>
#include <vector>

namespace promo_server {

struct FailRule {
    std::string prefix;  // matched against the decoded request path
    int status = 500;
};

struct Options {
    std::string root;                // holds conf/, icon/ and pic/
    int port = 8787;                 // 0: any free port, printed at start
    std::string host = "127.0.0.1";  // the address listened on
    std::string page;                // a folder served at / (the browser build), or none
    std::string checkAnswer = "0";
    std::vector<FailRule> fails;
    double slowSeconds = 0;
    double headerSeconds = 5;  // from a request's first byte to its last
    bool drop = false;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: a one-line reason
};

ParseResult ParseCommandLine(const std::vector<std::string>& args, const std::string& defaultRoot);
std::string Usage(const std::string& defaultRoot);

}  // namespace promo_server
