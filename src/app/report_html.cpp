/*
 * Turns the JSON report of simulated sessions into one HTML page that needs no other file: styles
 * are inline and the charts are SVG text. ReportHtml reduces the report to labels and number
 * series, BarChart or LineChart draws these into a body, Frame puts axis and legend around it, and
 * Section adds heading and note. Nothing is kept between calls. Get reads a missing field as 0,
 * while the other lookups index straight into the report and count on their keys being there.
 */
#include "app/report_html.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>

namespace app {
namespace {

// The margins leave a plot of 540 by 186. The left one holds the y labels, the bottom one the x
// labels and below them the legend, so both charts and Frame must use the same values.
constexpr int kWidth = 600, kHeight = 240;
constexpr int kLeft = 48, kRight = 12, kTop = 14, kBottom = 40;
// Bars and legend both pick a colour by series index modulo 6, which is how they match. The 6 is
// written out at both places and must follow the length of this list.
const char* const kColours[] = {"#3b7dd8", "#e8833a", "#4aa564", "#c44e52", "#8172b2", "#937860"};

// A single pass over the input, so the ampersand of an entity just written is not escaped again.
// Bytes of multi-byte UTF-8 characters match none of the cases and pass through.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// Whole numbers lose their decimals and others keep one: 3 gives "3", 2.54 gives "2.5". The
// tolerance catches sums that miss a whole number by a rounding error.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, std::fabs(v - std::round(v)) < 1e-9 ? "%.0f" : "%.1f", v);
    return buf;
}

// Rounds up to 1, 2, 4, 6, 8 or 10 times a power of ten: for 37 the step is 10, 2 * 10 is too
// small, and 40 is returned. Zero or less gives 1, which keeps log10 defined and the charts from
// dividing by zero.
double NiceMax(double v) {
    if (v <= 0) return 1;
    double step = std::pow(10, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 4.0, 6.0, 8.0, 10.0})
        if (m * step >= v) return m * step;
    return 10 * step;
}

// BarChart reads values by label index without a check, so there must be one for each label. Frame
// uses only the name.
struct Series {
    std::string name;
    std::vector<double> values;
};

// The frame of a chart: the SVG element, the y axis with four grid lines, and the legend.
std::string Frame(double yMax, const std::string& yUnit, const std::vector<Series>& series,
                  std::ostringstream& body, const std::vector<std::string>& colours = {}) {
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << kHeight
        << "' viewBox='0 0 " << kWidth << ' ' << kHeight << "'>";
    const int plotH = kHeight - kTop - kBottom;
    // SVG's y grows downward, so i = 0 is the baseline at 200 and i = 4 the top at 14. With yMax
    // 40 the labels read 0, 10, 20, 30 and 40.
    for (int i = 0; i <= 4; ++i) {
        double y = kTop + plotH - plotH * i / 4.0;
        svg << "<line x1='" << kLeft << "' x2='" << kWidth - kRight << "' y1='" << y << "' y2='"
            << y << "' stroke='#ddd'/><text x='" << kLeft - 4 << "' y='" << y + 4
            << "' text-anchor='end' font-size='11'>" << Num(yMax * i / 4) << yUnit << "</text>";
    }
    // The body comes after the grid lines because SVG paints in document order and the bars must
    // cover them.
    svg << body.str();
    int x = kLeft;
    if (series.size() > 1)
        for (size_t i = 0; i < series.size(); ++i) {
            svg << "<rect x='" << x << "' y='" << kHeight - 14 << "' width='10' height='10' fill='"
                << (i < colours.size() ? colours[i] : kColours[i % 6]) << "'/><text x='" << x + 14
                << "' y='" << kHeight - 5 << "' font-size='11'>" << Escape(series[i].name)
                << "</text>";
            // Text width is estimated at 7 per byte of the name, plus 24 for swatch and gaps:
            // "interstitials" has 13 letters and moves the next entry 115 to the right.
            x += 24 + 7 * static_cast<int>(series[i].name.size());
        }
    svg << "</svg>";
    return svg.str();
}

// Bars per label, one per series side by side (or stacked).
std::string BarChart(const std::vector<std::string>& labels, const std::vector<Series>& series,
                     const std::string& yUnit, bool stacked = false, double yMax = 0) {
    double top = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        double sum = 0;
        for (auto& s : series) {
            // The axis must reach the tallest column: values 3 and 5 count as 8 when stacked and
            // as 5 side by side.
            sum = stacked ? sum + s.values[i] : std::max(sum, s.values[i]);
        }
        top = std::max(top, sum);
    }
    // A yMax of zero or less asks for a scale fitted to the data; a positive one is kept, so the
    // axis can be fixed.
    if (yMax <= 0) yMax = NiceMax(top);
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    const double slot = plotW / std::max<size_t>(1, labels.size());
    // With 10 labels a slot is 54 wide. Two series side by side get bars of 21.6 with 5.4 free at
    // each end; a stacked bar takes 37.8 with 8.1 at each end.
    const double barW = stacked ? slot * 0.7 : slot * 0.8 / std::max<size_t>(1, series.size());
    std::ostringstream body;
    // Writes at most 24 labels so they don't run together: 60 labels give (60 + 23) / 24 = 3, so
    // each third one is written. The bars are all drawn.
    const size_t every = labels.size() > 24 ? (labels.size() + 23) / 24 : 1;
    for (size_t i = 0; i < labels.size(); ++i) {
        double base = 0;
        for (size_t k = 0; k < series.size(); ++k) {
            double v = series[k].values[i], h = plotH * v / yMax;
            double x = kLeft + slot * i + (stacked ? slot * 0.15 : slot * 0.1 + barW * k);
            // y is the bar's upper edge, and base lifts it onto those already stacked: with yMax
            // 8, a 3 on top of a 5 is 69.75 high and starts at 14, the top of the plot.
            double y = kTop + plotH - h - (stacked ? plotH * base / yMax : 0);
            body << "<rect x='" << x << "' y='" << y << "' width='" << barW << "' height='" << h
                 << "' fill='" << kColours[k % 6] << "'><title>" << Escape(labels[i]) << ' '
                 << Escape(series[k].name) << ": " << Num(v) << yUnit << "</title></rect>";
            if (stacked) base += v;
        }
        if (i % every == 0)
            body << "<text x='" << kLeft + slot * (i + 0.5) << "' y='" << kHeight - kBottom + 14
                 << "' text-anchor='middle' font-size='11'>" << Escape(labels[i]) << "</text>";
    }
    return Frame(yMax, yUnit, series, body);
}

// One thin line per session and the mean over them in bold.
std::string LineChart(const std::vector<std::vector<double>>& lines, const std::string& xUnit) {
    size_t n = 0;
    double top = 0;
    for (auto& l : lines) {
        n = std::max(n, l.size());
        for (double v : l) top = std::max(top, v);
    }
    const double yMax = NiceMax(top);
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // Points are spread from edge to edge, so n of them have n - 1 gaps. A single point would
    // divide by zero and is put at the left edge.
    auto X = [&](size_t i) { return kLeft + (n > 1 ? plotW * i / (n - 1) : 0); };
    auto Y = [&](double v) { return kTop + plotH - plotH * v / yMax; };
    std::ostringstream body;
    for (auto& l : lines) {
        body << "<polyline fill='none' stroke='#9db8e0' stroke-width='1' points='";
        for (size_t i = 0; i < l.size(); ++i) body << X(i) << ',' << Y(l[i]) << ' ';
        body << "'/>";
    }
    body << "<polyline fill='none' stroke='#c44e52' stroke-width='3' points='";
    for (size_t i = 0; i < n; ++i) {
        double sum = 0;
        int count = 0;
        // Sessions may differ in length, so each point averages just the lines that reach it: for
        // {2, 4} and {6} the mean is 4, then 4.
        for (auto& l : lines)
            if (i < l.size()) sum += l[i], ++count;
        body << X(i) << ',' << Y(count ? sum / count : 0) << ' ';
    }
    body << "'/>";
    for (size_t i = 0; i < n; i += std::max<size_t>(1, n / 10))
        body << "<text x='" << X(i) << "' y='" << kHeight - kBottom + 14
             << "' text-anchor='middle' font-size='11'>" << i + 1 << xUnit << "</text>";
    // The series carry only names for the legend; their colours repeat the strokes used above and
    // must change with them.
    return Frame(yMax, "", {{"each session", {}}, {"mean", {}}}, body, {"#9db8e0", "#c44e52"});
}

double Get(const engine::Json& j, const char* key) {
    return j.contains(key) && j[key].is_number() ? j[key].get<double>() : 0;
}

// The chart is markup already and goes in as it is, while title and note are plain text and get
// escaped.
std::string Section(const std::string& title, const std::string& note, const std::string& chart) {
    return "<section><h2>" + Escape(title) + "</h2><p>" + Escape(note) + "</p>" + chart +
           "</section>\n";
}

}  // namespace

std::string ReportHtml(const engine::Json& report) {
    const engine::Json& sessions = report["sessions"];
    // At least 1, so the means of an empty report come out as 0 and not as a division by zero.
    const double count = std::max<double>(1, static_cast<double>(sessions.size()));
    std::ostringstream page;
    page << "<!DOCTYPE html><html lang='en'><head><meta charset='utf-8'><title>Volley: "
         << sessions.size() << " simulated sessions</title><style>"
         << "body{font-family:sans-serif;margin:24px;color:#222;max-width:1300px}"
         << ".charts{display:grid;grid-template-columns:repeat(2,620px);gap:20px}"
         << "h2{font-size:16px;margin:0 0 2px}p{font-size:12px;color:#555;margin:0 0 6px}"
         << "table{border-collapse:collapse;font-size:13px;margin-bottom:20px}"
         << "td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}</style></head><body>"
         << "<h1>" << sessions.size() << " sessions of " << report["session_minutes"].get<int>()
         << " minutes, seeds " << report["first_seed"].get<uint64_t>() << " to "
         << report["first_seed"].get<uint64_t>() + sessions.size() - 1
         << (report["continued_data"].get<bool>() ? ", one player's folder" : ", fresh players")
         << "</h1>\n";

    // The means a producer asks for first.
    const char* const kTotals[][2] = {
        {"best_floor", "best floor"},     {"coins_earned", "coins earned"},
        {"coins_spent", "coins spent"},   {"continues_bought", "continues bought"},
        {"videos_shown", "videos shown"}, {"videos_rewarded", "videos rewarded"}};
    page << "<table><tr><th>per session</th>";
    for (auto& t : kTotals) page << "<th>" << t[1] << "</th>";
    page << "<th>interstitials</th><th>menu videos</th><th>rating "
            "prompts</th></tr><tr><td>mean</td>";
    double interstitials = 0, menus = 0, prompts = 0;
    for (auto& s : sessions) {
        // These fields are lists of times, so their length is the number of events.
        interstitials += static_cast<double>(s["interstitial_minutes"].size());
        menus += static_cast<double>(s["menu_video_minutes"].size());
        prompts += static_cast<double>(s["rating_prompt_minutes"].size());
    }
    for (auto& t : kTotals) {
        double sum = 0;
        for (auto& s : sessions) sum += Get(s, t[0]);
        page << "<td>" << Num(sum / count) << "</td>";
    }
    page << "<td>" << Num(interstitials / count) << "</td><td>" << Num(menus / count) << "</td><td>"
         << Num(prompts / count) << "</td></tr></table>\n<div class='charts'>\n";

    {  // fill per network
        std::vector<std::string> labels;
        Series fill{"fill", {}};
        std::string note;
        for (auto it = report["providers"].begin(); it != report["providers"].end(); ++it) {
            double requests = 0, fills = 0;
            // A network's entries are added up before dividing, so each weighs by its requests: 10
            // of 10 and 0 of 30 give 25%, not 50%.
            for (auto f = it.value().begin(); f != it.value().end(); ++f)
                requests += Get(f.value(), "requests"), fills += Get(f.value(), "fills");
            labels.push_back(it.key());
            fill.values.push_back(requests ? 100 * fills / requests : 0);
            note += it.key() + " " + Num(fills) + "/" + Num(requests) + "  ";
        }
        page << Section("Fill per network", "loads filled of loads requested: " + note,
                        BarChart(labels, {fill}, "%", false, 100));
    }

    // The share of each kind's draws each provider won, beside its share of the weights.
    for (const char* kind : {"interstitial", "video", "banner"}) {
        std::vector<std::string> labels;
        Series weights{"share of the weights", {}}, draws{"share of the draws", {}};
        double weightSum = 0, drawSum = 0;
        for (auto it = report["weights"].begin(); it != report["weights"].end(); ++it) {
            // A negative weight counts as 0; left in, it would shrink the sum and push the other
            // shares past 100%.
            weightSum += std::max(0.0, Get(it.value(), kind));
            drawSum += report["draws"][kind].contains(it.key())
                           ? report["draws"][kind][it.key()].get<double>()
                           : 0;
        }
        if (weightSum <= 0 && drawSum <= 0) continue;
        for (auto it = report["weights"].begin(); it != report["weights"].end(); ++it) {
            double w = std::max(0.0, Get(it.value(), kind));
            double d = report["draws"][kind].contains(it.key())
                           ? report["draws"][kind][it.key()].get<double>()
                           : 0;
            // A provider with neither weight nor draws gets no bar. One with only one of the two
            // stays, since that gap is what the chart is to show.
            if (w <= 0 && d <= 0) continue;
            labels.push_back(it.key());
            weights.values.push_back(weightSum ? 100 * w / weightSum : 0);
            draws.values.push_back(drawSum ? 100 * d / drawSum : 0);
        }
        page << Section(std::string("Draws against the weights: ") + kind,
                        Num(drawSum) + " " + kind + " draws won, among the providers ready at each",
                        BarChart(labels, {weights, draws}, "%"));
    }

    {  // best floors
        int top = 0, bottom = INT32_MAX;
        for (auto& s : sessions) {
            top = std::max(top, static_cast<int>(Get(s, "best_floor")));
            bottom = std::min(bottom, static_cast<int>(Get(s, "best_floor")));
        }
        // Aims at about 12 bins of a round width: best floors from 7 to 107 give 100 / 12 + 1 =
        // 9.3, so bins of 10. The + 1 keeps the width at 1 or more when all sessions agree.
        const int bin = std::max(1, static_cast<int>(NiceMax((top - bottom) / 12.0 + 1)));
        std::vector<std::string> labels;
        Series n{"sessions", {}};
        // Starts at a multiple of the bin, so 7 with bins of 10 falls in "0-9". Without sessions
        // bottom is still INT32_MAX, so the loop starts at 0 and makes one empty bin.
        for (int from = sessions.empty() ? 0 : bottom / bin * bin; from <= top; from += bin) {
            labels.push_back(bin == 1
                                 ? std::to_string(from)
                                 : std::to_string(from) + "-" + std::to_string(from + bin - 1));
            double c = 0;
            for (auto& s : sessions) {
                int f = static_cast<int>(Get(s, "best_floor"));
                c += f >= from && f < from + bin;
            }
            n.values.push_back(c);
        }
        page << Section("Best floor reached", "sessions by the best floor the bot reached",
                        BarChart(labels, {n}, ""));
    }

    {  // coins over time
        std::vector<std::vector<double>> lines;
        for (auto& s : sessions) {
            std::vector<double> l;
            for (auto& c : s["coins_by_minute"]) l.push_back(c.get<double>());
            lines.push_back(l);
        }
        page << Section("Coins over time", "coins held at the end of each minute of play",
                        LineChart(lines, " min"));
    }

    {  // ads per minute
        const int minutes = report["session_minutes"].get<int>();
        std::vector<std::string> labels;
        Series inter{"interstitials", std::vector<double>(minutes)},
            videos{"rewarded videos", std::vector<double>(minutes)};
        auto add = [&](const engine::Json& times, Series& into) {
            for (auto& t : times) {
                // Minute 2.7 falls in slot 2, labelled 3. The clamp puts an ad at the very end of
                // the session into the last slot; it needs at least one minute.
                int m = std::clamp(static_cast<int>(t.get<double>()), 0, minutes - 1);
                // Each ad adds its share of the mean: with 4 sessions one ad raises its minute by
                // 0.25.
                into.values[m] += 1 / count;
            }
        };
        for (auto& s : sessions) {
            add(s["interstitial_minutes"], inter);
            add(s["video_minutes"], videos);
        }
        for (int m = 0; m < minutes; ++m) labels.push_back(std::to_string(m + 1));
        page << Section(
            "Ads per minute of play",
            "mean ads started per session in each minute (menu videos among the videos)",
            BarChart(labels, {inter, videos}, "", true));
    }
    page << "</div></body></html>\n";
    return page.str();
}

}  // namespace app
