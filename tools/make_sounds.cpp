// Synthesises every sound of the game: the ten effects and the looping music as OGG (encoded by
// sox) and the button click as MP3 (encoded by lame). Mono, 22.05 kHz, deterministic.
//   c++ -std=c++20 -O2 tools/make_sounds.cpp -o /tmp/make_sounds && /tmp/make_sounds assets/Sound
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; Run passes it on so the encoders inherit the
// environment.
extern char** environ;

namespace {

// Converts every time in seconds to samples, and is also written into the WAV header. Frequencies
// above half of it, 11025 Hz, cannot be represented.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<double>;
using Curve = std::function<double(double)>;  // a value over seconds since the note began
using Wave = std::function<double(double)>;   // one cycle over phase [0, 1)

// Adding 0.5 rounds to the nearest sample; 0.16 s gives 3528.
Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate + 0.5), 0.0); }

// Note 69 is 440 Hz and twelve notes double the frequency, so 81 gives 880 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A fixed seed keeps the files identical from run to run.
struct Noise {
    // Each effect creates its own Noise and so starts from this state; changing one effect leaves
    // the noise in the others as it was.
    uint32_t state = 0x9e3779b9u;
    double Next() {
        // The product overflows on purpose: unsigned arithmetic wraps at 32 bits, which is the
        // modulus of this generator.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in such a generator. The other 24, divided
        // by 2^23 and lowered by 1, give values from -1 up to but not including 1.
        return (state >> 8) / static_cast<double>(1 << 23) - 1.0;
    }
};

// Phase counts cycles, not radians, so 0.25 is the peak.
double Sine(double p) { return std::sin(2 * kPi * p); }
// Runs from 1 at phase 0 to -1 at 0.5 and back. Taking off the floor is needed because AddTone
// lets the phase grow past 1.
double Triangle(double p) {
    double f = p - std::floor(p);
    return 4 * std::abs(f - 0.5) - 1;
}
// Few partials: a bright tone without aliasing at this low sample rate.
double Bell(double p) { return Sine(p) + 0.35 * Sine(2 * p) + 0.12 * Sine(3 * p); }
// Has only odd partials, where Bell has the first three. Both can exceed 1 at their peak, which
// Normalize evens out later.
double Hollow(double p) { return Sine(p) + 0.3 * Sine(3 * p) + 0.12 * Sine(5 * p); }

/// Attack to full level, then an exponential fall with time constant tau.
Curve Pluck(double attack, double tau, double level = 1) {
    // The values are captured by copy, so the curve can outlive this call. Pluck(0.002, 0.04)
    // reaches full level after 2 ms and is down to about 37 % at 42 ms.
    return
        [=](double t) { return level * (t < attack ? t / attack : std::exp(-(t - attack) / tau)); };
}

/// Adds a tone whose frequency and level follow curves; the phase accumulates, so sweeps stay
/// continuous. The last 4 ms fade out so a cut note never clicks. wrap folds the tail past the
/// end back to the start (seamless loops).
void AddTone(Buffer& out, double start, double length, const Curve& freq, const Curve& level,
             const Wave& wave, bool wrap = false) {
    const size_t begin = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    const double fade = 0.004 * kRate;
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        // Without wrap, a note that runs past the end of the buffer is cut there; with wrap, the
        // rest is added at the start.
        size_t at = begin + i;
        if (wrap)
            at %= out.size();
        else if (at >= out.size())
            break;
        double t = static_cast<double>(i) / kRate;
        // The fade covers about 88 samples. It counts back from the note's own end, so a note cut
        // short by the buffer does not get it.
        double edge = std::min(1.0, static_cast<double>(count - i) / fade);
        // Adds to what is already there, which is how several tones mix in one buffer.
        out[at] += level(t) * edge * wave(phase);
        // Advances after the sample is written, so each tone starts at phase 0. At 440 Hz a step
        // is about 0.02 of a cycle.
        phase += freq(t) / kRate;
    }
}

void AddNote(Buffer& out, double start, double length, double freq, const Curve& level,
             const Wave& wave, bool wrap = false) {
    AddTone(
        out, start, length, [freq](double) { return freq; }, level, wave, wrap);
}

/// Filtered noise; cutoff and resonance may move over time (state-variable filter).
enum class Band { Low, Band, High };
void AddNoise(Buffer& out, double start, double length, const Curve& cutoff, double q, Band band,
              const Curve& level, Noise& noise) {
    // The filter's two memories start at rest and carry over from sample to sample, so the cutoff
    // can move without a break.
    double ic1 = 0, ic2 = 0;
    const size_t begin = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < count && begin + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The cutoff is held at 0.45 of the sample rate because the tangent goes to infinity at
        // 0.5. q must not be zero; a larger q means less damping and a sharper resonance.
        double g = std::tan(kPi * std::min(cutoff(t), kRate * 0.45) / kRate), k = 1 / q;
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double x = noise.Next();
        // Solves both filter stages for the current sample at once: v1 is the band-pass output and
        // v2 the low-pass.
        double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        // The high band is what remains of the input once the low part and the damped band part
        // are taken away.
        double y = band == Band::Low ? v2 : band == Band::Band ? v1 : x - k * v1 - v2;
        out[begin + i] += level(t) * y;
    }
}

// A one-pole filter that starts from silence: each output moves a fraction a towards the input. At
// 4000 Hz a is about 0.68; a lower cutoff makes it smaller and the sound duller.
void LowPass(Buffer& b, double cutoff) {
    double a = 1 - std::exp(-2 * kPi * cutoff / kRate), y = 0;
    for (double& x : b) x = y += a * (x - y);
}

// Scales quiet buffers up as well as loud ones down. A silent buffer stays as it is, since
// dividing by its peak would be a division by zero.
void Normalize(Buffer& b, double peak) {
    double top = 0;
    for (double x : b) top = std::max(top, std::abs(x));
    if (top > 0)
        for (double& x : b) x *= peak / top;
}

// ---- the effects ----

Buffer Shoot() {
    Buffer b = Silence(0.16);
    Noise n;
    // The pitch drops from 700 Hz towards 180 Hz and is near 371 Hz after 25 ms; the short noise
    // burst below adds the attack.
    AddTone(
        b, 0, 0.16, [](double t) { return 180 + 520 * std::exp(-t / 0.025); }, Pluck(0.002, 0.04),
        Sine);
    AddNoise(
        b, 0, 0.03, [](double) { return 2500; }, 0.7, Band::Low, Pluck(0.001, 0.006, 0.5), n);
    // Comes last in each effect, because mixing and filtering change the peak.
    Normalize(b, 0.6);
    return b;
}

Buffer HitBrick() {
    Buffer b = Silence(0.07);
    Noise n;
    // 3100 is not a multiple of 1760, so the pair sounds like a struck object and not like one
    // musical note.
    AddNote(b, 0, 0.07, 1760, Pluck(0.001, 0.012), Sine);
    AddNote(b, 0, 0.05, 3100, Pluck(0.001, 0.006, 0.35), Sine);
    AddNoise(
        b, 0, 0.01, [](double) { return 4000; }, 0.7, Band::High, Pluck(0.0005, 0.002, 0.3), n);
    // The lowest peak among the effects; the others use 0.5 to 0.6.
    Normalize(b, 0.35);
    return b;
}

Buffer HitBall() {
    Buffer b = Silence(0.2);
    // Rises one octave, from 520 to 1040 Hz, in 120 ms; the min then holds the pitch there.
    AddTone(
        b, 0, 0.2, [](double t) { return 520 * std::pow(2.0, std::min(t, 0.12) / 0.12); },
        Pluck(0.006, 0.06), Triangle);
    LowPass(b, 4000);
    Normalize(b, 0.55);
    return b;
}

Buffer HitCoin() {
    Buffer b = Silence(0.5);
    AddNote(b, 0, 0.12, Midi(83), Pluck(0.002, 0.05), Bell);      // B5
    // Starts while the first note is still sounding, so the two run together without a gap.
    AddNote(b, 0.075, 0.42, Midi(88), Pluck(0.002, 0.12), Bell);  // E6
    Normalize(b, 0.5);
    return b;
}

Buffer DoubleLife() {
    Buffer b = Silence(0.55);
    auto sweep = [](double detune) {
        return [detune](double t) {
            // Climbs to three times the start, from 220 to 660 Hz, in 0.4 s and then stays. The
            // power makes the rise even to the ear: halfway it is at about 381 Hz.
            double rise = 220 * std::pow(3.0, std::min(t, 0.4) / 0.4);
            return rise * detune * (1 + 0.01 * Sine(6 * t));
        };
    };
    Curve swell = [](double t) { return std::min(t / 0.05, 1.0) * std::exp(-t / 0.25); };
    AddTone(b, 0, 0.55, sweep(1.0), swell, Triangle);
    // Being 0.6 % sharp, this copy beats slowly against the first one and thickens the tone.
    AddTone(b, 0, 0.55, sweep(1.006), swell, Triangle);
    AddTone(
        b, 0, 0.55, sweep(0.5), [&](double t) { return 0.5 * swell(t); }, Sine);
    LowPass(b, 2200);
    Normalize(b, 0.6);
    return b;
}

Buffer Faker() {
    Buffer b = Silence(0.5);
    // Both tones start at 700 Hz and drift apart, one down to 560 and one up to 880, while an 18
    // Hz tremolo moves their level between 0.3 and 1.
    for (double target : {560.0, 880.0}) {
        AddTone(
            b, 0, 0.5,
            [target](double t) { return 700 + (target - 700) * (1 - std::exp(-t / 0.06)); },
            [](double t) { return (0.65 + 0.35 * Sine(18 * t)) * Pluck(0.004, 0.14)(t); }, Bell);
    }
    // A faint high sparkle on top.
    AddNote(
        b, 0.05, 0.3, 2640,
        [](double t) { return 0.15 * (0.5 + 0.5 * Sine(24 * t)) * Pluck(0.01, 0.08)(t); }, Sine);
    Normalize(b, 0.5);
    return b;
}

Buffer BreakBrick() {
    Buffer b = Silence(0.26);
    Noise n;
    // The noise band slides down from 2800 to 1240 Hz over the sound, while the tone below drops
    // from 170 towards 60 Hz as the thump.
    AddNoise(
        b, 0, 0.26, [](double t) { return 2800 - 6000 * t; }, 1.2, Band::Band,
        Pluck(0.001, 0.05, 1.6), n);
    AddTone(
        b, 0, 0.2, [](double t) { return 60 + 110 * std::exp(-t / 0.03); }, Pluck(0.001, 0.05),
        Hollow);
    // Crunch: hold every fourth sample so the burst grits.
    for (size_t i = 0; i < b.size(); ++i) b[i] = b[i - i % 4];
    // Has to follow the hold above, since it smooths the steps the hold creates. The hold works in
    // place because each sample it copies from sits at a multiple of 4 and keeps its own value.
    LowPass(b, 6000);
    Normalize(b, 0.6);
    return b;
}

Buffer CleanBrick() {
    Buffer b = Silence(0.65);
    Noise n;
    // Cutoff and level both follow half a sine, so the sweep is brightest and loudest in the
    // middle, at 3000 Hz, and silent at both ends.
    AddNoise(
        b, 0, 0.65, [](double t) { return 300 + 2700 * std::sin(kPi * t / 0.65); }, 2.5, Band::Band,
        [](double t) { return std::pow(std::sin(kPi * t / 0.65), 2); }, n);
    Normalize(b, 0.55);
    return b;
}

Buffer GameLose() {
    Buffer b = Silence(1.6);
    const std::array<double, 3> notes = {67, 63, 60};  // G4, Eb4, C4: C minor, falling
    for (size_t i = 0; i < notes.size(); ++i)
        AddNote(b, 0.24 * i, 0.3, Midi(notes[i]), Pluck(0.01, 0.14), Hollow);
    // The last note is the G below the others. It starts where a fourth step of 0.24 s would fall
    // and lasts exactly to the end of the buffer at 1.6 s.
    AddTone(
        b, 0.72, 0.88, [](double t) { return Midi(55) * (1 + 0.006 * Sine(5 * t)); },
        [](double t) { return std::min(t / 0.02, 1.0) * std::exp(-t / 0.35); }, Hollow);
    LowPass(b, 2500);
    Normalize(b, 0.55);
    return b;
}

Buffer NewCheckPoint() {
    Buffer b = Silence(0.95);
    const std::array<double, 4> notes = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (size_t i = 0; i < notes.size(); ++i) {
        // The top note rings longer than the rest; it ends at about 0.905 s, so the 0.95 s buffer
        // holds it whole.
        bool last = i + 1 == notes.size();
        AddNote(b, 0.085 * i, last ? 0.65 : 0.3, Midi(notes[i]), Pluck(0.003, last ? 0.2 : 0.09),
                Bell);
    }
    Normalize(b, 0.55);
    return b;
}

Buffer ButtonClick() {
    Buffer b = Silence(0.05);
    Noise n;
    // Drops from 1600 towards 900 Hz within a few milliseconds, so it is heard as a tap more than
    // as a note.
    AddTone(
        b, 0, 0.05, [](double t) { return 900 + 700 * std::exp(-t / 0.008); }, Pluck(0.001, 0.01),
        Sine);
    AddNoise(
        b, 0, 0.006, [](double) { return 3000; }, 0.7, Band::High, Pluck(0.0005, 0.0015, 0.3), n);
    Normalize(b, 0.5);
    return b;
}

// ---- the music: eight bars of F-Am-Bb-C / F-Dm-Bb-C at 96 bpm, tails folded into the start ----

Buffer Music() {
    // A beat is 0.625 s and a bar 2.5 s, so the eight bars make a loop of 20 s, or 441000 samples.
    constexpr double kBeat = 60.0 / 96, kBar = 4 * kBeat;
    struct Chord {
        int bass;
        std::array<int, 4> tones;
    };
    const std::array<Chord, 8> bars = {{{41, {53, 57, 60, 64}},
                                        {45, {57, 60, 64, 67}},
                                        {46, {58, 62, 65, 69}},
                                        {48, {60, 64, 67, 62}},
                                        {41, {53, 57, 60, 64}},
                                        {50, {62, 65, 69, 72}},
                                        {46, {58, 62, 65, 69}},
                                        {48, {60, 64, 67, 70}}}};
    // The arpeggio gets its own buffer so that the echo applies to it alone, not to the bass and
    // chords.
    Buffer dry = Silence(bars.size() * kBar), arp = dry;
    const std::array<int, 8> pattern = {0, 1, 2, 3, 4, 3, 2, 1};  // 4: the root an octave up
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        const Chord& c = bars[bar];
        double t0 = bar * kBar;
        // The bass sounds on beats 1 and 3, each note 0.3 s longer than its half bar so it
        // overlaps the next.
        for (int half = 0; half < 2; ++half)
            AddNote(
                dry, t0 + half * 2 * kBeat, 2 * kBeat + 0.3, Midi(c.bass), Pluck(0.012, 0.7, 0.32),
                [](double p) { return Sine(p) + 0.2 * Sine(2 * p); }, true);
        // Each chord tone is played twice, 0.3 % flat and 0.3 % sharp, for a wider sound.
        for (int tone : c.tones)
            for (double detune : {0.997, 1.003})
                AddNote(
                    dry, t0, kBar + 0.5, Midi(tone) * detune,
                    [kBar](double t) {
                        // The chord swells in over 0.4 s and fades over its last 0.5 s, which is
                        // the part that overlaps the next bar, so the chords cross over without a
                        // dip to silence.
                        return 0.03 * std::min(t / 0.4, 1.0) *
                               std::clamp((kBar + 0.5 - t) / 0.5, 0.0, 1.0);
                    },
                    Triangle, true);
        for (int step = 0; step < 8; ++step) {
            int idx = pattern[step];
            // Index 4 lies outside the four tones and has to be caught first. In the first bar
            // step 0 plays 53 + 12 = 65 and step 4 plays 53 + 24 = 77.
            int note = (idx == 4 ? c.tones[0] + 12 : c.tones[idx]) + 12;
            AddNote(arp, t0 + step * kBeat / 2, 0.7, Midi(note), Pluck(0.004, 0.22, 0.16), Bell,
                    true);
        }
    }
    // A dotted-eighth echo on the arpeggio, run over three laps so its tail wraps too.
    const size_t delay = static_cast<size_t>(0.75 * kBeat * kRate);
    Buffer echo(arp.size(), 0.0);
    for (int lap = 0; lap < 3; ++lap)
        for (size_t i = 0; i < arp.size(); ++i) {
            // Adding the size before subtracting keeps the unsigned value from going below zero: i
            // = 0 reads sample 430665, near the end of the loop.
            size_t from = (i + arp.size() - delay) % arp.size();
            // The echo feeds on itself, so repeats come at 0.35, 0.1225 and so on. On the first
            // lap the opening samples read an echo tail that is still zero; the later laps fill it
            // in.
            echo[i] = 0.35 * (arp[from] + echo[from]);
        }
    for (size_t i = 0; i < dry.size(); ++i) dry[i] += arp[i] + 0.6 * echo[i];
    // The low-pass filter also runs over a lap first, so the seam has no step.
    double a = 1 - std::exp(-2 * kPi * 4500 / kRate), y = 0;
    for (int lap = 0; lap < 2; ++lap)
        for (double& x : dry) {
            y += a * (x - y);
            // The first lap only brings y to its state at the loop's end; writing then would
            // filter the sound twice.
            if (lap == 1) x = y;
        }
    Normalize(dry, 0.35);
    return dry;
}

// ---- output ----

bool WriteWav(const std::string& path, const Buffer& b) {
    std::ofstream f(path, std::ios::binary);
    // Writes the bytes as they lie in memory. WAV is little-endian, so the tool has to run on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(b.size() * 2);
    f.write("RIFF", 4);
    // 36 is the size of the header that follows this field, with the data added to it.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    // The two ones differ in meaning: uncompressed PCM, then one channel. The values after them
    // follow from mono 16-bit samples, two bytes each, and have to change with that format.
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // The clamp comes before the conversion because a value outside 16 bits would wrap to the
    // opposite sign, a loud click.
    for (double x : b)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767))));
    return static_cast<bool>(f);
}

// The encoders run directly, not through a shell.
bool Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // The argument list has to end in a null pointer.
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot run %s (is it installed?)\n", argv[0]);
        return false;
    }
    int status = 0;
    // Waiting is needed because main deletes the WAV files at the end and goes by the exit status.
    waitpid(pid, &status, 0);
    // An encoder killed by a signal counts as failed, as does a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path outDir = argc > 1 ? argv[1] : "assets/Sound";
    fs::create_directories(outDir);
    // The process id in the name keeps two runs at the same time out of each other's files.
    const fs::path tmp = fs::temp_directory_path() / ("make_sounds_" + std::to_string(getpid()));
    fs::create_directories(tmp);

    const std::vector<std::pair<std::string, Buffer (*)()>> sounds = {
        {"shoot.ogg", Shoot},
        {"hit_brick.ogg", HitBrick},
        {"hit_ball.ogg", HitBall},
        {"hit_coin.ogg", HitCoin},
        {"hit_double_life.ogg", DoubleLife},
        {"hit_faker.ogg", Faker},
        {"break_brick.ogg", BreakBrick},
        {"clean_brick.ogg", CleanBrick},
        {"game_lose.ogg", GameLose},
        {"new_checkpoint.ogg", NewCheckPoint},
        {"music.ogg", Music},
        {"btn_click.mp3", ButtonClick},
    };
    // Stays false after the first failure. Through the && chain the remaining sounds are then
    // neither made nor encoded, but the loop still ends normally and the cleanup runs.
    bool ok = true;
    for (const auto& [name, make] : sounds) {
        const fs::path out = outDir / name;
        // Swaps the ending for the temporary file: hit_brick.ogg is encoded from hit_brick.wav.
        const std::string wav = (tmp / (out.stem().string() + ".wav")).string();
        ok = ok && WriteWav(wav, make());
        // The ending in the table picks the encoder. For sox, -R keeps its random numbers the same
        // on each run, which repeatable files need.
        if (out.extension() == ".mp3")
            ok = ok && Run({"lame", "--quiet", "-m", "m", "-b", "32", wav, out.string()});
        else
            ok = ok && Run({"sox", "-R", wav, "-C", "3", out.string()});
        if (ok) std::printf("%s\n", out.string().c_str());
    }
    fs::remove_all(tmp);
    return ok ? 0 : 1;
}
