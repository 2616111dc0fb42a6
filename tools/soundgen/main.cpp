// Writes one short sound effect (16-bit PCM WAV, mono) per line of the sound
// manifest, with a resource file that names each "<stem>.wav".
//
//   plovik_soundgen <manifest.txt> <output folder>
//
// Each effect is synthesised from the kind it stands for (a tick rises, a
// delete falls away, a star sparkles) in the timbre of its set.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTextStream>
#include <QtEndian>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Sample rate in Hz, used both as the synthesis step and in the WAV header, so changing it keeps
// pitch maths and header in step.
constexpr int kRate = 22050;

// The waveform render() evaluates per sample; Noise ignores the phase and uses the frequency only
// as a low-pass cutoff.
enum class Wave { Sine, Triangle, SoftSquare, Noise, Bell };

// One note or noise burst to mix in: start and length place it on the timeline, f0 to f1 set its
// pitch glide, and gain, attack and decay shape its loudness.
struct Tone
{
    double start;  // seconds
    double length; // seconds
    double f0;     // Hz at the start
    double f1;     // Hz at the end (exponential glide)
    Wave wave;
    // Level before mixing; the finished mix is normalised, so only the ratios between the tones of
    // one effect matter.
    double gain;
    double attack = 0.004; // seconds
    double decay = 8;      // exponential decay per second
    double vibratoRate = 0;
    double vibratoDepth = 0; // fraction of the frequency
};

// Moves a frequency by equal-tempered semitones: semitone(659, 7) is 659 × 2^(7/12) ≈ 987.4 Hz,
// and 12 steps doubles it.
double semitone(double f, double steps)
{
    return f * std::pow(2.0, steps / 12.0);
}

// Mixes every tone into one float buffer and scales it so the loudest sample is 0.7; the seed
// fixes the noise sequence.
std::vector<float> render(const std::vector<Tone> &tones, quint32 seed)
{
    // The buffer reaches the latest tone end: a tone from 0 to 0.35 s gives 0.35 × 22050 = 7717.5,
    // truncated to 7717, plus one sample makes 7718.
    double total = 0;
    for (const Tone &t : tones)
        total = std::max(total, t.start + t.length);
    std::vector<float> out(static_cast<size_t>(total * kRate) + 1, 0.0f);
    QRandomGenerator rng(seed);
    for (const Tone &t : tones) {
        // Phase and filter state start fresh for each tone, so overlapping tones share no
        // oscillator state.
        double phase = 0;
        double lowpass = 0;
        const auto first = static_cast<size_t>(t.start * kRate);
        const auto count = static_cast<size_t>(t.length * kRate);
        // The bound on out.size() stops a tone whose truncated end would run past the buffer.
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double s = double(i) / kRate;
            const double u = s / t.length;
            // Exponential glide from f0 at u = 0 to f1 at u = 1; halfway the pitch is the
            // geometric mean, so a slide from 659 to 164.75 Hz passes 329.5 Hz.
            double f = t.f0 * std::pow(t.f1 / t.f0, u);
            // Vibrato scales the frequency by 1 ± depth at vibratoRate Hz; depth 0.06 swings 440
            // Hz between about 413.6 and 466.4 Hz.
            if (t.vibratoRate > 0)
                f *= 1 + t.vibratoDepth * std::sin(2 * M_PI * t.vibratoRate * s);
            // Phase is summed from the instantaneous frequency instead of computed as f × s, so
            // glides and vibrato stay continuous without clicks.
            phase += 2 * M_PI * f / kRate;
            double v = 0;
            switch (t.wave) {
            case Wave::Sine:
                // A sine with a faint second harmonic.
                v = std::sin(phase) + 0.15 * std::sin(2 * phase);
                break;
            case Wave::Triangle:
                // asin of a sine folds it into a triangle wave between -1 and 1.
                v = 2 / M_PI * std::asin(std::sin(phase));
                break;
            case Wave::SoftSquare:
                // tanh saturation rounds the corners of a square wave; the 0.8 factor brings it
                // nearer the level of the other waves.
                v = std::tanh(2.5 * std::sin(phase)) * 0.8;
                break;
            case Wave::Noise: {
                const double white = rng.generateDouble() * 2 - 1;
                // One-pole low-pass over white noise with f as cutoff; k is capped at 1, so at
                // 4000 Hz (2π·4000/22050 ≈ 1.14) noise passes unfiltered, while at 400 Hz k ≈
                // 0.114 dulls it, and the 2.5 gain restores level.
                const double k = std::min(1.0, 2 * M_PI * f / kRate);
                lowpass += k * (white - lowpass);
                v = lowpass * 2.5;
                break;
            }
            case Wave::Bell:
                // Inharmonic partials of a small bell, the upper ones dying first.
                v = std::sin(phase) + 0.5 * std::exp(-6 * s) * std::sin(2.76 * phase) +
                    0.25 * std::exp(-12 * s) * std::sin(5.4 * phase);
                break;
            }
            // Linear fade-in over attack seconds and fade-out over the last 10 ms, each capped at
            // 1, so every tone starts and ends at zero; 0.004 s of attack spans about 88 samples.
            const double attack = std::min(1.0, s / t.attack);
            const double release = std::min(1.0, (t.length - s) / 0.01);
            // Tones add into the buffer, so overlaps can pass ±1 here; the normalisation below
            // brings the mix back into range.
            out[first + i] += static_cast<float>(v * t.gain * attack * release * std::exp(-t.decay * s));
        }
    }
    // Peak normalisation to 0.7 leaves headroom; an all-silent buffer keeps its zeros because the
    // scaling is skipped.
    float peak = 0;
    for (float v : out)
        peak = std::max(peak, std::abs(v));
    if (peak > 0)
        for (float &v : out)
            v *= 0.7f / peak;
    return out;
}

// Character of a numbered set for effect(): waveform, base pitch, decay per second, a factor on
// note lengths and gaps, and vibrato depth, where nonzero turns on 7 Hz vibrato in phrase().
struct Timbre
{
    Wave wave;
    double base; // Hz
    double decay;
    double stretch; // note lengths
    double vibrato; // depth
};

// Sets 1, 3, 4, 5 and 6 have their own timbres; every other number, 0 and 2 included, gets the
// default sine at 659 Hz.
Timbre timbreOf(int set)
{
    switch (set) {
    case 1: return {Wave::SoftSquare, 880, 10, 0.8, 0};
    case 3: return {Wave::Sine, 440, 6, 1.2, 0.06};
    case 4: return {Wave::Triangle, 1175, 18, 0.6, 0};
    case 5: return {Wave::Bell, 1568, 7, 1.0, 0};
    case 6: return {Wave::Sine, 523, 4, 1.6, 0.01};
    default: return {Wave::Sine, 659, 9, 1.0, 0};
    }
}

// Notes one after another, each gap apart.
std::vector<Tone> phrase(const Timbre &tb, std::initializer_list<double> steps, double gap, double length)
{
    // Each note keeps a constant pitch, gain 1 and a 4 ms attack; stretch scales gap and length
    // alike, so set 6 (1.6) plays star notes 0.072 s apart, each 0.32 s long.
    std::vector<Tone> tones;
    double at = 0;
    for (double step : steps) {
        const double f = semitone(tb.base, step);
        tones.push_back({at, length * tb.stretch, f, f, tb.wave, 1.0, 0.004, tb.decay, tb.vibrato > 0 ? 7.0 : 0.0,
                         tb.vibrato});
        at += gap * tb.stretch;
    }
    return tones;
}

// The everyday sounds of set 7: recorded-sounding noises.
std::vector<Tone> realityEffect(const QString &kind)
{
    // Each kind maps to fixed tones; any kind not matched here, such as "checkoff" or "chime",
    // gets the toast clang at the end.
    if (kind == QLatin1String("del")) // a muffled shot
        return {{0, 0.35, 3000, 400, Wave::Noise, 1.0, 0.001, 14}, {0, 0.3, 110, 50, Wave::Sine, 0.9, 0.001, 12}};
    if (kind == QLatin1String("move")) // a club hitting a ball, then the ball flying off
        return {{0, 0.03, 4000, 4000, Wave::Noise, 0.8, 0.001, 60}, {0.02, 0.35, 1800, 2600, Wave::Sine, 0.25, 0.02, 8}};
    if (kind == QLatin1String("check")) // a kitchen timer's ding
        return {{0, 0.9, 1320, 1320, Wave::Bell, 1.0, 0.002, 4}};
    if (kind == QLatin1String("star")) // setting down a glass
        return {{0, 0.02, 5000, 5000, Wave::Noise, 0.6, 0.001, 80}, {0.005, 0.5, 2637, 2637, Wave::Bell, 0.5, 0.001, 9}};
    if (kind == QLatin1String("add")) // a sliding paper door
        return {{0, 0.45, 600, 900, Wave::Noise, 0.9, 0.08, 2}, {0.42, 0.08, 180, 120, Wave::Sine, 0.8, 0.001, 30}};
    if (kind == QLatin1String("sidemenu")) // a key turning
        return {{0, 0.025, 3500, 3500, Wave::Noise, 1.0, 0.001, 90}, {0.09, 0.03, 2500, 2500, Wave::Noise, 0.8, 0.001, 80}};
    if (kind == QLatin1String("openview")) // a lock snapping open
        return {{0, 0.03, 2500, 2500, Wave::Noise, 0.8, 0.001, 80}, {0.06, 0.05, 1800, 1800, Wave::Noise, 1.0, 0.001, 60},
                {0.06, 0.08, 420, 380, Wave::Sine, 0.4, 0.001, 40}};
    if (kind == QLatin1String("click")) // something put down
        return {{0, 0.09, 260, 180, Wave::Sine, 1.0, 0.001, 35}, {0, 0.02, 2000, 2000, Wave::Noise, 0.4, 0.001, 100}};
    // toast: a frying pan's clang
    return {{0, 0.8, 523, 523, Wave::Bell, 0.9, 0.001, 5}, {0, 0.8, 1370, 1370, Wave::Bell, 0.5, 0.001, 7},
            {0, 0.04, 4000, 4000, Wave::Noise, 0.5, 0.001, 60}};
}

// Builds the tones for one manifest entry; set 7 skips timbres entirely, and for other sets an
// unrecognised kind falls through to the toast phrase.
std::vector<Tone> effect(const QString &kind, int set)
{
    if (set == 7)
        return realityEffect(kind);
    const Timbre tb = timbreOf(set);
    if (kind == QLatin1String("check"))
        return phrase(tb, {0, 7}, 0.07, 0.16);
    if (kind == QLatin1String("checkoff"))
        return phrase(tb, {7, 0}, 0.07, 0.14);
    if (kind == QLatin1String("del")) {
        // One note sliding two octaves down from the base (to base / 4), with a decay of 5
        // whatever the set.
        std::vector<Tone> t{{0, 0.3 * tb.stretch, tb.base, tb.base / 4, tb.wave, 1.0, 0.003, 5, 0, 0}};
        // Set 3 adds a fast 18 Hz wobble to its falling slide.
        if (set == 3) {
            t.front().vibratoRate = 18;
            t.front().vibratoDepth = 0.05;
        }
        return t;
    }
    // A sweep rising from half the base to 1.5 times it, mixed with a quiet noise whoosh sweeping
    // from 1500 to 4000 Hz.
    if (kind == QLatin1String("move"))
        return {{0, 0.22 * tb.stretch, tb.base / 2, tb.base * 1.5, tb.wave, 0.9, 0.02, 6, set == 3 ? 9.0 : 0.0,
                 set == 3 ? 0.08 : 0.0},
                {0, 0.2 * tb.stretch, 1500, 4000, Wave::Noise, 0.15, 0.05, 6}};
    if (kind == QLatin1String("star"))
        return phrase(tb, {12, 16, 19, 24}, 0.045, 0.2);
    if (kind == QLatin1String("add")) {
        // A triad arpeggio (0, 4, 7 semitones) topped by the octave entering at 0.18 × stretch,
        // after the third note's 0.12 × stretch, and decaying more slowly than the triad.
        std::vector<Tone> t = phrase(tb, {0, 4, 7}, 0.06, 0.5);
        t.push_back({0.18 * tb.stretch, 0.5 * tb.stretch, semitone(tb.base, 12), semitone(tb.base, 12), tb.wave, 0.7,
                     0.004, tb.decay * 0.6});
        return t;
    }
    if (kind == QLatin1String("sidemenu"))
        return phrase(tb, {5}, 0.05, 0.08);
    if (kind == QLatin1String("openview"))
        return {{0, 0.09 * tb.stretch, tb.base * 0.75, tb.base * 1.25, tb.wave, 1.0, 0.002, 20, 0, 0}};
    // A 35 ms blip an octave above the base falling to 1.6 times it; set 5's Bell wave is replaced
    // by Sine here.
    if (kind == QLatin1String("click"))
        return {{0, 0.035, tb.base * 2, tb.base * 1.6, tb.wave == Wave::Bell ? Wave::Sine : tb.wave, 1.0, 0.001, 60}};
    // The chime ignores the set's timbre and always plays the same bell arpeggio on 880 Hz.
    if (kind == QLatin1String("chime"))
        return phrase(Timbre{Wave::Bell, 880, 3.5, 1.0, 0}, {0, 4, 9}, 0.16, 0.8);
    // toast
    return phrase(Timbre{Wave::Bell, tb.base, 4, tb.stretch, tb.vibrato}, {12, 7}, 0.12, 0.6);
}

// Encodes the samples as a RIFF/WAVE file with a 44-byte header, 16-bit little-endian mono at
// kRate.
QByteArray wav(const std::vector<float> &samples)
{
    QByteArray data;
    data.reserve(static_cast<qsizetype>(samples.size() * 2));
    for (float v : samples) {
        // Clamped, then scaled to ±32767 with truncation toward zero, so a 0.7 peak becomes 22936.
        const auto s = static_cast<qint16>(std::clamp(v, -1.0f, 1.0f) * 32767);
        char bytes[2];
        qToLittleEndian(s, bytes);
        data.append(bytes, 2);
    }
    QByteArray out;
    auto u32 = [&out](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto u16 = [&out](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    out.append("RIFF");
    // The RIFF size counts everything after this field: the remaining 36 header bytes plus the
    // data.
    u32(static_cast<quint32>(36 + data.size()));
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    // Byte rate and block align follow from mono 16-bit: 22050 × 2 = 44100 bytes per second, 2
    // bytes per frame.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(static_cast<quint32>(data.size()));
    out.append(data);
    return out;
}

} // namespace

// Exit code 2 means wrong arguments and 1 any read, parse or write failure; processing stops at
// the first bad entry, and the WAVs already written stay in place.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: plovik_soundgen <manifest.txt> <output folder>\n");
        return 2;
    }
    QFile manifest(args[1]);
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QDir out(args[2]);
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    QString qrc = QStringLiteral("<RCC>\n<qresource prefix=\"/sounds\">\n");
    QTextStream in(&manifest);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Blank lines and lines starting with # are skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Each entry is stem|kind|set; value() yields an empty string for a missing field, so a
        // short line fails toInt instead of indexing out of range.
        const QStringList f = line.split(QLatin1Char('|'));
        bool ok = false;
        const int set = f.value(2).trimmed().toInt(&ok);
        const QString stem = f.value(0).trimmed();
        // Stems containing / are rejected so every file lands directly in the output folder.
        if (f.size() != 3 || !ok || stem.isEmpty() || stem.contains(QLatin1Char('/'))) {
            std::fprintf(stderr, "bad line: %s\n", qPrintable(line));
            return 1;
        }
        const QString file = stem + QStringLiteral(".wav");
        // QSaveFile writes to a temporary and replaces the target only on commit, so a failed
        // write leaves an existing file as it was.
        QSaveFile target(out.filePath(file));
        // Noise is seeded from the stem's hash instead of the clock, so the same stem yields the
        // same noise.
        if (!target.open(QIODevice::WriteOnly) ||
            target.write(wav(render(effect(f[1].trimmed(), set), static_cast<quint32>(qHash(stem))))) < 0 ||
            !target.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        // Files are listed in manifest order under the /sounds prefix.
        qrc += QStringLiteral("<file>%1</file>\n").arg(file);
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    QSaveFile index(out.filePath(QStringLiteral("plovik_sounds.qrc")));
    if (!index.open(QIODevice::WriteOnly) || index.write(qrc.toUtf8()) < 0 || !index.commit())
        return 1;
    return 0;
}
