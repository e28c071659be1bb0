/*
 * Turns the command-line arguments into an Options value, or into a one-line error at the first
 * argument it cannot use. One pass walks the arguments from left to right, and an option with a
 * value takes the argument after it. Numbers must fill their whole argument and lie in range. The
 * usage text repeats the defaults by hand, so keep it in step with Options.
 */
#include "promo_server_options.h"

#include <charconv>
#include <cmath>

namespace promo_server {
namespace {

// from_chars stops at the first character that does not fit, so comparing end with the end of the
// text is what rejects "80x". By then out already holds 80, so callers must drop the value when
// this returns false.
bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// from_chars also reads "inf" and "nan", which isfinite turns away. Zero passes here, so an option
// that needs more must check that itself.
bool ParseSeconds(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
           std::isfinite(out) && out >= 0 && out <= 3600;
}

}  // namespace

std::string Usage(const std::string& defaultRoot) {
    return "usage: volley-promo-server [options]\n"
           "  --root DIR            serve DIR/conf, DIR/icon and DIR/pic under /remote_config/\n"
           "                        (default " +
           defaultRoot +
           ")\n"
           "  --port N              port to listen on (default 8787; 0 picks a free one)\n"
           "  --host ADDR           address to listen on (default 127.0.0.1; 0.0.0.0 for every\n"
           "                        network, so a phone on the same network reaches it)\n"
           "  --page DIR            also serve the files of DIR (and of its folders) at /, so a\n"
           "                        browser page and its catalogue share one origin\n"
           "  --check TEXT          what the filter check at /check answers (default 0)\n"
           "  --fail PREFIX=STATUS  answer every path that starts with PREFIX with STATUS\n"
           "                        (repeatable; the first matching rule wins)\n"
           "  --slow SECONDS        wait SECONDS before every answer\n"
           "  --drop                close every connection without answering\n"
           "  --header-deadline S   close a connection whose request has not arrived whole S\n"
           "                        seconds after its first byte (default 5)\n"
           "  --help                list the options\n";
}

// With a non-empty error the options are only partly filled, since earlier arguments are already
// stored. A repeated option overwrites its earlier value, except --fail, which adds a rule.
ParseResult ParseCommandLine(const std::vector<std::string>& args, const std::string& defaultRoot) {
    ParseResult r;
    Options& o = r.options;
    o.root = defaultRoot;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own ++i then lands on the next option. The value
        // is taken whatever it looks like: "--check --drop" sets the check answer to "--drop" and
        // leaves drop false.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--root") {
            if (!value(o.root)) return r;
            if (o.root.empty()) {
                r.error = "--root needs a folder";
                return r;
            }
        } else if (a == "--port") {
            if (!value(v)) return r;
            if (!ParseInt(v, o.port) || o.port < 0 || o.port > 65535) {
                r.error = "--port takes a port number from 0 to 65535, not '" + v + "'";
                return r;
            }
        } else if (a == "--check") {
            if (!value(o.checkAnswer)) return r;
        } else if (a == "--fail") {
            if (!value(v)) return r;
            // The status follows the last "=", so a prefix may itself hold one.
            const auto eq = v.rfind('=');
            FailRule rule;
            // An eq of 0 means an empty prefix, which is refused. "/a=b=404" splits into "/a=b"
            // and 404, while "/a=" fails because ParseInt refuses empty text.
            if (eq == std::string::npos || eq == 0 || !ParseInt(v.substr(eq + 1), rule.status) ||
                rule.status < 100 || rule.status > 599) {
                r.error = "--fail takes PATH_PREFIX=STATUS with a status from 100 to 599, not '" +
                          v + "'";
                return r;
            }
            rule.prefix = v.substr(0, eq);
            o.fails.push_back(rule);
        } else if (a == "--slow") {
            if (!value(v)) return r;
            if (!ParseSeconds(v, o.slowSeconds)) {
                r.error = "--slow takes seconds from 0 to 3600, not '" + v + "'";
                return r;
            }
        } else if (a == "--header-deadline") {
            if (!value(v)) return r;
            if (!ParseSeconds(v, o.headerSeconds) || o.headerSeconds <= 0) {
                r.error = "--header-deadline takes seconds above 0, up to 3600, not '" + v + "'";
                return r;
            }
        } else if (a == "--host") {
            if (!value(o.host)) return r;
        } else if (a == "--page") {
            if (!value(o.page)) return r;
        } else if (a == "--drop") {
            o.drop = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument after --help still sets an error.
            o.help = true;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}

}  // namespace promo_server
